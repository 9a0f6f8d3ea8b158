#include "QtMainThreadCall.h"

#include <QEventLoop>

TQtMainThreadCall::TQtMainThreadCall() = default;

// Events still posted to FContext are dropped with it; the engine thread has ended by now.
TQtMainThreadCall::~TQtMainThreadCall() = default;

void TQtMainThreadCall::Post() {
    QMetaObject::invokeMethod(
        &FContext,
        [this] {
            RunPending();
            // Every waiting loop looks at its condition again; an outer one does so once
            // the inner ones have returned.
            for (QEventLoop* loop : FLoops) loop->quit();
        },
        Qt::QueuedConnection);
}

void TQtMainThreadCall::ServeUntil(const std::function<bool()>& done) {
    RunPending();
    while (!done()) {
        QEventLoop loop;
        FLoops.push_back(&loop);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        FLoops.pop_back();
        RunPending();
    }
}
