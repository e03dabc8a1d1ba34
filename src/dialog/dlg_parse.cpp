// The reader of dialog definition files: NAME.dlg and the .idlg files it
// includes, statement by statement, into a dlg_rsrc.
#include "dialog/dlg_parse_opts.h"
#include "dialog/dlg_rsrc.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/input.h"
#include "interp/syntax/names.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"

namespace {

// Value tokens of DEFINE keep "@", "-" and "+" inside the token.
constexpr char define_delims[] = " \\\"'`~:;,<>/?!|#$%^&*()=[]{}";

// The reader's place in the file, kept in r.state. A header state is followed directly by its body
// state, because statement() enters a body with ++r.state: after "LIST name" the state is ST_LIST,
// and BEGIN makes it ST_LIST_BODY. A value inserted between the two would break that step.
enum : int32_t {
    ST_START = 1,
    ST_TOP,
    ST_SCRIPT,
    ST_SCRIPT_BODY,
    ST_LIST,
    ST_LIST_BODY,
    ST_PROGRAM,
    ST_PROGRAM_BODY,
    ST_DIALOG,
    ST_DIALOG_BODY,
};

void debug_msg(const std::string& text)
{
    if (set_debug) out_error((text + "\n").c_str());
}

struct open_file {
    exec_file_reader* reader = nullptr;
    uint8_t at_end = 0;
};

// Lives for one dlg_parse call. Files form a stack, so an included file is read to its end before
// its includer goes on, while defs and r.state belong to the whole load: a DEFINE made in an
// included file still holds after it. Blocks move into r at their END.
struct parser {
    dlg_rsrc& r;
    std::vector<open_file> files;
    std::unordered_map<std::string, std::string> defs;
    std::vector<char> line;
    bool too_long = false;  // reading stopped at a line longer than line
    std::unique_ptr<tok_cursor> cur = std::make_unique<tok_cursor>();
    dlg_block_def block;    // the SCRIPT, LIST or PROGRAM being read
    dlg_dialog_def dialog;  // the DIALOG being read

    explicit parser(dlg_rsrc& rec) : r(rec) {}
    ~parser()
    {
        // Files still on the stack here were cut short by an error or an overlong line;
        // next_line() pops the ones it has closed, so no reader is closed twice.
        for (auto& f : files) exec_file_reader_close(f.reader);
    }

    int32_t open(const char* name, const char* ext)
    {
        char path[PATH_MAX_ORVEL];
        if (!path_find_ado(name, ext, 1, path)) return 601;
        int32_t rc = 0;
        exec_file_reader* f = exec_file_reader_open(path, &rc);
        if (!f) return rc ? rc : 601;
        files.push_back({f, 0});
        return 0;
    }

    // The next logical line into line; false when every file is read.
    bool next_line()
    {
        while (!files.empty()) {
            open_file& f = files.back();
            input_read_dofile_line(line.data(), f.reader, static_cast<int>(line.size()), 0, &f.at_end);
            if (!f.at_end) return true;
            if (f.at_end == 2) {
                // A line longer than the buffer fails the load, not ends it.
                too_long = true;
                return false;
            }
            // The end of an included file uncovers its includer, and the loop reads on there. The
            // close comes before the pop because f refers into the vector.
            exec_file_reader_close(f.reader);
            files.pop_back();
        }
        return false;
    }

    const char* word(const char* set = tok_delims_std) { return tok_next(cur.get(), set); }
    // 101 when the line goes on.
    int32_t at_end()
    {
        const char* t = word();
        return t && *t ? 101 : 0;
    }
    // A name token checked as a name; 198 without a message when bad.
    int32_t name(std::string* out, int report = 0)
    {
        const char* t = word();
        if (!t || !*t || syn_check_name(t, report)) return 198;
        *out = t;
        return 0;
    }

