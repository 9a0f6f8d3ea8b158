#pragma once
// Answers the window's boxes and dialogs in place of a user and records what was asked.

#include "Dialogs.h"

#include <QDialog>
#include <QStringList>

#include <deque>

class TFakeDialogs : public TDialogs {
public:
    // Answers to confirmation boxes in turn; when none is left, "Nein".
    std::deque<bool> Answers;
    QStringList Questions;
    QStringList Informations;
    QStringList Errors;
    QStringList Modals; // window titles of the dialogs shown modally

    bool Confirm(QWidget*, const QString& text) override {
        Questions.append(text);
        if (Answers.empty()) return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void Inform(QWidget*, const QString& text) override { Informations.append(text); }
    void Error(QWidget*, const QString& text) override { Errors.append(text); }
    void ShowModal(QDialog& dialog) override { Modals.append(dialog.windowTitle()); }
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    bool PrintSetup(QWidget*, QPrinter&) override { return false; }
};
