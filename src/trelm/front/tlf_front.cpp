// The front end: forms of the trelm command, line reading and the
// preprocessor commands.
#include "trelm/front/tlf_front.h"
#include "trelm/vm/tlv_library.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/autoload.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/input.h"
#include "interp/exec/input_source.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/front/tlf_housekeep.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_calls.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_driver.h"
#include "trelm/hooks.h"

int32_t tl_form = 0;
int32_t tl_interactive = 0;

namespace {

constexpr int32_t front_ACT_READING = 1;
constexpr int32_t front_RC_COMPILE = 3000;

// What a nested trelm command or preprocessor command must give back.
struct front_state {
    int32_t activity = tl_activity;
    int32_t form = tl_form;
    tlc_line_source lines = tlc_lines;
    char prompt[sizeof cmd_prompt_text];
    front_state() { memcpy(prompt, cmd_prompt_text, sizeof prompt); }
    ~front_state() { restore(); }
    front_state(const front_state&) = delete;
    front_state& operator=(const front_state&) = delete;
    void restore() const
    {
        tl_activity = activity;
        tl_form = form;
        tlc_lines = lines;
        memcpy(cmd_prompt_text, prompt, sizeof prompt);
    }
};

bool front_in_program_body() { return util_input_source_level() == 4; }

void front_set_prompt(const char* p)
{
    if (!front_in_program_body()) str_lcopy(cmd_prompt_text, p, sizeof cmd_prompt_text);
}

// The front_continuation lines the lexer asks for, kept until the next one.
std::string front_continuation;

// The lexer's line source: user is the trelm command's context.
int front_read_continuation(void* user, const char** line)
{
    const cmd_ctx& ctx = *static_cast<const cmd_ctx*>(user);
    front_set_prompt("> ");
    // Macros in a block's lines are expanded as they are read, as in any
    // other command line; a failed expansion has printed its message and
    // leaves the line for the compiler to refuse.
    const int end = ctx.next_line(front_continuation, true);
    front_set_prompt(": ");
    if (end) return 1;
    *line = front_continuation.c_str();
    return 0;
}

bool front_blank(const char* s)
{
    while (*s == ' ' || *s == '\t') ++s;
    return *s == 0;
}

// Whether text begins with word followed by a front_blank or its end.
bool front_starts_word(const char* text, const char* word)
{
    const size_t n = strlen(word);
    return strncmp(text, word, n) == 0 && (text[n] == 0 || text[n] == ' ' || text[n] == '\t');
}

void front_closing_rule()
{
    out_level_scope lvl(OUT_TEXT);
    out_ovtx("{hline}\n");
}

// The code a statement front_abandoned by the lexer gives: the end of the input
// shows the standard message of 612, anything else has shown its own.
int32_t front_abandoned(int32_t rc)
{
    if (rc == 612) {
        out_newline();
        err_rc(612);
        return 612;
    }
    return front_RC_COMPILE;
}

struct front_preprocessor_word {
    const char* name;
    int min;
    const char* command;
};
constexpr front_preprocessor_word front_preprocessor_table[] = {
    {"clear", 5, "trelm_clear"},
    {"describe", 1, "trelm_describe"},
    {"drop", 4, "trelm_drop"},
    {"help", 4, "help"},
    {"matuse", 6, "trelm_matuse"},
    {"matsave", 7, "trelm_matsave"},
    {"matdescribe", 4, "trelm_matdescribe"},
    {"memory", 6, "trelm_memory"},
    {"mlib", 4, "trelm_mlib"},
    {"mosave", 6, "trelm_mosave"},
    {"which", 5, "trelm_which"},
    {"query", 1, "query"},
    {"rename", 3, "trelm_rename"},
    {"set", 3, "set"},
    {"orvel", 5, nullptr},
};

const front_preprocessor_word* front_preprocessor_find(const char* word)
{
    for (const auto& w : front_preprocessor_table)
        if (tok_abbrev_match(word, w.name, w.min)) return &w;
    return nullptr;
}

// Runs command with args as its line, at the outer statement level.
int32_t front_run_command(cmd_ctx& ctx, const char* command, const char* args)
{
    front_state saved;
    --tl_stmt_level;
    str_lcopy(cmd_prompt_text, ". ", sizeof cmd_prompt_text);
    const int32_t rc = ctx.run(command, args);
    ++tl_stmt_level;
    return rc;
}

}  // namespace

