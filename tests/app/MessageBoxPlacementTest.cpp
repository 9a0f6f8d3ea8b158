// The window's message boxes: wide enough for their title, and over the monitor, never
// over the board whose position caused them.

#include "ChessBrd.h"
#include "Dialogs.h"
#include "FakeDialogs.h"
#include "Form1.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct BoxCase {
    const char* name;
    std::function<void(TDialogs&, QWidget*)> show;
};

TEST(MessageBoxPlacement, BoxesSitOverTheMonitorAndShowTheirWholeTitle) {
    TFakeDialogs answers; // the about box at the first activation
    TForm1 form;
    form.SetDialogs(&answers);
    form.move(100, 80);
    form.show();
    QApplication::processEvents();
    const QRect board(form.ChessBrd1->mapToGlobal(QPoint(0, 0)), form.ChessBrd1->size());
    const QRect window(form.mapToGlobal(QPoint(0, 0)), form.size());
    const BoxCase cases[] = {
        {"information", [](TDialogs& d, QWidget* p) { d.Inform(p, QStringLiteral("Schachmatt.")); }},
        {"error", [](TDialogs& d, QWidget* p) { d.Error(p, QStringLiteral("Patt.")); }},
        {"question", [](TDialogs& d, QWidget* p) { d.Confirm(p, QStringLiteral("Programm beenden?")); }},
    };
    for (const BoxCase& c : cases) {
        QRect seen;
        int titleWidth = 0;
        // The box is looked at and closed as soon as it is up.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            seen = QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
            titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            box->done(QMessageBox::No);
        });
        poll.start(10);
        TDialogs dialogs;
        c.show(dialogs, &form);
        poll.stop();
        ASSERT_TRUE(seen.isValid()) << c.name << " box was not shown";
        EXPECT_FALSE(seen.intersects(board)) << c.name << " box covers the board";
        EXPECT_GE(seen.left(), window.left() + window.width() / 2) << c.name;
        EXPECT_GT(seen.top(), window.top()) << c.name;
        EXPECT_LT(seen.bottom(), window.bottom()) << c.name;
        EXPECT_GE(seen.width(), titleWidth + 120) << c.name << " box is too narrow for its title";
    }
}

} // namespace
