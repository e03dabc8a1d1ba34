#include <gtest/gtest.h>

#include "support/temp_files.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/memory.h"
#include "core/output.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/exec/prefix.h"
#include "screen_fixture.h"

namespace {

// Every logical line of a command file, joined by "|"; the file is not the
// running do-file, so nothing is echoed.
std::string logical_lines(const std::string& text, int mode, int max_len = 200)
{
    std::string path = write_temp_file("/logical.do", text);
    int32_t rc;
    exec_file_reader* r = exec_file_reader_open(path.c_str(), &rc);
    EXPECT_NE(r, nullptr);
    std::string out;
    std::string line(static_cast<size_t>(max_len), '\0');
    for (int i = 0; i < 100; ++i) {
        uint8_t end = 0;
        int n = input_read_dofile_line(line.data(), r, max_len, mode, &end);
        if (end) {
            EXPECT_EQ(n, 0);
            break;
        }
        EXPECT_EQ(static_cast<size_t>(n), strlen(line.c_str()));
        if (i > 0) out += '|';
        out += line.c_str();
    }
    exec_file_reader_close(r);
    return out;
}

struct line_case {
    const char* text;
    const char* lines;
};

TEST(DoFileLines, LineEndMode)
{
    const line_case cases[] = {
        // continuation and comments
        {"local a = 1 ///\n+ 2\n", "local a = 1 + 2"},
        {"display 1 // two\n", "display 1 "},
        {"a//b\n", "a//b"},  // no blank before: not a comment
        {"//x\nb\n", "|b"},
        {"x/*a*/y\n", "xy"},
        {"/* a /* b */ c */\n", ""},
        {"a /*/ still */ c\n", "a  c"},  // "/*/" opens and does not close
        {"a /* one\ntwo\nthree */ b\nc\n", "a  b|c"},
        {"a /* never closed\nb\n", ""},
        {"a ///\n// a comment line\nb\n", "a |b"},
        {"a /// x\n///\nb\n", "a b"},
        // strings and compound quotes hide comment marks
        {"\"a // b\"\n", "\"a // b\""},
        {"\"a /* b\n", "\"a /* b"},
        {"`\"a \"q\" // b\"' // c\n", "`\"a \"q\" // b\"' "},
        {"`\"`\"x\"' /* y\"' /* z */\n", "`\"`\"x\"' /* y\"' "},
        // tabs, control bytes, line ends
        {"abc\td\n", "abc     d"},
        {"ab/*c*/\td\n", "ab d"},  // comment text counts towards the column
        {"\tx\n", "        x"},
        {"a\x01" "b\xff" "c\n", "abc"},
        {"a\r\nb\rc\n", "a|b|c"},
        {"a\nlast", "a|last"},  // a last line without a line end is read
        {"a /* open\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(logical_lines(c.text, 0), c.lines) << c.text;
}

TEST(DoFileLines, SemicolonMode)
{
    const line_case cases[] = {
        {"a\nb;\n", "a b"},
        {"\n\nz;\n", "z"},
        {"x; y;\n", "x| y"},
        {"#delimit cr\n", "#delimit cr"},
        {"a;\n  #delimit cr\nb;\n", "a|  #delimit cr|b"},
        {"a\n//b;\n", "a //b"},  // the line end counts as a character: no comment
        {"a\n //b\nc;\n", "a  c"},
        {"// note\nz;\n", "z"},
        {"a /// b\nc;\n", "a c"},
        {"display \"a;b\";\n", "display \"a;b\""},
        {"`\"a;\"b\"';\n", "`\"a;\"b\"'"},
        {"a /* ; */ b;\n", "a  b"},
        {"a;\nb", "a"},  // no ";": the command is never ended
    };
    for (const auto& c : cases) EXPECT_EQ(logical_lines(c.text, 1), c.lines) << c.text;
}

TEST(DoFileLines, ALineAtTheLimitIsRefusedAndEndsTheFile)
{
    // Room for max_len - 1 bytes.
    EXPECT_EQ(logical_lines("abcdefg\nx\n", 0, 8), "abcdefg|x");
    EXPECT_EQ(logical_lines("abcdefgh\nx\n", 0, 8), "");
    EXPECT_EQ(logical_lines("abcde\tx\n", 0, 8), "");
}

// ---------------------------------------------------------------------------

class Console : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_EQ(input_console_init(nullptr), 0);
    }
    // Types the lines and reads one command as the interpreter does.
    std::string read_typed(std::initializer_list<const char*> typed, int pass_unknown = 0)
    {
        type(typed);
        clear_screen();
        input_read_command(cmd_line_max, 1, pass_unknown, 0);
        return screen();
    }
    std::string entry(int i)
    {
        char buf[64];
        return input_review_get(i, buf, sizeof buf) ? buf : "<none>";
    }
};

TEST_F(Console, ReviewRingKeepsTheNewestEntriesFirst)
{
    EXPECT_EQ(entry(0), " ");  // a fresh ring holds one blank entry
    EXPECT_EQ(entry(1), "<none>");
    input_review_add("a", 0);
    input_review_add("", 0);
    input_review_add("ccc", 0);
    EXPECT_EQ(entry(0), "ccc");
    EXPECT_EQ(entry(1), "");
    EXPECT_EQ(entry(2), "a");
    EXPECT_EQ(entry(3), " ");
    EXPECT_EQ(entry(4), "<none>");
    char small[3];
    EXPECT_EQ(input_review_get(0, small, sizeof small), 1);
    EXPECT_STREQ(small, "cc");
}

TEST_F(Console, ReviewRingWrapsAndNeverReturnsAnOverwrittenEntry)
{
    const int n = 2000;
    const int text_len = 99;  // 100 bytes with its NUL
    auto text_of = [&](int i) {
        std::string t = "entry " + std::to_string(i) + " ";
        t.resize(text_len, 'x');
        return t;
    };
    for (int i = 0; i < n; ++i) input_review_add(text_of(i).c_str(), 0);
    int found = 0;
    std::string buf(200, '\0');
    while (input_review_get(found, buf.data(), 200)) {
        ASSERT_EQ(std::string(buf.c_str()), text_of(n - 1 - found)) << found;
        ++found;
    }
    // Every entry that fits whole in the ring's L + 1 bytes (the marker
    // takes one) is found, and no more.
    int whole = cmd_line_max / (text_len + 1);
    EXPECT_GE(found, whole - 1);
    EXPECT_LE(found, whole);
    EXPECT_EQ(input_review_get(found + 1, buf.data(), 200), 0);
}

TEST_F(Console, TypedLinesAreEchoedAndRecorded)
{
    EXPECT_EQ(read_typed({"error 0"}), ". error 0\n");
    EXPECT_STREQ(cmd_line, "error 0");
    EXPECT_EQ(entry(0), "error 0");
    // A line sent silently: no echo, not recorded, and no new prompt after it.
    key_push_command("error 0  ", 1);
    clear_screen();
    input_read_command(cmd_line_max, 1, 0, 0);
    EXPECT_EQ(screen(), ". ");
    EXPECT_STREQ(cmd_line, "error 0");  // trailing blanks removed
    EXPECT_EQ(entry(0), "error 0");
    EXPECT_EQ(entry(1), " ");
    // No new prompt: the one shown before the silent command serves.
    EXPECT_EQ(read_typed({"x"}), ". x\n");
}

// What the interface hears while a typed line is read: idle at the prompt,
// then busy before the line's review entry and echo, whose output may let
// the interface's events run (a scripted wait then must not take the line
// as run).
std::vector<std::string>* heard = nullptr;

TEST_F(Console, TheInterfaceHearsTheEngineBusyBeforeTheEcho)
{
    std::vector<std::string> events;
    heard = &events;
    const gui_hooks_t saved = gui_hooks;
    gui_hooks.set_busy = [](int busy) { heard->push_back(busy ? "busy" : "idle"); };
    gui_hooks.review_push = [](const char* text, int) { heard->push_back(std::string("review ") + text); };
    EXPECT_EQ(read_typed({"error 0"}), ". error 0\n");
    gui_hooks = saved;
    heard = nullptr;
    EXPECT_EQ(events, (std::vector<std::string>{"idle", "busy", "review error 0"}));
}

// The interface while the engine waits at its prompt: each time the
// engine lets its events run, a bus request arrives, and it runs when the
// engine is free for one; at the prompt the interface writes its notes (a
// paste's, a dialog's, an error apart), several rounds of them. Its
// Results take each line and make the next write let the events run, so
// requests arrive between the lines of a note and its prompt.
struct prompt_interface {
    int rounds = 0, round = 0, depth = 0;
    int arrived = 0, ran = 0;
    std::string lines, partial;
    static int32_t results(void* user, const uint8_t* data, int op)
    {
        auto* self = static_cast<prompt_interface*>(user);
        if (op != 1 && op != 2) return 0;
        char buf[1024];
        const int n = out_record_plain_text(data, buf, sizeof buf);
        if (op == 1) {
            self->lines.append(buf, static_cast<size_t>(n)).append("\n");
            self->partial.clear();
        } else {
            self->partial.assign(buf, static_cast<size_t>(n));
        }
        out_write_counter = 1000;
        return 0;
    }
    void pump()
    {
        ++arrived;
        while (ran < arrived && exec_gui_free()) {
            const std::string text = "global bus_" + std::to_string(ran) + " " + std::to_string(ran);
            int32_t rc = 0;
            if (!exec_from_gui(text.c_str(), &rc, 1)) break;
            ++ran;
        }
        if (depth == 0 && key_pumping && !key_ring_nonempty()) {
            ++depth;
            if (round < rounds) write_notes(round++);
            else key_push_command("error 0", 0);
            --depth;
        }
    }
    static void write_notes(int r)
    {
        const input_note_scope notes;
        const std::string n = std::to_string(r);
        switch (r % 3) {
        case 0: out_text(("*(note " + n + ")\n").c_str()); break;
        case 1:
            out_text(("*(note " + n + ")\n").c_str());
            out_text(("(another " + n + ")\n").c_str());
            break;
        default: {
            const out_level_scope level(OUT_ERROR);
            input_note_apart(("error " + n + "\n").c_str());
        }
        }
    }
};
prompt_interface* iface = nullptr;

TEST_F(Console, NotesAndRequestsAtThePromptKeepEveryEchoAfterItsPrompt)
{
    prompt_interface here;
    here.rounds = 60;
    iface = &here;
    const gui_hooks_t saved = gui_hooks;
    const int64_t saved_polltime = polltime;
    gui_hooks.pump_events = [] { iface->pump(); };
    polltime = 0;
    key_input_closed = 0;
    out_stream_set_sink(capture_->stream(), &prompt_interface::results, &here);
    input_read_command(cmd_line_max, 1, 0, 0);
    out_stream_flush(capture_->stream());
    out_stream_set_sink(capture_->stream(), nullptr, nullptr);
    key_input_closed = 1;
    polltime = saved_polltime;
    gui_hooks = saved;
    iface = nullptr;
    EXPECT_STREQ(cmd_line, "error 0");
    EXPECT_EQ(here.round, here.rounds);
    // Every request ran once the engine was free, but the one that came
    // with the last line.
    EXPECT_GT(here.arrived, 3 * here.rounds);
    EXPECT_EQ(here.ran, here.arrived - 1);
    // Each echo after its prompt, on a line of its own; each note after the
    // prompt or, for the error, on a line of its own under it; no prompt
    // left bare otherwise.
    const std::string text = here.lines + here.partial;
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    int echoes = 0, notes = 0, errors = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // A prompt stands alone only above an error.
        if (l == ". " || l == ".")
            EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].rfind("error ", 0) == 0)
                << "a bare prompt at line " << i << " of\n" << text;
        if (l.find("global bus_") != std::string::npos) {
            EXPECT_EQ(l.rfind(". global bus_", 0), 0u) << "line " << i << " of\n" << text;
            ++echoes;
        } else if (l.find("*(note") != std::string::npos) {
            EXPECT_EQ(l.rfind(". *(note", 0), 0u) << "line " << i << " of\n" << text;
            ++notes;
        } else if (l.rfind("(another", 0) == 0) {
            EXPECT_EQ(lines[i - 1].rfind(". *(note", 0), 0u) << "line " << i << " of\n" << text;
        } else if (l.rfind("error ", 0) == 0) {
            EXPECT_EQ(lines[i - 1], ". ") << "line " << i << " of\n" << text;
            ++errors;
        }
    }
    EXPECT_EQ(echoes, here.ran);
    EXPECT_EQ(notes, 40);
    EXPECT_EQ(errors, 20);
    EXPECT_EQ(lines.back(), ". error 0");
}