int32_t tl_preprocess(cmd_ctx& ctx, const char* text, int skip_first, int skip, int rule)
{
    break_flag = 0;
    break_parked = 0;
    const std::string line = text;
    tok_cursor cur;
    tok_init(&cur, line.c_str());
    if (skip_first) {
        const char* p = tok_skip_blanks(&cur);
        if (*p == '#') tok_skip_char(&cur, '#');
        else tok_next(&cur, tok_delims_std);
    }
    const std::string word = tok_next(&cur, tok_delims_std);
    if (word.empty()) return 0;
    const front_preprocessor_word* w = front_preprocessor_find(word.c_str());
    if (!w) {
        out_level_scope lvl(OUT_ERROR);
        out_text("unrecognized trelm preprocessor command\n");
        return 199;
    }
    std::string rest = tok_skip_blanks(&cur);
    std::string command = w->command ? w->command : "";
    if (!w->command) {
        tok_cursor c2;
        tok_init(&c2, rest.c_str());
        command = tok_next(&c2, tok_delims_std);
        if (command.empty()) return 0;
        rest = tok_skip_blanks(&c2);
    } else if (command == "query") {
        if (!rest.empty()) return err_rc(198);
        rest = "trelm";
    } else if (command == "set") {
        if (!front_starts_word(rest.c_str(), "trelm") && rest.compare(0, 5, "trelm") != 0) return err_rc(198);
    }
    const int32_t rc = front_run_command(ctx, command.c_str(), rest.c_str());
    if (rc == 0) return 0;
    if (skip) tl_skip_block(ctx);
    if (rule) front_closing_rule();
    return rc;
}

int32_t tl_run_line(cmd_ctx& ctx, const char* text, int skip, int rule)
{
    std::string line = text;
    const char* p = line.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (front_starts_word(p, "help")) return tl_preprocess(ctx, p, 0, skip, rule);
    if (front_starts_word(p, "trelm") || *p == '#') return tl_preprocess(ctx, p, 1, skip, rule);

    int32_t rc = 0;
    for (;;) {
        tl_generation_next();
        tl_activity = front_ACT_READING;
        tlc_reset(line.c_str());
        std::string rest;
        if (tlc_compile() != 0) {
            rc = front_RC_COMPILE;
        } else {
            out_flush();
            const char* r = tlc_lex.code == TLC_EOL || !tlc_lex.start ? "" : tlc_lex.start;
            while (*r == ' ' || *r == '\t') ++r;
            rest = r;
            rc = tl_exec_statement();
            tl_cache_trim();
        }
        if (rc != 0) {
            if (skip) tl_skip_block(ctx);
            if (rule) front_closing_rule();
            if (break_flag) rc = 1;
        }
        out_flush();
        tl_activity = front_ACT_READING;
        if (rc != 0 || rest.empty()) break;
        line = rest;
    }
    return rc;
}

int tl_read_stmt_line(cmd_ctx& ctx, int newline_first, std::string* line)
{
    front_set_prompt(": ");
    // Only where the lines are echoed: not in program bodies, not while an
    // ado-file loads.
    if (newline_first && !front_in_program_body() && autoload_depth == 0) {
        out_level_scope lvl(OUT_COMMAND);
        out_newline();
    }
    if (ctx.next_line(*line, true)) return 2;
    tok_cursor cur;
    tok_init(&cur, line->c_str());
    return strcmp(tok_next(&cur, tok_delims_std), "end") == 0 ? 1 : 0;
}

void tl_skip_block(cmd_ctx& ctx)
{
    const int level = util_input_source_level();
    if (level != 3 && level != 4) return;
    const uint8_t saved_threshold = out_threshold;
    if (level == 3) out_threshold = 5;
    long count = 0;
    front_set_prompt(": ");
    std::string line;
    for (;;) {
        if (ctx.next_line(line, false)) break;
        tok_cursor cur;
        tok_init(&cur, line.c_str());
        if (strcmp(tok_next(&cur, tok_delims_std), "end") == 0) break;
        ++count;
    }
    out_threshold = saved_threshold;
    if (level == 3) {
        out_level_scope lvl(OUT_ERROR);
        out_textf("(%ld line%s skipped)\n", count, count == 1 ? "" : "s");
    }
}

