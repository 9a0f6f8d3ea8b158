#include "Dialogs.h"

#include "FileChooser.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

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

} // namespace

bool TDialogs::Confirm(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, BoxTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void TDialogs::Inform(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, BoxTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void TDialogs::Error(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, BoxTitle, text, QMessageBox::Ok, parent);
    box.exec();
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
