#pragma once
// The engine thread's way onto the main thread: it hands over a function, the main thread
// runs it, and the engine thread waits until it has returned. The main thread serves such
// calls from its own event loop, and from ServeUntil while it waits for the engine.
//
// TMainThreadQueue is the Qt-free implementation (tests and tools run their "main thread"
// with ServeUntil); the program's implementation feeds the same queue from Qt's event loop.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class TMainThreadCall {
public:
    virtual ~TMainThreadCall() = default;
    // Engine thread: runs fn on the main thread and returns once it has run; false, with fn
    // unrun, once the calls are cancelled.
    virtual bool Call(std::function<void()> fn) = 0;
    // Main thread: runs the pending calls, sleeping while there are none, until done() is
    // true. done() is checked before waiting and after every call.
    virtual void ServeUntil(const std::function<bool()>& done) = 0;
    // Main thread: every pending and every later call returns false unrun. Used when the
    // engine thread is being ended.
    virtual void Cancel() = 0;
};

class TMainThreadQueue : public TMainThreadCall {
public:
    bool Call(std::function<void()> fn) override;
    void ServeUntil(const std::function<bool()>& done) override;
    void Cancel() override;
    // Main thread: runs the calls pending now and those made while they run.
    void RunPending();
    // Main thread: runs the oldest pending call; false when there was none.
    bool RunOne();

protected:
    // Tells the main thread that a call waits; the Qt implementation posts an event.
    virtual void Post() {}

private:
    struct Item {
        std::function<void()> Fn;
        bool Done = false;
        bool Ran = false;
    };
    void Finish(Item& item, bool ran);

    std::mutex FLock;
    std::condition_variable FCallDone;  // the engine thread waits for its call's end
    std::condition_variable FCallWaits; // ServeUntil waits for a call
    std::deque<std::shared_ptr<Item>> FPending;
    bool FCancelled = false;
};