    int32_t statement();
    int32_t version();
    int32_t position_values(dlg_pos* p);
    int32_t define();
    int32_t include();
    int32_t button(int which);
    int32_t dialog_start();
    int32_t block_start(int32_t next_state, size_t count, size_t limit);
    int32_t body_line(const char* text);
};

// "9" 900, "9.1" 910, "14.2" 1420; -1 for any other shape.
int32_t version_number(const char* t)
{
    // "14.2" gives 14, then 1400, then 1420, as the first decimal counts tens; "9.15" gives 915,
    // and "9." passes as 900.
    int digits = 0, value = 0;
    const char* p = t;
    // A third digit already makes it no version: stop before the value
    // can grow past an int.
    while (*p >= '0' && *p <= '9') {
        if (++digits > 2) return -1;
        value = value * 10 + (*p++ - '0');
    }
    if (digits < 1) return -1;
    value *= 100;
    if (*p == '.') {
        ++p;
        int f = 0;
        if (*p >= '0' && *p <= '9') value += 10 * (*p++ - '0'), ++f;
        if (*p >= '0' && *p <= '9') value += *p++ - '0', ++f;
    }
    return *p ? -1 : value;
}

int32_t parser::version()
{
    const char* t = word(tok_delims_value);
    if (!t || !*t) {
        debug_msg("VERSION statement missing version number");
        return 198;
    }
    const int32_t v = version_number(t);
    if (v < 100 || v > 1420) {
        debug_msg(std::string("VERSION ") + t + " not supported");
        return 9;
    }
    // Words after the number restrict the platforms. With none the file loads; with some, UNIX has
    // to be among them: "MACINTOSH UNIX" passes, while "WINDOWS" alone gives a message box and
    // 198.
    bool guarded = false, ours = false;
    for (const char* g = word(); g && *g; g = word()) {
        if (!strcmp(g, "UNIX")) ours = true;
        else if (strcmp(g, "MACINTOSH") && strcmp(g, "WINDOWS")) {
            std::string text = dlg_resource_text("PDIALOG_MSGBOX_INVALID_OS_FMT");
            const size_t at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, g);
            gui_msgbox(3, text.c_str(), nullptr);
            return 198;
        }
        guarded = true;
    }
    if (guarded && !ours) {
        gui_msgbox(3, dlg_resource_text("PDIALOG_MSGBOX_DIALOG_NOT_FOR_OS").c_str(), nullptr);
        return 198;
    }
    r.version = v;
    r.state = ST_TOP;
    return 0;
}

// One integer token, whole; false when it is not one.
bool parse_int(const char* t, int64_t* out)
{
    if (!*t) return false;
    // strtoll reports overflow through errno and does not reset it, so it is cleared first. A
    // value such as 3000000000 converts but fails the 32-bit range, and "12a" fails on the
    // character left at end.
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(t, &end, 10);
    if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
    *out = v;
    return true;
}

// Reads x, y, width and height in that order. Each may be a DEFINE name, "." for the default, "@"
// for the previous position's value, a signed offset from that value, or a plain unsigned number.
// With a previous y of 20, "+25" gives 45.
int32_t parser::position_values(dlg_pos* p)
{
    int32_t* slots[] = {&p->x, &p->y, &p->w, &p->h};
    const int32_t last[] = {dlg_last_pos.x, dlg_last_pos.y, dlg_last_pos.w, dlg_last_pos.h};
    for (int i = 0; i < 4; ++i) {
        std::string t = word(tok_delims_value);
        auto d = defs.find(t);
        if (d != defs.end()) t = d->second;
        int64_t v = 0;
        if (t == ".") v = DLG_POS_DEFAULT;
        else if (t == "@") v = last[i];
        else if (t[0] == '+' || t[0] == '-') {
            // Only the plus is skipped; a minus goes to parse_int as part of the number. Without
            // the extra test "+-5" would be taken as -5.
            if (!parse_int(t.c_str() + (t[0] == '+'), &v) || (t[0] == '+' && t[1] == '-')) return 198;
            // The sum is formed in 64 bits, so it cannot overflow before the range check.
            v += last[i];
            if (v < INT32_MIN || v > INT32_MAX) return 198;
        } else if (!parse_int(t.c_str(), &v) || !(t[0] >= '0' && t[0] <= '9')) return 198;
        *slots[i] = static_cast<int32_t>(v);
    }
    // Set only once all four values are good. POSITION comes through here too, so controls can be
    // placed relative to it.
    dlg_last_pos = *p;
    return 0;
}

// The value is settled when DEFINE is read: "@x" stores the current number and a known name stores
// that name's text, so later changes to either do not reach it. A signed value stays text: after
// "DEFINE gap +20" a use of gap adds 20 to the previous value of the slot it stands in.
int32_t parser::define()
{
    std::string n;
    if (name(&n)) return 198;
    std::string v = word(define_delims);
    // Accepts "@xs" up to "@xsize". The minimum of 3 keeps out a bare "@", which has to stay as
    // text for position_values().
    auto abbrev = [&](const char* full, size_t min) { return v.size() >= min && !strncmp(v.c_str(), full, v.size()) && v.size() <= strlen(full); };
    if (v == "@x") v = std::to_string(dlg_last_pos.x);
    else if (v == "@y") v = std::to_string(dlg_last_pos.y);
    else if (v == "@cx" || abbrev("@xsize", 3)) v = std::to_string(dlg_last_pos.w);
    else if (v == "@cy" || abbrev("@ysize", 3)) v = std::to_string(dlg_last_pos.h);
    else if (auto d = defs.find(v); d != defs.end()) v = d->second;
    if (at_end()) return 101;
    defs[n] = v;
    return 0;
}

