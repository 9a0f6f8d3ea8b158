/*
 * Pairs each override-cursor push with exactly one pop, using FShown, so repeated Show or Hide
 * calls never unbalance Qt's cursor stack.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

void TWaitCursor::Show() {
    if (FShown) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    FShown = true;
}

void TWaitCursor::Hide() {
    if (!FShown) return;
    QGuiApplication::restoreOverrideCursor();
    FShown = false;
}
