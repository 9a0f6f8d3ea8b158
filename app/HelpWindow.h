#pragma once
// The help: German pages compiled into the program, shown in a window of their own.

#include <QUrl>
#include <QWidget>

class QTextBrowser;

class THelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit THelpWindow(QWidget* parent = nullptr);

    // Opens the window at the given page (the contents) and brings it to the front.
    void ShowContents(const QUrl& contents);
    QTextBrowser* Browser() const { return FBrowser; }

private:
    QTextBrowser* FBrowser = nullptr;
};
