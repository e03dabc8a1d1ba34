/*
 * Tests how programs are stored, defined, loaded on demand and dropped, and how files are found
 * along the search path. Definitions enter by typed lines, by a do-file or by a command whose
 * ado-file gets loaded, and the tests then inspect the record that prog_find returns. The path
 * tests build small folder trees, point S_ADO at them and compare the path found. The last tests
 * give the file name functions plain strings and need no fixture. State that outlives a test, such
 * as the global macro got, is dropped by the test itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_files.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/exec/autoload.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/macro/macro.h"
#include "interp/exec/program.h"
#include "interp/sys/searchpath.h"
#include "program_fixture.h"

namespace {

// The stored form of one line: its indentation byte and its text.
std::string stored(const char* line)
{
    // The first byte is a count, not a character; the unsigned cast keeps counts above 127 from
    // printing as negative numbers.
    char out[256];
    int32_t n = prog_compress_line(line, out, sizeof out);
    if (n < 0) return "<too long>";
    return std::to_string(static_cast<unsigned char>(out[0])) + "|" + std::string(out + 1);
}

TEST(StoredLine, IndentationCountedBlanksSqueezedOutsideQuotes)
{
    // In the first case the 3 leading blanks become the count, inner runs shrink to one blank and
    // trailing blanks vanish. An unclosed quote protects its blanks up to the end of the line.
    const struct {
        const char* line;
        const char* kept;
    } cases[] = {
        {"   local x   =   1  ", "3|local x = 1"},
        {"display \"a   b\"   c", "0|display \"a   b\" c"},
        {"di \"open   quote", "0|di \"open   quote"},
        {"", "0|"},
        {"     ", "5|"},
    };
    for (const auto& c : cases) EXPECT_EQ(stored(c.line), c.kept) << c.line;
    // The count has one byte, so 300 - 256 = 44 remains. The input is longer than the 256-byte
    // buffer in stored, but only the stored form has to fit.
    EXPECT_EQ(stored((std::string(300, ' ') + "x").c_str()), "44|x");  // modulo 256
}

TEST(StoredLine, ALineThatDoesNotFitIsRefused)
{
    char out[8];
    EXPECT_EQ(prog_compress_line("abcdef", out, 8), 8);  // indentation, 6 bytes, NUL
    EXPECT_EQ(prog_compress_line("abcdefg", out, 8), -1);
    // Even an empty line needs two bytes, the count and the NUL.
    EXPECT_EQ(prog_compress_line("", out, 1), -1);
}

TEST_F(Programs, TheRecordHoldsOptionsAndTheLinesAfterTheirOffsets)
{
    std::string out = define("program define foo, rclass byable(recall, noheader) properties( a b)",
                             {"   local  x  1", "error 0", "end"});
    // The screen shows each line as typed, behind its number, while the record checked below holds
    // the squeezed form.
    EXPECT_EQ(out, "  1.    local  x  1\n"
                   "  2. error 0\n"
                   "  3. end\n");
    void* p = prog_find("foo", "", 1);
    ASSERT_NE(p, nullptr);
    const auto* r = static_cast<const prog_rec*>(p);
    EXPECT_EQ(r->ret_class, 1);
    // The value is 2 for recall and 3 when noheader is added; onecall alone gives 1.
    EXPECT_EQ(r->byable, 3);
    EXPECT_STREQ(r->properties, "a b");
    EXPECT_EQ(r->version, set_version);
    EXPECT_EQ(r->ado_stamp, 0);
    EXPECT_STREQ(r->scope, "");
    ASSERT_EQ(prog_line_count(p), 2);
    const int32_t* off = prog_line_offsets(p);
    // The text starts after a 232-byte header and 4 bytes for each of the 2 lines, at 240. The
    // next line then starts at 240 + 11 = 251.
    EXPECT_EQ(off[0], 232 + 4 * 2);
    EXPECT_EQ(off[1] - off[0], 1 + 9 + 1);  // indentation, "local x 1", NUL
    // Neighbouring offsets give a line's stored size. The entry after the last line equals the
    // object's size, so the last line can be measured in the same way.
    EXPECT_EQ(off[2], obj_size(p));
    EXPECT_EQ(std::string(prog_line_text(p, 0) + 1), "local x 1");
    EXPECT_EQ(prog_line_text(p, 0)[0], 3);
    EXPECT_EQ(std::string(prog_line_text(p, 1) + 1), "error 0");
}

TEST_F(Programs, OptionsAndTheirMistakes)
{
    // ret_class is 0 for none or nclass, 1 for rclass or return, 2 for s and 3 for eclass. Option
    // words may be shortened, as s and byable(r) show, and an explicit header leaves recall at 2.
    const struct {
        const char* line;
        int32_t rc;
        int ret_class;
        int byable;
    } cases[] = {
        {"program a", 0, 0, 0},
        {"program a, eclass byable(onecall)", 0, 3, 1},
        {"program a, s byable(r)", 0, 2, 2},
        {"program a, return byable(recall, header)", 0, 1, 2},
        {"program a, nclass byable()", 0, 0, 0},
        {"program a, rclass eclass", 198, 0, 0},  // the second class is left over
        {"program a, byable(recall extra)", 198, 0, 0},
        {"program a, byable(onecall, noheader)", 198, 0, 0},
        {"program a, properties(ok 1bad)", 198, 0, 0},
        {"program a, sortpreserve nosuch", 198, 0, 0},
        {"program 1a", 198, 0, 0},
        {"program", 198, 0, 0},
    };
    for (const auto& c : cases) {
        define(c.line, {"end"});
        EXPECT_EQ(cmd_rc, c.rc) << c.line;
        void* p = prog_find("a", "", 1);
        // A refused definition must leave no program behind, not even an empty one.
        if (c.rc) {
            EXPECT_EQ(p, nullptr) << c.line;
        } else if (p) {
            EXPECT_EQ(static_cast<prog_rec*>(p)->ret_class, c.ret_class) << c.line;
            EXPECT_EQ(static_cast<prog_rec*>(p)->byable, c.byable) << c.line;
            EXPECT_EQ(prog_line_count(p), 0) << c.line;
        } else {
            // A plain failure instead of an assertion keeps the loop going, so the cleanup below
            // still runs and the remaining cases are tested.
            ADD_FAILURE() << c.line;
        }
        // A refused definition line never reads its body, so the typed end would still be queued
        // and would reach the next case.
        drain_keys();
        prog_drop("a");
    }
}

TEST_F(Programs, TheLineAndByteLimits)
{
    // The first pair tests the line count: 3501 lines of 3 stored bytes are only 10,503 bytes. The
    // second pair tests the size with few lines: 58 x 2302 = 133,516 bytes pass and 59 x 2302 =
    // 135,818 do not. Each line costs its width plus the indentation byte and the NUL.
    const struct {
        int lines;
        size_t width;
        int32_t rc;
    } cases[] = {
        {3500, 1, 0},
        {3501, 1, 1000},
        {58, 2300, 0},     // 58 x 2302 stored bytes fit
        {59, 2300, 1000},  // 59 x 2302 do not
    };
    for (const auto& c : cases) {
        std::string text = "program define big\n";
        for (int i = 0; i < c.lines; ++i) text += std::string(c.width, 'x') + "\n";
        text += "end\n";
        std::string path = write_temp_file("/big.do", text);
        // The definition is read from a file here, so thousands of lines need not pass through the
        // key ring.
        run_line(("run " + path).c_str());
        EXPECT_EQ(cmd_rc, c.rc) << c.lines << " x " << c.width;
        void* p = prog_find("big", "", 1);
        if (c.rc == 0) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(prog_line_count(p), c.lines);
        } else {
            EXPECT_EQ(p, nullptr);
        }
        prog_drop("big");
    }
}

// A folder of ado-files on the search path.
TEST_F(AdoFiles, AFileDefinesItsCommandAndItsSubprograms)
{
    // The first program carries the file's name and becomes the command; the later one is stored
    // with foo as its scope. The argument 42 travels through `0' in foo to `1' in helper, so got
    // proves that both ran.
    ado("foo.ado", "program define foo\nhelper `0'\nend\nprogram define helper\nglobal got `1'\nend\n");
    run_line("foo 42");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_STREQ(mac_find("got"), "42");
    void* helper = prog_find("helper", "foo", 1);
    ASSERT_NE(helper, nullptr);
    EXPECT_STREQ(static_cast<prog_rec*>(helper)->scope, "foo");
    EXPECT_EQ(prog_find("helper", "", 1), nullptr);  // private to foo
    // A nonzero stamp marks a program that came from an ado-file; a typed one has 0.
    EXPECT_NE(static_cast<prog_rec*>(prog_find("foo", "", 1))->ado_stamp, 0);
    int found = -1;
    EXPECT_EQ(prog_find_scoped("helper", "foo", &found), helper);
    // found tells about the owner, not about the program asked for: it is 1 although other does
    // not exist, because foo does.
    EXPECT_EQ(found, 1);
    EXPECT_EQ(prog_find_scoped("other", "foo", &found), nullptr);
    EXPECT_EQ(found, 1);  // foo itself is there
    // A typed line is looked up outside foo's scope, and no helper.ado exists to load, so the
    // command is unknown.
    EXPECT_EQ(run_line("helper"), "command helper is unrecognized\nr(199);\n");

    // Dropping foo takes its subprogram along.
    EXPECT_EQ(prog_drop("foo"), 1);
    EXPECT_EQ(prog_find("helper", "foo", 1), nullptr);
    mac_drop("got");
}

TEST_F(AdoFiles, AFilesOwnProgramShadowsAGlobalOneOfTheSameName)
{
    // The global helper exists before foo is loaded, so the load must add a second record instead
    // of replacing this one.
    define("program define helper", {"global got global", "end"});
    ado("foo.ado", "program define foo\nhelper\nend\nprogram define helper\nglobal got private\nend\n");
    run_line("foo");
    EXPECT_STREQ(mac_find("got"), "private");
    run_line("helper");
    EXPECT_STREQ(mac_find("got"), "global");
    EXPECT_NE(prog_find("helper", "foo", 1), prog_find("helper", "", 1));
    // A scope without its own helper falls back to the global one. The reverse does not hold: a
    // search with an empty scope does not find a private program.
    EXPECT_EQ(prog_find("helper", "other", 1), prog_find("helper", "", 1));
    mac_drop("got");
}

TEST_F(Programs, ClassProgramsAreScopedAndDefinedOnce)
{
    // The dot splits the name: shape becomes the scope and area the program's name.
    define("program define shape.area, rclass", {"local a 1", "end"});
    EXPECT_EQ(cmd_rc, 0);
    void* p = prog_find("area", "shape", 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<prog_rec*>(p)->class_prog, 1);
    EXPECT_STREQ(static_cast<prog_rec*>(p)->scope, "shape");
    // One line was typed, but a version line is put in front, so typed text starts at index 1 and
    // the prompts start at 2.
    ASSERT_EQ(prog_line_count(p), 2);
    EXPECT_EQ(std::string(prog_line_text(p, 0) + 1), "version 14.2");  // the implicit first line
    EXPECT_EQ(prog_line_text(p, 0)[0], 8);
    EXPECT_EQ(prog_class_mode, 0);
    // A second definition is read and set aside without a message.
    EXPECT_EQ(define("program define shape.area", {"local a 2", "end"}), "  2. local a 2\n  3. end\n");  // numbered after the implicit line
    EXPECT_EQ(cmd_rc, 0);
    // The first body must survive: the text is still local a 1, not local a 2.
    EXPECT_EQ(std::string(prog_line_text(prog_find("area", "shape", 1), 1) + 1), "local a 1");
    define("program define shape.perimeter", {"end"});
    tok_cursor cur;
    tok_init(&cur, ".shape");
    EXPECT_EQ(prog_class_members(&cur), 0);
    // The member names arrive in r(names), each with a leading dot, and here the later definition
    // comes first.
    EXPECT_STREQ(res_r_macro("names"), ".perimeter .area");
    EXPECT_EQ(run_line("program list shape.area"), "\nshape.area, rclass:\n  1.         version 14.2\n  2. local a 1\n");
    prog_drop_scope("shape");
    EXPECT_EQ(prog_find("area", "shape", 1), nullptr);
}

TEST_F(AdoFiles, NestedLoadsRestoreTheCallersLine)
{
    // The file's first line calls second before first is defined, so one load starts inside
    // another. The words typed after first must survive both, since they become `0' only when
    // first finally runs.
    ado("first.ado", "second\nprogram define first\nglobal got `0'\nend\n");
    ado("second.ado", "program define second\nend\n");
    run_line("first keep these words");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_STREQ(mac_find("got"), "keep these words");
    EXPECT_TRUE(loaded("second"));
    // The nested loads must leave no command buffer object named 0 or 1 behind.
    EXPECT_EQ(obj_find_plain("0", OBJ_COMMAND_BUFFER), nullptr);
    EXPECT_EQ(obj_find_plain("1", OBJ_COMMAND_BUFFER), nullptr);
    mac_drop("got");
}

TEST_F(AdoFiles, TheCacheDropsTheLeastRecentlyUsed)
{
    // A program here stores 40 lines of 101 bytes plus its header and offsets, about 4,400 bytes.
    // Two fit under the limit and a third does not, so each further load pushes one out.
    set_adosize = 10;  // 10,000 bytes
    for (const char* n : {"pa", "pb", "pc", "pd"}) ado_of_size(n, 4000);
    run_line("pa");
    run_line("pb");
    EXPECT_TRUE(loaded("pa") && loaded("pb"));
    // Running a loaded program renews its place in the order; without this line pa would be the
    // oldest and would go instead of pb.
    run_line("pa");  // pa is now the more recent
    run_line("pc");  // over the limit: pb goes
    EXPECT_TRUE(loaded("pa"));
    EXPECT_FALSE(loaded("pb"));
    EXPECT_TRUE(loaded("pc"));
    // A program defined outside a load is never dropped, and does not count.
    std::string text = "program define typed\n";
    // These 120 lines take 12,120 bytes, more than the whole limit. If they counted, loading pd
    // would push out pc as well as pa.
    for (int i = 0; i < 120; ++i) text += "local x " + std::string(91, 'y') + "\n";
    std::string path = write_temp_file("/typed.do", text + "end\n");
    run_line(("run " + path).c_str());
    run_line("pd");
    EXPECT_TRUE(loaded("typed"));
    EXPECT_TRUE(loaded("pd"));
    EXPECT_FALSE(loaded("pa"));
}

TEST_F(AdoFiles, ARunningProgramAndTheLoadJustDoneStay)
{
    set_adosize = 1;  // every load is over the limit
    ado_of_size("big1", 3000);
    // got is set after big1 returns, so it shows that caller's remaining lines were still readable
    // after the load.
    ado("caller.ado", "program define caller\nbig1\nglobal got done\nend\n");
    run_line("caller");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_STREQ(mac_find("got"), "done");
    // Loading big1 while caller ran could not drop caller; big1's own load
    // is never trimmed away.
    EXPECT_TRUE(loaded("caller"));
    EXPECT_TRUE(loaded("big1"));
    mac_drop("got");
}

// ---- The search path ----------------------------------------------------------------

TEST_F(SearchPath, FilesDirectlyAndInTheirSubdirectories)
{
    std::string a = mkdirs("a"), b = mkdirs("b");
    mkdirs("a/k");
    mkdirs("b/style");
    // An ado-file may lie in a folder named by its first letter, a style file in one named style.
    touch(a + "k/kappa.ado");
    touch(b + "kappa.ado");
    touch(b + "style/mystyle.style");
    touch(b + "mystyle.ado");
    mac_set("S_ADO", (a + ";" + b).c_str());
    // Places are searched in the order of the list, so the copy under a wins although the one in b
    // lies directly in its folder. The second match is then b's, and a third does not exist.
    EXPECT_EQ(find("kappa", "ado"), a + "k/kappa.ado");
    EXPECT_EQ(find("kappa", "ado", 2), b + "kappa.ado");
    EXPECT_EQ(find("kappa", "ado", 3), "<none>");
    EXPECT_EQ(find("mystyle", "style"), b + "style/mystyle.style");
    // With a null extension the name must bring its own.
    EXPECT_EQ(find("mystyle.ado", nullptr), b + "mystyle.ado");
    char out[PATH_MAX_ORVEL];
    // The two extensions are alternatives: there is no kappa.hlp, so the ado-file is the answer.
    EXPECT_EQ(path_find_ado2("kappa", "hlp", "ado", 1, out), 1);
    EXPECT_EQ(std::string(out), a + "k/kappa.ado");
    // The array is input and result at once, so it needs room for a full path.
    char name[PATH_MAX_ORVEL] = "kappa.ado";
    EXPECT_EQ(path_find_on_adopath(name), 1);  // no subdirectories there
    EXPECT_EQ(std::string(name), b + "kappa.ado");
}

// Calendars of two places and their letter folders: one sorted list, each
// name once; a single listing keeps the directory's order.
TEST_F(SearchPath, ListFilesMergesPlaces)
{
    std::string a = mkdirs("a"), b = mkdirs("b");
    mkdirs("b/z");
    touch(a + "zeta.ovbcal");
    touch(b + "alpha.ovbcal");
    touch(b + "z/zeta.ovbcal");
    touch(b + "beta.OVBCAL");  // the extension's case counts
    touch(b + "notes.txt");
    char slots[8][16] = {};
    mac_set("S_ADO", (a + ";" + b).c_str());
    // zeta exists in a and in b/z but counts once, and beta is left out for its capital extension,
    // which leaves two names.
    ASSERT_EQ(path_list_files(&slots[0][0], 16, 8, "ovbcal"), 2);
    EXPECT_STREQ(slots[0], "alpha");
    EXPECT_STREQ(slots[1], "zeta");
    mac_set("S_ADO", a.c_str());
    // The extension may be given with or without its dot.
    EXPECT_EQ(path_list_files(&slots[0][0], 16, 8, ".ovbcal"), 1);
    EXPECT_STREQ(slots[0], "zeta");
    mac_set("S_ADO", "");
    EXPECT_EQ(path_list_files(&slots[0][0], 16, 8, ".ovbcal"), 0);
}

TEST_F(SearchPath, JavaClassPath)
{
    std::string a = mkdirs("a");
    mkdirs("a/jar");
    touch(a + "jar/tools.jar");
    touch(a + "readme.txt");
    // The second place does not exist and must add nothing to the result.
    mac_set("S_ADO", (a + ";" + a + "nosuch").c_str());
    char out[PATH_MAX_ORVEL];
    EXPECT_EQ(path_java_classpath(out, sizeof out), 0);
    // A place contributes its own folder, its jar folder and the jar files in there, each closed
    // by a colon; readme.txt stays out.
    EXPECT_EQ(std::string(out), a + ":" + a + "jar/:" + a + "jar/tools.jar:");
    // Too small: 5001, with what fitted kept.
    EXPECT_EQ(path_java_classpath(out, static_cast<int>(a.size()) + 8), 5001);
    EXPECT_EQ(std::string(out), a + ":");
}

TEST_F(SearchPath, IncludeFindsItsFileAlongThePath)
{
    std::string a = mkdirs("a");
    mkdirs("a/i");
    touch(a + "i/included.do");
    mac_set("S_ADO", a.c_str());
    char found[PATH_MAX_ORVEL];
    // Starting at -1 shows that success really writes the 0.
    int32_t rc = -1;
    // The folder in the name does not exist, so the search goes by the file name alone and finds
    // it in the letter folder i.
    exec_file_reader* r = exec_file_reader_open_search("elsewhere/included.do", found, &rc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::string(found), a + "i/included.do");
    exec_file_reader_close(r);
    EXPECT_EQ(exec_file_reader_open_search("elsewhere/missing.do", found, &rc), nullptr);
    EXPECT_EQ(rc, 601);
}

TEST_F(SearchPath, TheFormsOfTheList)
{
    // A semicolon normally separates places, so this folder can be listed only inside quotes.
    std::string odd = mkdirs("with; semi");
    touch(odd + "q.ado");
    // Plain and compound quotes both work, blank entries are skipped and a closing slash is
    // optional. Without quotes the name would end at the semicolon, and that shorter folder does
    // not exist.
    const struct {
        std::string list;
        bool found;
    } cases[] = {
        {"\"" + dir_ + "with; semi\"", true},
        {"`\"" + dir_ + "with; semi\"'", true},
        {"nowhere;  ;\"" + dir_ + "with; semi/\"", true},
        {dir_ + "with", false},
        {"\"" + std::string(5200, 'x') + "\";\"" + dir_ + "with; semi\"", false},  // an over-long entry ends the search
        {"\"" + dir_ + "with; semi", false},                                       // unclosed quote
    };
    for (const auto& c : cases) {
        mac_set("S_ADO", c.list.c_str());
        // The cut keeps the 5200-byte entry out of a failure message.
        EXPECT_EQ(find("q", "ado") != "<none>", c.found) << c.list.substr(0, 60);
    }
}

TEST(FileNames, JoinSplitAndExtensions)
{
    char buf[PATH_MAX_ORVEL];
    const struct {
        const char* dir;
        const char* name;
        const char* joined;
    } joins[] = {
        {"/a/b/", "../c", "/a/c"}, {"/a/b/c", "../../x", "/a/x"}, {"a", "../x", "x"},
        {"/a", "sub:file", "/a/sub/file"}, {"", "x", "x"}, {"/a", "", "/a"}, {"/a/", "/x", "/a/x"},
    };
    for (const auto& j : joins) EXPECT_STREQ(prog_path_join(buf, j.dir, j.name), j.joined) << j.dir << " + " << j.name;
    strcpy(buf, "/a/b");
    // The target may be the same buffer as the folder.
    EXPECT_STREQ(prog_path_join(buf, buf, "c"), "/a/b/c");  // in place

    // The root keeps its slash, and backslashes and colons separate like slashes. The host of a
    // web address is never taken for a file name.
    const struct {
        const char* path;
        const char* dir;
        const char* name;
    } splits[] = {
        {"/usr/local/ado/f.ado", "/usr/local/ado", "f.ado"}, {"f.ado", "", "f.ado"}, {"/f.ado", "/", "f.ado"},
        {"/", "/", ""}, {"a\\b:c", "a/b", "c"}, {"https://host", "https://host", ""},
        {"https://host/dir/f.pkg", "https://host/dir", "f.pkg"},
    };
    for (const auto& s : splits) {
        char dir[PATH_MAX_ORVEL], name[PATH_MAX_ORVEL];
        prog_path_split(s.path, dir, name);
        EXPECT_STREQ(dir, s.dir) << s.path;
        EXPECT_STREQ(name, s.name) << s.path;
    }
    EXPECT_STREQ(prog_path_base("a/b:c\\d.ado"), "d.ado");

    // n must leave room for the NUL: .resource has 9 bytes, so 10 accepts it and 9 gives an empty
    // result. Dots in a folder name or at the start of the file name begin no extension.
    const struct {
        const char* path;
        int n;
        const char* ext;
    } exts[] = {
        {"abc", 10, ""}, {"a.b/c", 10, ""}, {".profile", 10, ""}, {"x.resource", 10, ".resource"},
        {"x.resource", 9, ""}, {"f.tar.gz", 10, ".gz"}, {"a", 10, ""},
    };
    for (const auto& e : exts) EXPECT_STREQ(prog_path_ext(buf, e.path, e.n), e.ext) << e.path << " " << e.n;
    strcpy(buf, "dir.d/file.ado");
    EXPECT_STREQ(prog_path_noext(buf), "dir.d/file");
    strcpy(buf, "dir.d/file");
    EXPECT_STREQ(prog_path_noext(buf), "dir.d/file");

    // Only the ado-file goes by its first letter; the others go to a folder named by their
    // extension.
    for (const char* f : {"myprog.ado", "q.style", "Foo.jar", "x.resource"}) {
        char sub[16];
        prog_subdir_for(f, sub);
        EXPECT_STREQ(sub, strcmp(f, "myprog.ado") == 0 ? "m"
                          : strcmp(f, "q.style") == 0  ? "style"
                          : strcmp(f, "Foo.jar") == 0  ? "jar"
                                                       : "resource");
    }
    // Being text and belonging on the ado path are separate questions: do and plugin give opposite
    // answers. The case of the extension matters.
    EXPECT_EQ(prog_ext_is_text("x.do"), 1);
    EXPECT_EQ(prog_ext_is_text("x.DO"), 0);
    EXPECT_EQ(prog_ext_is_text("x.plugin"), 0);
    EXPECT_EQ(prog_ext_on_adopath("x.plugin"), 1);
    EXPECT_EQ(prog_ext_on_adopath("x.do"), 0);
}

TEST(FileNames, AbsoluteForms)
{
    // Going up stops at the root, ./ keeps a closing slash while . does not, and web addresses
    // pass unchanged. A relative current folder cannot give an absolute path, so the result is
    // null.
    const struct {
        const char* path;
        const char* cwd;
        const char* absolute;  // null: cannot be formed
    } cases[] = {
        {"../x", "/a/b", "/a/x"}, {"..", "/a/b", "/a"}, {"./", "/", "/"}, {".", "/a/b/", "/a/b"},
        {"./", "/a/b", "/a/b/"}, {"x", "/a", "/a/x"}, {"./../y", "/a/b", "/a/y"}, {"../../..", "/a", "/"},
        {".hidden", "/a", "/a/.hidden"}, {"/abs/f", "/a", "/abs/f"}, {"file.", "/a", "/a/file"},
        {"x", "rel", nullptr}, {"http://h/x", "/a", "http://h/x"},
    };
    for (const auto& c : cases) {
        char out[PATH_MAX_ORVEL];
        const char* got = prog_path_absolute(c.path, c.cwd, out, sizeof out, 0);
        if (c.absolute) EXPECT_STREQ(got, c.absolute) << c.path << " in " << c.cwd;
        else EXPECT_EQ(got, nullptr) << c.path;
    }
    char small[6];
    // The result /a/abcdef needs 10 bytes; a buffer of 6 gives null, not a shortened path.
    EXPECT_EQ(prog_path_absolute("abcdef", "/a", small, sizeof small, 0), nullptr);
    char out[PATH_MAX_ORVEL];
    // The last argument decides about a final dot: 1 keeps it, 0 drops it as in the table above.
    EXPECT_STREQ(prog_path_absolute("file.", "/a", out, sizeof out, 1), "/a/file.");
}

TEST(FileNames, SourceAliases)
{
    // The alias is replaced only as a whole first part, with the rest kept; ORVELX merely begins
    // like it and stays as it is.
    char name[PATH_MAX_ORVEL] = "ORVEL/stb";
    EXPECT_EQ(std::string(prog_source_site(name)), std::string(PATH_PACKAGE_SITE) + "/stb");
    strcpy(name, "ORVELX");
    EXPECT_STREQ(prog_source_site(name), "ORVELX");
    strcpy(name, "elsewhere");
    EXPECT_EQ(prog_source_cd(name, 0), 0);
}

}  // namespace
