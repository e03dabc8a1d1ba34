#include "bridges/java_main_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>


namespace {

// Java code on a worker calls the engine cell by cell, so each hand-off
// is one round trip between two threads. Waking a sleeping thread costs
// tens of microseconds; each side therefore first watches for the other
// for a short while, and sleeps only when nothing comes.
constexpr auto SPIN_FOR = std::chrono::microseconds(50);

struct posted {
    const std::function<void()>* work;
    std::atomic<bool> done{false};
};

struct main_queue {
    std::thread::id main_id = std::this_thread::get_id();
    std::mutex m;
    std::condition_variable wake_main;    // something posted, or a call ended
    std::condition_variable wake_worker;  // a posted piece of work ran
    std::deque<posted*> q;
    // Advances with every post and every call's end, for the main thread
    // to watch without the lock.
    std::atomic<uint64_t> news{0};
};
main_queue mq;

// Watches until ready() holds or the spin time is over; whether it held.
template <class F>
bool spin_until(F ready)
{
    const auto end = std::chrono::steady_clock::now() + SPIN_FOR;
    for (int i = 0;; ++i) {
        if (ready()) return true;
        if ((i & 63) == 63 && std::chrono::steady_clock::now() >= end) return false;
        __builtin_ia32_pause();
    }
}

// Runs what is posted, in order, until the queue is empty; lk holds the
// queue's lock on entry and on return, and is let go while each piece runs.
void run_posted(std::unique_lock<std::mutex>& lk)
{
    while (!mq.q.empty()) {
        posted* p = mq.q.front();
        mq.q.pop_front();
        lk.unlock();
        (*p->work)();
        lk.lock();
        // The poster may see this and return at once: p is not touched
        // after it.
        p->done.store(true, std::memory_order_release);
        mq.wake_worker.notify_all();
    }
}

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
    {
        std::lock_guard lk(mq.m);
        mq.q.push_back(&p);
        mq.news.fetch_add(1, std::memory_order_release);
        mq.wake_main.notify_one();
    }
    if (spin_until([&] { return p.done.load(std::memory_order_acquire); })) return;
    std::unique_lock lk(mq.m);
    mq.wake_worker.wait(lk, [&] { return p.done.load(std::memory_order_acquire); });
}

void java_main_serve_until(const bool* done)
{
    std::unique_lock lk(mq.m);
    for (;;) {
        run_posted(lk);
        if (*done) return;
        // A worker that calls the engine again soon is caught without
        // sleeping; after that a worker's post or its end wakes the loop.
        // The terminal has no events of its own to serve while it waits; a
        // desktop interface's non-input events would be pumped here.
        const uint64_t seen = mq.news.load(std::memory_order_acquire);
        lk.unlock();
        spin_until([&] { return mq.news.load(std::memory_order_acquire) != seen; });
        lk.lock();
        mq.wake_main.wait(lk, [&] { return *done || !mq.q.empty(); });
    }
}

void java_main_serve_pending()
{
    std::unique_lock lk(mq.m);
    run_posted(lk);
}

void java_main_finish(bool* done)
{
    std::lock_guard lk(mq.m);
    *done = true;
    mq.news.fetch_add(1, std::memory_order_release);
    mq.wake_main.notify_all();
}
