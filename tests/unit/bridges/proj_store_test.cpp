// The project store's bridge: what every call answers with no Java
// runtime, the texts it brings back from Java strings, and, through the
// program's own store, the limits of its buffers and a file node's rename
// on disk. The Java machine stays for the rest of its process, so the
// checks that start one run in a child process of their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/java_host.h"
#include "bridges/project/proj_store.h"
#include "core/settings.h"
#include "interp/macro/macro.h"
#include "support/temp_files.h"

namespace {

[[noreturn]] void fail(const std::string& what)
{
    fprintf(stderr, "%s\n", what.c_str());
    _exit(1);
}

// Every one of the calls, with the buffers it may write.
std::vector<int32_t> call_all(char* text, int32_t* ints)
{
    const proj_store_ops& s = proj_store_java();
    const int32_t path[2] = {0, 0};
    return {
        s.new_project("p", "/t/w/p.ovpr", 1), s.open_project("/t/w/p.ovpr", 1), s.save_project(0, ""),
        s.close_project(0), s.get_tree_depth_list(0), s.get_tree_size(0), s.is_dirty(0), s.get_node_type(0, 0),
        s.get_node_is_collapsed(0, 0), s.get_node_no_of_child(0, 0), s.get_node_level(0, 0),
        s.get_node_path_is_rel(0, 0), s.remove_node(0, 1), s.chg_node_collapsed(0, 0),
        s.set_node_path_to_full(0, 1), s.set_node_path_to_rel(0, 1), s.chg_node_name(0, 0, "q"),
        s.chg_node_path(0, 1, "/t/w/a.do"), s.get_node_name(0, 0, text), s.get_node_path(0, 0, 1, text),
        s.add_dir(0, 0, "/t/w", 1, -1), s.add_node_at(0, 0, "a.do", 0, "/t/w/a.do", 1, 0),
        s.get_list_index(0, path, 2), s.can_add_new_group_with_selection(0, path, 1),
        s.get_index_path(0, 0, ints, PROJ_PATH_CAP), s.move_nodes(0, ints, 2, 0),
        s.add_new_group_with_selection(0, path, 1, "g"), s.is_file_exist_in_group(0, 0, "/t/w/a.do", ""),
    };
}

[[noreturn]] void without_runtime()
{
    snprintf(set_java_vmpath, sizeof set_java_vmpath, "%s", "/nonexistent/libjvm.so");
    char text[PROJ_TEXT_BUF] = "kept";
    int32_t ints[PROJ_PATH_CAP] = {7, 8};
    const std::vector<int32_t> got = call_all(text, ints);
    if (got.size() != 28) fail("not every call made");
    for (size_t k = 0; k < got.size(); ++k)
        if (got[k] != -5004) fail("call " + std::to_string(k) + " gave " + std::to_string(got[k]));
    if (strcmp(text, "kept") != 0 || ints[0] != 7 || ints[1] != 8) fail("a buffer was written");
    if (java_vm_exists()) fail("a machine was made");
    _exit(0);
}

TEST(ProjStore, WithoutAJavaRuntimeEveryCallGivesTheStartCodeAndWritesNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(without_runtime(), ::testing::ExitedWithCode(0), "");
}

TEST(ProjStore, TextsComeFromUtf16CutOnACharacter)
{
    auto units = [](const std::u16string& s) { return std::vector<char16_t>(s.begin(), s.end()); };
    auto repeat = [](const std::u16string& s, int n) {
        std::u16string r;
        for (int k = 0; k < n; ++k) r += s;
        return r;
    };
    struct {
        const char* what;
        std::u16string in;
        size_t bytes;
        std::string head;
    } cases[] = {
        {"6,000 ASCII bytes", repeat(u"x", 6000), 5286, "xx"},
        {"two-byte letters", repeat(u"\u00e9", 3000), 5286, "\xc3\xa9"},
        {"three-byte signs after one byte", u"a" + repeat(u"\u20ac", 2000), 5284, "a\xe2\x82\xac"},
        // A pair is one four-byte character, never two three-byte halves.
        {"pairs", repeat(u"\U0001F600", 1500), 5284, "\xf0\x9f\x98\x80"},
        {"a lone half", u"a\xd800" u"b", 5, "a\xef\xbf\xbd" "b"},
        {"a NUL ends the text", u"ab\0cd", 2, "ab"},
    };
    for (auto& c : cases) {
        if (std::string(c.what) == "a NUL ends the text") c.in = std::u16string(u"ab\0cd", 5);
        std::vector<char> buf(PROJ_TEXT_BUF + 8, '#');
        const std::vector<char16_t> u = units(c.in);
        const size_t n = proj_utf16_to_buf(u.data(), u.size(), buf.data());
        EXPECT_EQ(n, c.bytes) << c.what;
        EXPECT_EQ(strlen(buf.data()), c.bytes) << c.what;
        EXPECT_EQ(std::string(buf.data(), c.head.size()), c.head) << c.what;
        EXPECT_EQ(buf[PROJ_TEXT_BUF], '#') << c.what;
    }
}

[[noreturn]] void through_the_store(const std::string& dir)
{
    mac_set("S_ADO", ORVEL_TEST_JAR_DIR);
    const int32_t id = proj_new_project("p", (dir + "/p.ovpr").c_str(), 1);
    if (id < 0) fail("no project: " + std::to_string(id));
    struct stat st {};
    if (stat((dir + "/p.ovpr").c_str(), &st) != 0) fail("the new project was not written");

    // A name longer than a buffer comes back cut, on a character.
    std::string longname;
    for (int k = 0; k < 3000; ++k) longname += "\xc3\xa9";
    longname = "x" + longname;
    const int32_t g = proj_add_node_at(id, 0, longname.c_str(), 1, "", 1, 0);
    char text[PROJ_TEXT_BUF + 1];
    text[PROJ_TEXT_BUF] = '#';
    if (proj_get_node_name(id, g, text) != 0) fail("no name");
    if (strlen(text) != 5285 || longname.compare(0, 5285, text) != 0) fail("long name not cut on a character");
    if (text[PROJ_TEXT_BUF] != '#') fail("past the buffer");
    // A character beyond the 16-bit plane comes back as four bytes.
    const int32_t e = proj_add_node_at(id, 0, "\xf0\x9f\x98\x80.do", 0, "e.do", 1, 0);
    if (proj_get_node_name(id, e, text) != 0 || strcmp(text, "\xf0\x9f\x98\x80.do") != 0) fail("pair not UTF-8");

    // 32 components fit the callers' room; 33 give -1 and touch nothing.
    int32_t node = 0;
    for (int depth = 1; depth <= 32; ++depth) node = proj_add_node_at(id, node, "g", 1, "", 1, 0);
    int32_t ints[PROJ_PATH_CAP];
    for (int32_t& i : ints) i = 99;
    if (proj_get_index_path(id, node, ints, PROJ_PATH_CAP) != -1) fail("33 components copied");
    for (int32_t i : ints)
        if (i != 99) fail("buffer written");
    // The chain hangs from the project node's third child.
    std::vector<int32_t> chain(32, 0);
    chain[1] = 2;
    const int32_t parent = proj_get_list_index(id, chain.data(), 32);
    if (parent < 0 || proj_get_index_path(id, parent, ints, PROJ_PATH_CAP) != 32) fail("32 components refused");

    // A file node's rename renames the file, never over another.
    for (const char* f : {"/a.do", "/b.do"}) {
        FILE* fp = fopen((dir + f).c_str(), "w");
        if (!fp) fail("no scratch file");
        fclose(fp);
    }
    const int32_t a = proj_add_node_at(id, 0, "a.do", 0, "a.do", 1, 0);
    if (a < 0) fail("file not added");
    if (proj_chg_node_name(id, a, "b.do") >= 0) fail("renamed over another file");
    if (stat((dir + "/a.do").c_str(), &st) != 0) fail("a.do lost");
    if (proj_chg_node_name(id, a, "c.do") != a) fail("rename refused");
    if (stat((dir + "/c.do").c_str(), &st) != 0 || stat((dir + "/a.do").c_str(), &st) == 0) fail("not renamed");
    if (proj_get_node_path(id, a, 0, text) != 0 || strcmp(text, "c.do") != 0) fail("relative path not c.do");
    if (proj_is_file_exist_in_group(id, 0, (dir + "/c.do").c_str(), "") != a) fail("held file not found");
    if (proj_is_file_exist_in_group(id, 0, (dir + "/b.do").c_str(), "") != -2) fail("b.do is not held");

    // Moving nodes gives their new indexes; moving a group into itself
    // gives none and leaves the caller's indexes.
    int32_t moving[1] = {g};
    if (proj_move_nodes(id, moving, 1, g) != -1 || moving[0] != g) fail("moved into itself");
    if (proj_save_project(id, "") < 0 || proj_is_dirty(id) != 0) fail("not saved");
    if (proj_close_project(id) < 0 || proj_get_tree_size(id) != -1) fail("not closed");
    _exit(0);
}

TEST(ProjStore, TheStoresTextsPathsAndRenames)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = temp_path("proj_store");
    mkdir(dir.c_str(), 0700);
    EXPECT_EXIT(through_the_store(dir), ::testing::ExitedWithCode(0), "");
    for (const char* f : {"/p.ovpr", "/b.do", "/c.do", "/a.do"}) remove((dir + f).c_str());
    remove(dir.c_str());
}

}  // namespace
