// The Java machine's start-up choices, which no transcript can read back
// from a running machine (the heap floors, the option list under the debug
// switches, where the runtime is looked for, the charset rule), the
// hand-off of a worker's engine work to the main thread, and the
// toolkit's polls under their suspension, which no command sets. No
// machine is started here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bridges/java_host.h"
#include "bridges/java_main_queue.h"
#include "bridges/java_nat_classes.h"
#include "bridges/java_text.h"
#include "core/events.h"
#include "core/hooks.h"
#include "core/sandbox.h"
#include "core/settings.h"

namespace {

struct java_settings_guard {
    int32_t init = set_java_heapinit, max = set_java_heapmax;
    uint8_t debugger = set_java_debugger, jconsole = set_java_jconsole;
    std::string path = set_java_vmpath;
    ~java_settings_guard()
    {
        set_java_heapinit = init;
        set_java_heapmax = max;
        set_java_debugger = debugger;
        set_java_jconsole = jconsole;
        snprintf(set_java_vmpath, sizeof set_java_vmpath, "%s", path.c_str());
    }
};

}  // namespace

TEST(JavaHost, HeapsKeepTheirFloorsAndTheMaximumNeverBelowTheStart)
{
    java_settings_guard g;
    const struct {
        int32_t init, max, want_init, want_max;
    } cases[] = {
        {500, 100, 500, 500},  // the start raises a smaller maximum
        {0, 0, 16, 64},        // both below their floors
        {15, 63, 16, 64},
        {16, 384, 16, 384},
        {100, 200, 100, 200},
    };
    for (const auto& c : cases) {
        set_java_heapinit = c.init;
        set_java_heapmax = c.max;
        EXPECT_EQ(java_heap_init(), c.want_init) << c.init << " " << c.max;
        EXPECT_EQ(java_heap_max(), c.want_max) << c.init << " " << c.max;
    }
}

TEST(JavaHost, OptionsInOrderWithTheAgentBeforeTheManagementOption)
{
    java_settings_guard g;
    set_java_heapinit = 500;
    set_java_heapmax = 100;
    set_java_debugger = 0;
    set_java_jconsole = 0;
    std::vector<std::string> o = java_vm_options("/a/:/a/x.jar:");
    const std::vector<std::string> base = {
        "-Djava.class.path=/a/:/a/x.jar:", "-Xms500M", "-Xmx500M", "-Xss2M", "-XX:+UseParNewGC",
        "-XX:+UseConcMarkSweepGC", "-XX:MinHeapFreeRatio=40", "-XX:MaxHeapFreeRatio=70", "-XX:ErrorFile=/dev/null"};
    EXPECT_EQ(o, base);

    set_java_jconsole = 1;
    o = java_vm_options("");
    ASSERT_EQ(o.size(), 10u);
    EXPECT_EQ(o[9], "-Dcom.sun.management.jmxremote");

    set_java_debugger = 1;
    o = java_vm_options("");
    ASSERT_EQ(o.size(), 11u);
    // The agent listens on the loopback interface alone.
    EXPECT_EQ(o[9], "-agentlib:jdwp=transport=dt_socket,server=y,suspend=n,address=127.0.0.1:8001");
    EXPECT_EQ(o[10], "-Dcom.sun.management.jmxremote");
}

TEST(JavaHost, RuntimePathIsThePreferenceOrTheSystemRuntime)
{
    java_settings_guard g;
    snprintf(set_java_vmpath, sizeof set_java_vmpath, "%s", "/opt/jdk");
    EXPECT_EQ(java_vm_path(), "/opt/jdk");
    set_java_vmpath[0] = 0;
    // No runtime is shipped in this installation's utilities folder.
    EXPECT_EQ(java_vm_path(), "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so");
}

TEST(JavaText, CharsetFollowsTheCallersVersion)
{
    const struct {
        int32_t version, charset;
        const char* want;
    } cases[] = {
        {1400, 0, "UTF-8"}, {1800, 1, "UTF-8"}, {1399, 1, "iso-8859-1"}, {1300, 0, "MacRoman"}, {600, 1, "iso-8859-1"},
    };
    for (const auto& c : cases) EXPECT_STREQ(java_charset_name(c.version, c.charset), c.want) << c.version;
}

TEST(JavaHost, NoCollectionAndNoMachineBeforeAnyJavaUse)
{
    ASSERT_FALSE(java_vm_exists());
    EXPECT_EQ(java_gc(), 0);
    EXPECT_FALSE(java_vm_exists());
}