int32_t parser::include()
{
    std::string n;
    if (name(&n, 1)) return 198;
    if (at_end()) return 101;
    // Counts the files open at once, not all those included, so it bounds nesting and stops a file
    // that includes itself.
    if (files.size() >= DLG_MAX_FILES) return err_rc(1000);
    return open(n.c_str(), "idlg");
}

int32_t parser::button(int which)
{
    dlg_button_def& b = r.buttons[which];
    if (b.defined) return 110;
    std::string n;
    if (name(&n)) return 198;
    dlg_button_texts t;
    if (int32_t rc = dlg_parse_button_options(cur.get(), which == DLG_BTN_HELP, &t)) return rc;
    b.name = n;
    b.defined = true;
    switch (which) {
    case DLG_BTN_OK:
        b.label = t.has_label ? t.label : "OK";
        b.uaction = t.has_uaction ? t.uaction : "command";
        b.target = t.has_target ? t.target : "orvel";
        break;
    case DLG_BTN_SUBMIT:
        b.label = t.has_label ? t.label : dlg_resource_text("BTN_SUBMIT");
        b.uaction = t.has_uaction ? t.uaction : "command";
        b.target = t.has_target ? t.target : "orvel";
        break;
    case DLG_BTN_CANCEL:
        b.label = t.has_label ? t.label : "Cancel";
        b.uaction = t.uaction;
        b.target = t.target;
        break;
    case DLG_BTN_RESET:
        b.label = t.has_label ? t.label : "RESET";
        b.uaction = t.has_uaction ? t.uaction : "_dlg_reset";
        b.target = t.target;
        break;
    case DLG_BTN_HELP: {
        b.label = t.has_label ? t.label : "HELP";
        // The result ends in "|_new" behind a "##" part, which is added when absent: "help
        // regress" becomes "help regress##|_new", and "help regress##options" becomes "help
        // regress##options|_new". Trailing spaces are cut first so that none lands before the
        // suffix.
        std::string view = t.has_view ? t.view : "help contents";
        while (!view.empty() && view.back() == ' ') view.pop_back();
        view += view.find("##") != std::string::npos ? "|_new" : "##|_new";
        b.uaction = view;
        b.target.clear();
        break;
    }
    default:
        b.label = t.has_label ? t.label : "COPY";
        b.uaction = t.has_uaction ? t.uaction : "command";
        b.target = t.has_target ? t.target : "clipboard";
        break;
    }
    return 0;
}

int32_t parser::dialog_start()
{
    if (r.dialogs.size() >= DLG_MAX_DIALOGS) return 1001;
    // The last END moved the contents out of dialog, so it is reset before it is filled again.
    dialog = {};
    if (name(&dialog.name)) return 198;
    if (int32_t rc = dlg_parse_dialog_options(cur.get(), &dialog)) return rc;
    r.state = ST_DIALOG;
    return 0;
}

// One block serves all three kinds, as only one can be open; r.state alone records which kind it
// is. count is the number already stored, so the block that reaches the limit is accepted and the
// next gives 1001.
int32_t parser::block_start(int32_t next_state, size_t count, size_t limit)
{
    if (count >= limit) return 1001;
    block = {};
    if (name(&block.name)) return 198;
    if (at_end()) return 101;
    r.state = next_state;
    return 0;
}

std::string trimmed(const char* text)
{
    const char* b = text;
    while (*b == ' ' || *b == '\t') ++b;
    const char* e = b + strlen(b);
    while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
    return std::string(b, e);
}

// A list item without its enclosing double or compound quotes.
std::string unquoted_item(std::string s)
{
    // The size tests keep one mark from serving as both ends: a lone double quote stays as it is.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    if (s.size() >= 4 && s.compare(0, 2, "`\"") == 0 && s.compare(s.size() - 2, 2, "\"'") == 0)
        return s.substr(2, s.size() - 4);
    return s;
}

