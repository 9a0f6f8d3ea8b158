#pragma once
// Every message box and dialog the window shows goes through one object, so tests can answer them.

#include <QString>

class QDialog;
class QPrinter;
class QWidget;

class TDialogs {
public:
    virtual ~TDialogs() = default;
    virtual bool Confirm(QWidget* parent, const QString& text); // Yes/No box; true = "Ja"
    virtual void Inform(QWidget* parent, const QString& text);  // information box, OK
    virtual void Error(QWidget* parent, const QString& text);   // error box, OK
    virtual void ShowModal(QDialog& dialog);                    // e.g. the about box
    virtual QString OpenFileName(QWidget* parent, const QString& filter,
                                 const QString& defaultSuffix); // "" = cancelled
    virtual QString SaveFileName(QWidget* parent, const QString& filter,
                                 const QString& defaultSuffix);  // "" = cancelled
    virtual bool PrintSetup(QWidget* parent, QPrinter& printer); // print dialog; true = print
};