// A harness's sandbox starts no machine (a fuzz input that calls Java would
// leave one running, with threads, for every later input) unless the
// harness allows it.
TEST(JavaHost, SandboxRefusesToStartTheMachine)
{
    ASSERT_FALSE(java_vm_exists());
    ASSERT_EQ(sandbox_set(::testing::TempDir().c_str()), 0);
    JNIEnv* env = nullptr;
    const int32_t rc = java_env_get(&env);
    const bool made = java_vm_exists();
    sandbox_set(nullptr);
    EXPECT_EQ(rc, 5004);
    EXPECT_FALSE(made);
}

// A worker's engine work runs on the main thread, in the order posted,
// while the main thread waits for the worker to end; on the main thread
// itself it runs at once.
TEST(JavaMainQueue, WorkerPostsRunOnTheMainThreadUntilTheWorkerEnds)
{
    java_main_mark();
    std::vector<int> ran;
    bool all_on_main = true;
    java_run_on_main([&] { ran.push_back(0); });
    bool done = false;
    std::thread worker([&] {
        for (int i = 1; i <= 100; ++i)
            java_run_on_main([&, i] {
                all_on_main = all_on_main && java_on_main_thread();
                ran.push_back(i);
            });
        java_main_finish(&done);
    });
    java_main_serve_until(&done);
    worker.join();
    ASSERT_EQ(ran.size(), 101u);
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_TRUE(all_on_main);
}

namespace {

int toolkit_pumps = 0;
void count_pump() { ++toolkit_pumps; }

using poll_fn = jint (*)(JNIEnv*, jclass);
poll_fn toolkit_method(const char* name)
{
    for (const JNINativeMethod& m : java_nat_toolkit())
        if (strcmp(m.name, name) == 0) return reinterpret_cast<poll_fn>(m.fnPtr);
    return nullptr;
}

}  // namespace

// The toolkit's polls, which Java code calls in its long loops: pollstd
// counts toward the engine's periodic poll, pollnow gives the interface a
// pass at once, both answering the break flag; while suspended they only
// answer it. Neither takes anything from Java, so no machine is needed.
TEST(JavaToolkit, PollsCountAndPumpAndAnswerBreakUnlessSuspended)
{
    const poll_fn pollstd = toolkit_method("pollstd"), pollnow = toolkit_method("pollnow");
    ASSERT_TRUE(pollstd && pollnow);
    java_main_mark();
    const auto saved_pump = gui_hooks.pump_events;
    gui_hooks.pump_events = count_pump;
    toolkit_pumps = 0;
    poll_counter = 0;
    break_flag = 0;
    EXPECT_EQ(pollstd(nullptr, nullptr), 0);
    EXPECT_EQ(poll_counter, 1);
    EXPECT_EQ(pollnow(nullptr, nullptr), 0);
    EXPECT_EQ(toolkit_pumps, 1);
    break_flag = 1;
    EXPECT_EQ(pollstd(nullptr, nullptr), 1);
    EXPECT_EQ(pollnow(nullptr, nullptr), 1);
    java_poll_suspend(1);
    poll_counter = 0;
    toolkit_pumps = 0;
    EXPECT_EQ(pollstd(nullptr, nullptr), 1);
    EXPECT_EQ(pollnow(nullptr, nullptr), 1);
    EXPECT_EQ(poll_counter, 0);
    EXPECT_EQ(toolkit_pumps, 0);
    java_poll_suspend(0);
    break_flag = 0;
    gui_hooks.pump_events = saved_pump;
}

// A waiting loop that polls instead of blocking (the Word bridge's image
// calls) runs what a worker posts each time it asks, in order and on the
// main thread, and returns at once when nothing is posted.
TEST(JavaMainQueue, PendingPostsRunEachTimeTheMainThreadPolls)
{
    java_main_mark();
    java_main_serve_pending();
    std::vector<int> ran;
    bool all_on_main = true;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 1; i <= 50; ++i)
            java_run_on_main([&, i] {
                all_on_main = all_on_main && java_on_main_thread();
                ran.push_back(i);
            });
        done.store(true, std::memory_order_release);
    });
    while (!done.load(std::memory_order_acquire)) java_main_serve_pending();
    worker.join();
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i + 1);
    EXPECT_TRUE(all_on_main);
}