// Handles one line between BEGIN and END. The order of the tests decides what is content: END
// closes any kind of block, whereas INCLUDE is tested after SCRIPT and LIST lines, so there it is
// stored as text, and in PROGRAM and DIALOG it opens a file.
int32_t parser::body_line(const char* text)
{
    const std::string w = word();
    if (w == "END") {
        if (r.state == ST_SCRIPT_BODY) r.scripts.push_back(std::move(block));
        else if (r.state == ST_LIST_BODY) r.lists.push_back(std::move(block));
        else if (r.state == ST_PROGRAM_BODY) r.programs.push_back(std::move(block));
        else r.dialogs.push_back(std::move(dialog));
        r.state = ST_TOP;
        return 0;
    }
    if (r.state == ST_SCRIPT_BODY) {
        if (block.lines.size() >= DLG_MAX_SCRIPT_LINES) return 1001;
        std::string s = trimmed(text);
        if (s.size() > DLG_SCRIPT_LINE_MAX) return 1004;
        block.lines.push_back(std::move(s));
        return 0;
    }
    if (r.state == ST_LIST_BODY) {
        if (block.lines.size() >= DLG_MAX_LIST_ITEMS) return 1001;
        // Quotes come off before the argument is resolved, and the length limit applies to the
        // resolved text, not to what the file spells.
        std::string s = dlg_resolve_text_arg(unquoted_item(trimmed(text)));
        if (s.size() > DLG_LIST_ITEM_MAX) return 1004;
        block.lines.push_back(std::move(s));
        return 0;
    }
    if (w == "INCLUDE") return include();
    if (r.state == ST_PROGRAM_BODY) {
        if (block.lines.size() >= DLG_MAX_PROGRAM_LINES) return 1001;
        std::string s = trimmed(text);
        if (s.size() > DLG_PROGRAM_LINE_MAX) return 1004;
        block.lines.push_back(std::move(s));
        return 0;
    }
    if (w == "DEFINE") return define();
    if (dialog.controls.size() >= DLG_MAX_CONTROLS) return 1001;
    dlg_control_def c;
    // Keyword, name, position and options come off one cursor, so these calls have to keep the
    // order of the statement.
    const int32_t type = dlg_control_type(w.c_str(), &c.hyperlink);
    if (!type) return 198;
    c.type = type;
    if (name(&c.name)) return 198;
    if (int32_t rc = position_values(&c.pos)) return rc;
    if (int32_t rc = dlg_parse_control_options(cur.get(), w.c_str(), &c)) return rc;
    dialog.controls.push_back(std::move(c));
    return 0;
}

int32_t parser::statement()
{
    const char* text = line.data();
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    // Blank lines and lines starting with "*" are dropped in every state, so they never become
    // script, program or list lines.
    if (!*p || *p == '*') return 0;
    tok_init(cur.get(), text);
    if (r.state == ST_SCRIPT_BODY || r.state == ST_LIST_BODY || r.state == ST_PROGRAM_BODY ||
        r.state == ST_DIALOG_BODY)
        return body_line(text);
    const std::string w = word();
    switch (r.state) {
    case ST_START:
        if (w != "VERSION") {
            debug_msg("VERSION must be set at top of dialog file");
            return 198;
        }
        return version();
    case ST_SCRIPT:
    case ST_LIST:
    case ST_PROGRAM:
    case ST_DIALOG:
        if (w != "BEGIN") return 198;
        if (at_end()) return 101;
        ++r.state;
        return 0;
    default: break;
    }
    if (w == "POSITION") {
        if (r.position_defined) {
            debug_msg("POSITION already defined");
            return 110;
        }
        if (int32_t rc = position_values(&r.position)) return rc;
        r.position_defined = true;
        return 0;
    }
    if (w == "DEFINE") return define();
    if (w == "SYNCHRONOUS_ONLY") return r.synchronous_only = true, 0;
    if (w == "MODAL") return r.modal = true, 0;
    if (w == "INCLUDE") return include();
    // The place in this table is the index into r.buttons and has to match the DLG_BTN_ constants
    // that button() switches on.
    static const char* const buttons[DLG_NBUTTONS] = {"OK", "CANCEL", "SUBMIT", "RESET", "HELP", "COPY"};
    for (int i = 0; i < DLG_NBUTTONS; ++i)
        if (w == buttons[i]) return button(i);
    if (w == "DIALOG") return dialog_start();
    if (w == "SCRIPT") return block_start(ST_SCRIPT, r.scripts.size(), DLG_MAX_SCRIPTS);
    if (w == "LIST") return block_start(ST_LIST, r.lists.size(), DLG_MAX_LISTS);
    if (w == "PROGRAM") return block_start(ST_PROGRAM, r.programs.size(), DLG_MAX_PROGRAMS);
    return 198;
}

}  // namespace

int32_t dlg_parse(dlg_rsrc& r)
{
    dlg_rsrc_clear_parse(r);
    int32_t rc = 0;
    {
        // The scope closes every file before dlg_rsrc_free() below works on r, to which the parser
        // holds a reference.
        parser p(r);
        p.line.assign(static_cast<size_t>(cmd_line_max > 0 ? cmd_line_max : 5000) + 1, '\0');
        rc = p.open(r.rsrc_name.c_str(), "dlg");
        r.state = ST_START;
        while (!rc && p.next_line()) {
            if (set_debug) out_textf("- %s\n", p.line.data());
            rc = p.statement();
        }
        // next_line() returns false both at the end and on an overlong line; without this test a
        // file cut off there would pass as complete.
        if (!rc && p.too_long) rc = 1004;
        if (!rc && !r.position_defined) rc = err_required("position information");
    }
    // Statements write into r as they are read, so a failure can leave it half filled; it is
    // released here and the caller gets the code.
    if (rc) dlg_rsrc_free(r);
    return rc;
}
