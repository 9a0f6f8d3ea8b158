/*
 * A call from the engine thread becomes a shared item in FPending. The main thread takes items in
 * order and runs them, and each item's Done flag, set under the lock and announced on FCallDone,
 * releases its waiting caller. Cancel marks the queue cancelled and finishes every queued item
 * unrun.
 */
#include "MainThreadCall.h"

bool TMainThreadQueue::Call(std::function<void()> fn) {
    auto item = std::make_shared<Item>();
    item->Fn = std::move(fn);
    {
        std::lock_guard lock(FLock);
        if (FCancelled) return false;
        FPending.push_back(item);
    }
    FCallWaits.notify_all();
    Post();
    std::unique_lock lock(FLock);
    // The item is shared so that it outlives its removal by RunOne or Cancel; Ran tells a call
    // that ran from one that was cancelled.
    FCallDone.wait(lock, [&] { return item->Done; });
    return item->Ran;
}

void TMainThreadQueue::RunPending() {
    while (RunOne()) {
    }
}

bool TMainThreadQueue::RunOne() {
    std::shared_ptr<Item> item;
    {
        std::lock_guard lock(FLock);
        if (FPending.empty()) return false;
        item = FPending.front();
        FPending.pop_front();
    }
    item->Fn();
    Finish(*item, true);
    return true;
}

void TMainThreadQueue::Finish(Item& item, bool ran) {
    {
        std::lock_guard lock(FLock);
        item.Done = true;
        item.Ran = ran;
    }
    FCallDone.notify_all();
}

void TMainThreadQueue::ServeUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (RunOne()) continue;
        std::unique_lock lock(FLock);
        FCallWaits.wait(lock, [this] { return !FPending.empty(); });
    }
}

void TMainThreadQueue::Cancel() {
    std::deque<std::shared_ptr<Item>> pending;
    {
        std::lock_guard lock(FLock);
        FCancelled = true;
        pending.swap(FPending);
    }
    for (auto& item : pending) Finish(*item, false);
}
