#include "bridges/java_main_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>


namespace {

struct posted {
    const std::function<void()>* work;
    bool done = false;
};

struct main_queue {
    std::thread::id main_id = std::this_thread::get_id();
    std::mutex m;
    std::condition_variable wake_main;    // something posted, or a call ended
    std::condition_variable wake_worker;  // a posted piece of work ran
    std::deque<posted*> q;
};
main_queue mq;

}  // namespace

void java_main_mark() { mq.main_id = std::this_thread::get_id(); }

bool java_on_main_thread() { return std::this_thread::get_id() == mq.main_id; }

void java_run_on_main(const std::function<void()>& work)
{
    if (java_on_main_thread()) {
        work();
        return;
    }
    posted p{&work};
    std::unique_lock lk(mq.m);
    mq.q.push_back(&p);
    mq.wake_main.notify_one();
    mq.wake_worker.wait(lk, [&] { return p.done; });
}

void java_main_serve_until(const bool* done)
{
    std::unique_lock lk(mq.m);
    for (;;) {
        while (!mq.q.empty()) {
            posted* p = mq.q.front();
            mq.q.pop_front();
            lk.unlock();
            (*p->work)();
            lk.lock();
            p->done = true;
            mq.wake_worker.notify_all();
        }
        if (*done) return;
        // A worker's post or its end wakes the loop at once. The terminal
        // has no events of its own to serve while it waits; a desktop
        // interface's non-input events would be pumped here.
        mq.wake_main.wait(lk, [&] { return *done || !mq.q.empty(); });
    }
}

void java_main_serve_pending()
{
    std::unique_lock lk(mq.m);
    while (!mq.q.empty()) {
        posted* p = mq.q.front();
        mq.q.pop_front();
        lk.unlock();
        (*p->work)();
        lk.lock();
        p->done = true;
        mq.wake_worker.notify_all();
    }
}

void java_main_finish(bool* done)
{
    std::lock_guard lk(mq.m);
    *done = true;
    mq.wake_main.notify_all();
}
