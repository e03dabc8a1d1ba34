#include <dlfcn.h>

#include <string>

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
    EXPECT_EQ(run("hello"), "hello from the plug-in\n");
    run("program drop hello");
    EXPECT_FALSE(loaded(hello));
}

}  // namespace
