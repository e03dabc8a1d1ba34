#include "core/par.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

constexpr unsigned max_default_threads = 8;
constexpr unsigned max_threads = 64;

unsigned default_threads()
{
    if (const char* e = std::getenv("ORVEL_THREADS")) {
        char* end = nullptr;
        const long v = std::strtol(e, &end, 10);
        if (end != e && *end == '\0' && v >= 1) return static_cast<unsigned>(v < max_threads ? v : max_threads);
    }
    // The processors this process may run on, not all the machine's: a
    // process held to one or two cores that starts eight threads only makes
    // them take turns.
    unsigned hw = std::thread::hardware_concurrency();
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        hw = static_cast<unsigned>(CPU_COUNT(&set));
    if (hw == 0) return 1;
    return hw < max_default_threads ? hw : max_default_threads;
}

std::atomic<unsigned> wanted{0};  // 0: not yet decided
thread_local bool inside_slice = false;

// One loop being run: the slices are taken in order from `next`.
struct par_job {
    int64_t n = 0;
    int64_t grain = 1;
    int64_t slices = 0;
    const par_body* body = nullptr;
    std::atomic<int64_t> next{0};
};

void run_slices(par_job& job)
{
    const bool was_inside = inside_slice;
    inside_slice = true;
    for (;;) {
        const int64_t k = job.next.fetch_add(1, std::memory_order_relaxed);
        if (k >= job.slices) break;
        const int64_t lo = k * job.grain;
        const int64_t hi = lo + job.grain < job.n ? lo + job.grain : job.n;
        (*job.body)(k, lo, hi);
    }
    inside_slice = was_inside;
}

// The waiting threads. A loop publishes its job under the mutex and bumps
// the generation; each worker that wakes for a generation takes slices until
// none is left, then reports that it let go of the job.
class par_pool {
public:
    ~par_pool()
    {
        {
            std::lock_guard<std::mutex> lk(mu_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Runs job with up to `helpers` workers besides the caller.
    void run(par_job& job, unsigned helpers)
    {
        std::unique_lock<std::mutex> lk(mu_);
        grow(helpers);
        helpers = static_cast<unsigned>(threads_.size()) < helpers ? static_cast<unsigned>(threads_.size()) : helpers;
        job_ = &job;
        slots_ = helpers;
        busy_ = 0;
        ++generation_;
        lk.unlock();
        if (helpers > 0) wake_.notify_all();
        run_slices(job);
        lk.lock();
        // Every slice is taken; wait for workers still inside one, and close
        // the job to late risers.
        slots_ = 0;
        done_.wait(lk, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void grow(unsigned helpers)
    {
        while (threads_.size() < helpers) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (...) {
                return;  // no thread to be had: the caller takes those slices
            }
        }
    }

    void work()
    {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lk(mu_);
        for (;;) {
            wake_.wait(lk, [&] { return stop_ || (generation_ != seen && slots_ > 0); });
            if (stop_) return;
            seen = generation_;
            --slots_;
            ++busy_;
            par_job* job = job_;
            lk.unlock();
            run_slices(*job);
            lk.lock();
            if (--busy_ == 0) done_.notify_all();
        }
    }

    std::mutex mu_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    par_job* job_ = nullptr;
    uint64_t generation_ = 0;
    unsigned slots_ = 0;
    unsigned busy_ = 0;
    bool stop_ = false;
};

par_pool& pool()
{
    static par_pool p;
    return p;
}

std::mutex loop_mu;  // one loop at a time uses the pool

}  // namespace

unsigned par_threads()
{
    unsigned n = wanted.load(std::memory_order_relaxed);
    if (n == 0) {
        n = default_threads();
        wanted.store(n, std::memory_order_relaxed);
    }
    return n;
}

void par_set_threads(unsigned n)
{
    wanted.store(n == 0 ? default_threads() : (n < max_threads ? n : max_threads), std::memory_order_relaxed);
}

void par_for(int64_t n, int64_t grain, par_body body)
{
    if (grain < 1) grain = 1;
    par_job job;
    job.n = n;
    job.grain = grain;
    job.slices = par_slices(n, grain);
    job.body = &body;
    if (job.slices == 0) return;
    const unsigned threads = par_threads();
    if (job.slices == 1 || threads <= 1 || inside_slice) {
        run_slices(job);
        return;
    }
    std::unique_lock<std::mutex> lk(loop_mu, std::try_to_lock);
    if (!lk.owns_lock()) {  // another thread's loop holds the pool
        run_slices(job);
        return;
    }
    const int64_t helpers = job.slices - 1 < threads - 1 ? job.slices - 1 : threads - 1;
    pool().run(job, static_cast<unsigned>(helpers));
}
