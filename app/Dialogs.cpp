#include "Dialogs.h"

#include "FileChooser.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// The boxes carry the program's name as their title, as the window's own boxes always did.
const QString BoxTitle = QStringLiteral("Brettwerk");

// The chosen file of an open or save dialog, "" when it was cancelled.
QString ChooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter,
                   const QString& defaultSuffix) {
    QFileDialog dialog(parent);
    PrepareFileChooser(dialog, mode, filter, defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// Wide enough for the whole title beside the window's buttons, and placed over the
// right half of the window, the monitor, so the board that caused it stays in view.
int Show(QMessageBox& box, QWidget* parent) {
    // Room for the title and the title bar's icon and buttons.
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    box.adjustSize();
    if (parent) {
        const QWidget* window = parent->window();
        const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
        const int halfLeft = frame.left() + frame.width() / 2;
        const int x = std::max(halfLeft, halfLeft + (frame.width() / 2 - box.width()) / 2);
        const int y = frame.top() + (frame.height() - box.height()) / 2;
        box.move(x, y);
    }
    return box.exec();
}

} // namespace

bool TDialogs::Confirm(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, BoxTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return Show(box, parent) == QMessageBox::Yes;
}

void TDialogs::Inform(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, BoxTitle, text, QMessageBox::Ok, parent);
    Show(box, parent);
}

void TDialogs::Error(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, BoxTitle, text, QMessageBox::Ok, parent);
    Show(box, parent);
}

void TDialogs::ShowModal(QDialog& dialog) {
    dialog.exec();
}

QString TDialogs::OpenFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix) {
    return ChooseFile(parent, QFileDialog::AcceptOpen, filter, defaultSuffix);
}

QString TDialogs::SaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix) {
    return ChooseFile(parent, QFileDialog::AcceptSave, filter, defaultSuffix);
}

bool TDialogs::PrintSetup(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