int32_t tl_front_oneline(cmd_ctx& ctx, const char* text, bool colon)
{
    const front_state saved;
    tl_form = colon ? 3 : 1;
    if (!ctx.executing) return 0;
    tlc_lines.allow_continuation = !colon;
    tlc_lines.interactive = false;
    tlc_lines.read_line = front_read_continuation;
    tlc_lines.user = &ctx;
    if (!colon) {
        // A first word of the preprocessor table runs that command when a
        // name, ",", "()" or nothing follows it; "trelm d = 3" stays an
        // assignment.
        tok_cursor cur;
        tok_init(&cur, text);
        const std::string word = tok_next(&cur, tok_delims_std);
        if (!word.empty() && front_preprocessor_find(word.c_str())) {
            const char* after = tok_skip_blanks(&cur);
            const auto c = static_cast<unsigned char>(*after);
            if (!c || c == ',' || strncmp(after, "()", 2) == 0 || isalpha(c) || c == '_')
                return tl_preprocess(ctx, text, 0, 0, 0);
        }
    }
    try {
        return tl_run_line(ctx, text, 0, 0);
    } catch (const tlc_statement_failure& f) {
        const int32_t rc = front_abandoned(f.rc);
        if (colon) {
            out_level_scope lvl(OUT_ERROR);
            out_text("<istmt> incomplete\n");
        }
        return rc;
    }
}

int32_t tl_front_block(cmd_ctx& ctx, bool colon)
{
    const front_state saved;
    tl_form = colon ? 4 : 2;
    if (!ctx.executing) {
        tl_skip_block(ctx);
        return 0;
    }
    // Lines typed at the keyboard: the interactive mode is open until the
    // block ends, however it ends.
    struct interactive_count {
        bool on;
        explicit interactive_count(bool typed) : on(typed) { tl_interactive += on; }
        ~interactive_count() { tl_interactive -= on; }
    } const interactive(util_input_source_level() == 1);
    const bool banner = !front_in_program_body() && out_threshold < 3;
    if (banner) {
        out_level_scope lvl(OUT_TEXT);
        out_ovtx("{hline 49} trelm (type {cmd:end} to exit) {hline}\n");
    }
    tlc_lines.allow_continuation = true;
    tlc_lines.interactive = true;
    tlc_lines.read_line = front_read_continuation;
    tlc_lines.user = &ctx;
    bool ran = false;
    try {
        for (;;) {
            tl_activity = front_ACT_READING;
            int r = 0;
            std::string line;
            do {
                r = tl_read_stmt_line(ctx, ran, &line);
                ran = false;
                if (r) break;
            } while (front_blank(line.c_str()));
            if (r == 1) {
                if (banner) front_closing_rule();
                return 0;
            }
            if (r == 2) {
                if (banner) front_closing_rule();
                out_level_scope lvl(OUT_ERROR);
                out_text("unexpected end of file (end statement missing)\n");
                return 612;
            }
            const int32_t rc = tl_run_line(ctx, line.c_str(), colon, colon && banner);
            ran = true;
            if (colon) {
                if (rc) return rc;
                continue;
            }
            if (rc == 1) err_break_note();
            if (rc) {
                out_level_scope lvl(OUT_INFORM);
                out_ovtxf("{search r(%d):r(%d);}\n", rc, rc);
            }
        }
    } catch (const tlc_statement_failure& f) {
        const int32_t rc = front_abandoned(f.rc);
        if (colon) tl_skip_block(ctx);
        if (banner) front_closing_rule();
        return rc;
    }
}

int tl_startup()
{
    if (int rc = tlc_builtins_init()) return rc;
    if (trelm_hooks.pdf_init) trelm_hooks.pdf_init();
    return 0;
}

void tl_shutdown()
{
    tl_stack_init(0);
    tlc_builtins_free();
}

void tl_session_reset()
{
    tlc_builtins_init();
    tl_stack_init(1);
    tl_clear_all();
    tl_views_forget_copies();
    if (trelm_hooks.pdf_init) trelm_hooks.pdf_init();
    // What clear keeps goes too: the functions compiled for an ado-file's
    // programs and every value left.
    for (tl_function* f = tl_fn_next(nullptr); f;) {
        tl_function* next = tl_fn_next(f);
        tl_fn_destroy(f);
        f = next;
    }
    for (tl_matrix* v = tl_value_next(nullptr); v;) {
        tl_matrix* next = tl_value_next(v);
        tl_free_value(v);
        v = next;
    }
}