TEST_F(Console, FunctionKeysTypeTheirGlobals)
{
    ASSERT_EQ(mac_set("F2", "error 0;"), 0);
    ASSERT_EQ(mac_set("F3", "error "), 0);
    key_push(16 | (120u << 8));  // F2: a final ";" is Enter
    input_read_command(cmd_line_max, 1, 0, 0);
    EXPECT_STREQ(cmd_line, "error 0");
    key_push(16 | (99u << 8));  // F3, then typed text
    key_push(16 | (118u << 8)); // F4: no global, types nothing
    key_push_command("198", 0);
    input_read_command(cmd_line_max, 1, 0, 0);
    EXPECT_STREQ(cmd_line, "error 198");
    char text[4];
    EXPECT_EQ(input_fkey_text(text, sizeof text, 352), 3);  // cut to the buffer
    EXPECT_STREQ(text, "err");
    mac_drop("F2");
    mac_drop("F3");
}

TEST_F(Console, HashDirectives)
{
    for (const char* t : {"c1", "c2", "c3", "c4", "c5", "c6"}) read_typed({t});
    EXPECT_EQ(read_typed({"#review 4 2", "next"}), ". #review 4 2\n4 c4\n3 c5\n. next\n");
    EXPECT_STREQ(cmd_line, "next");
    // A negative count gives 5; a second number above the first is ignored.
    EXPECT_EQ(read_typed({"#r -3 9", "n"}), ". #r -3 9\n5 c5\n4 c6\n3 #review 4 2\n2 next\n1 #r -3 9\n. n\n");
    // At most 100 entries back.
    for (int i = 0; i < 120; ++i) input_review_add(("e" + std::to_string(i)).c_str(), 0);
    EXPECT_EQ(read_typed({"#review 200 1", "n"}), ". #review 200 1\n100 e21\n. n\n");
    // Entries that do not exist are skipped until one is shown.
    ASSERT_EQ(input_console_init(nullptr), 0);
    EXPECT_EQ(read_typed({"#review", "n"}), ". #review\n2  \n1 #review\n. n\n");
    // #delimit belongs to do-files.
    EXPECT_EQ(read_typed({"#delimit ;", "n"}), ". #delimit ;\nUnknown #command\n. n\n");
    EXPECT_EQ(read_typed({"  #anything", "n"}, 1), ".   #anything\n");
    EXPECT_STREQ(cmd_line, "  #anything");
    EXPECT_EQ(read_typed({}), ". n\n");  // the line left queued
}

