#include <dlfcn.h>

#include <string>

#include "core/tokenizer.h"

#include "interp/hooks.h"
#include "interp/plugin/plugin.h"
#include "interp/exec/program.h"
#include "interp_fixture.h"

namespace {

using PluginLibraries = InterpTest;

std::string plugin_path(const char* name) { return std::string(ORVEL_TEST_PLUGIN_DIR) + "/" + name; }

// Whether the process has the library loaded (without loading it).
bool loaded(const std::string& path)
{
    void* h = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!h) return false;
    dlclose(h);
    return true;
}

// A library that loads but is refused is closed again before the failure
// is reported; one that is registered stays open until program drop.
TEST_F(PluginLibraries, ARefusedLibraryIsClosedAndADroppedOneToo)
{
    struct Case {
        const char* name;
        const char* file;
        int32_t rc;
    } cases[] = {{"toonew", "toonew.plugin", 9997}, {"noinit", "noinit.plugin", 9998}};
    for (const Case& c : cases) {
        std::string path = plugin_path(c.file);
        ASSERT_FALSE(loaded(path)) << c.name;
        run(("capture program " + std::string(c.name) + ", plugin using(" + path + ")").c_str());
        EXPECT_EQ(cmd_capture_rc, c.rc) << c.name;
        EXPECT_FALSE(loaded(path)) << c.name;
    }

    std::string hello = plugin_path("h/hello.plugin");
    run(("program hello, plugin using(" + hello + ")").c_str());
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_TRUE(loaded(hello));
    // Running it is the bridges' (a layer above): the name reaches the hook
    // with the program's record, the rest of its line left to read.
    static int seen_kind = -1;
    static std::string seen_rest;
    static void* seen_lib = nullptr;
    auto saved = interp_hooks.plugin_invoke;
    interp_hooks.plugin_invoke = [](const plugin_rec& rec, int kind, int32_t, char**) -> int32_t {
        seen_kind = kind;
        seen_lib = rec.lib;
        seen_rest = plugin_line_token(tok_delims_std);
        return 7;
    };
    run("capture hello a-b c");
    EXPECT_EQ(cmd_capture_rc, 7);
    EXPECT_EQ(seen_kind, PLUGIN_MAIN);
    EXPECT_NE(seen_lib, nullptr);
    EXPECT_EQ(seen_rest, "a");
    run("capture plugin xeq hello shout");
    EXPECT_EQ(seen_kind, PLUGIN_XEQ);
    EXPECT_EQ(seen_rest, "shout");
    interp_hooks.plugin_invoke = saved;
    run("program drop hello");
    EXPECT_FALSE(loaded(hello));
}

}  // namespace
