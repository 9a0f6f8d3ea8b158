#pragma once
// The engine's main-thread calls served by Qt's event loop: each call posts an event to the
// main thread, and ServeUntil runs a local event loop (user input held back until it ends)
// that quits when the condition holds, so a waiting main thread sleeps and keeps painting.

#include "MainThreadCall.h"

#include <QObject>

#include <vector>

class QEventLoop;

class TQtMainThreadCall : public TMainThreadQueue {
public:
    // Create on the main thread.
    TQtMainThreadCall();
    ~TQtMainThreadCall() override;
    void ServeUntil(const std::function<bool()>& done) override;

protected:
    void Post() override;

private:
    QObject FContext;
    // Nested waits: a timer served by one wait may start another.
    std::vector<QEventLoop*> FLoops;
};