TEST_F(Console, EndOfInput)
{
    EXPECT_EQ(input_read_command(cmd_line_max, 1, 0, 0), 0);
    EXPECT_EQ(cmd_input_ended, 1);
    EXPECT_EQ(screen(), ". \n");
}

}  // namespace

TEST(SecretMask, OnlyThePasswordValueIsHidden)
{
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"set httpproxypw abc", "set httpproxypw ********"},
        {"quietly se httpproxypw \"a b\"", "quietly se httpproxypw ********"},
        {"set httpproxypw abc; display 1", "set httpproxypw ********; display 1"},
        {"set httpproxypw", "set httpproxypw"},
        {"set httpproxyuser bob", "set httpproxyuser bob"},
        {"display \"httpproxypw abc\"", "display \"httpproxypw abc\""},
        // the database password of an odbc line, however it is given
        {"odbc load, table(t) dsn(x) user(bob) password(s3cr(e)t)",
         "odbc load, table(t) dsn(x) user(bob) password(********)"},
        {"capture odbc exec(\"select 1\"), dsn(x) pa(abc)", "capture odbc exec(\"select 1\"), dsn(x) pa(********)"},
        {"odbc query, connectionstring(\"DSN=x;UID=bob;PWD=abc;\")",
         "odbc query, connectionstring(\"DSN=x;UID=bob;PWD=********;\")"},
        {"odbc query, connectionstring(\"DSN=x;PWD={a;b)c};UID=bob\")",
         "odbc query, connectionstring(\"DSN=x;PWD=********;UID=bob\")"},
        {"odbc _setauth bob abc", "odbc _setauth bob ********"},
        {"odbc _setauth a.b p@ss!w", "odbc _setauth a.b ********"},
        {"odbc _setauth \"an n\" \"my secret\"", "odbc _setauth \"an n\" ********"},
        {"odbc _setauth bob `\"x y\"' more", "odbc _setauth bob ******** more"},
        {"odbc _setauth bob", "odbc _setauth bob"},
        {"odbc exec(\"x\"), dsn(d) password(\"a)b\") user(u)", "odbc exec(\"x\"), dsn(d) password(********) user(u)"},
        {"odbc list, dsn(x) user(pat)", "odbc list, dsn(x) user(pat)"},
        {"display \"password(abc)\"", "display \"password(abc)\""},
    };
    for (const auto& c : cases) EXPECT_EQ(input_mask_secrets(c.line), c.shown) << c.line;
}
