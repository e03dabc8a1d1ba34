/*
 * Prints engine state, exercises cell access and tests for estimation results, as three separate
 * commands. cmd_debug reads one topic word and runs the matching section, or nearly all of them
 * for the word all; the sections share one ruled header. cmd_datatimer checks its options first,
 * then repeats a read or a write of one variable's cells, and prints no times of its own. Both
 * return break_flag after finishing their work, so a Break surfaces as a nonzero return code.
 */
#include "data/cmd/diag_cmds.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/memory.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/class/class_path.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

// ---- debug -----------------------------------------------------------------------------

namespace {

void uc_debug_header(const char* name)
{
    out_level = OUT_RESULT;
    out_newline();
    const int n = static_cast<int>(strlen(name));
    // The rule, a blank and the name fill 78 columns: Basics has 6 letters and gets 71 dashes. A
    // long name still gets at least 8.
    out_repeat('-', 78 - n - 1 > 8 ? 78 - n - 1 : 8);
    out_textf(" %s\n", name);
}

void uc_row(const char* what, long long value) { out_textf("%20s = %lld\n", what, value); }
void uc_row2(const char* what, long long value) { out_textf("%20s = %lld %lld\n", what, value, value); }

void uc_debug_basics()
{
    uc_debug_header("Basics");
    uc_row("version", 1420);
    uc_row("lastest", est_last_class());
    uc_row("sysclock", cmd_counter);
    uc_row("break", break_flag ? 1 : 0);
}

void uc_debug_sizes()
{
    uc_debug_header("Sizes");
    uc_row("BYTEORDER", 2);
    uc_row("sizeof(char)", sizeof(char));
    uc_row2("sizeof(short int)", sizeof(short));
    uc_row2("sizeof(int)", sizeof(int));
    uc_row2("sizeof(long)", sizeof(long));
    uc_row2("sizeof(float)", sizeof(float));
    uc_row2("sizeof(double)", sizeof(double));
    uc_row2("sizeof(char *)", sizeof(char*));
    out_newline();
    uc_row("sizeof(boolean)", sizeof(bool));
    uc_row("sizeof(UByte)", sizeof(uint8_t));
    uc_row("sizeof(SByte)", sizeof(int8_t));
    uc_row("sizeof(Int2)", sizeof(int16_t));
    uc_row("sizeof(UInt2)", sizeof(uint16_t));
    uc_row("sizeof(Int4)", sizeof(int32_t));
    uc_row("sizeof(UInt4)", sizeof(uint32_t));
    uc_row("sizeof(Int)", sizeof(int32_t));
    uc_row("sizeof(Pint)", sizeof(intptr_t));
    uc_row("sizeof(UPint)", sizeof(uintptr_t));
    uc_row("sizeof(Float)", sizeof(float));
    uc_row("sizeof(Double)", sizeof(double));
    uc_row("sizeof(Filepos)", sizeof(int64_t));
}

void uc_debug_memory()
{
    uc_debug_header("Memory");
    out_textf("maxmaxvar=%u\n", ds_maxvar);
    out_textf("conslen=%d macrolen=%d\n", cmd_line_max, cmd_line_max);
    mem_tracks_report();
    out_newline();
    out_textf("nvar %u nobs %u\n", ds_K, ds_N);
    out_textf("matsize=%d\n", set_matsize);
}

int32_t uc_debug_map()
{
    uc_debug_header("Map");
    char name[OBJ_NAME_MAX + 1];
    int32_t kind = 0;
    // The walk starts from null and ends when obj_next returns null; name and kind are passed in
    // again for each object. Break is tested after each line, and its code goes back to cmd_debug,
    // which then skips the remaining topics.
    for (void* p = obj_next(nullptr, name, -1, &kind); p; p = obj_next(p, name, -1, &kind)) {
        out_textf("%6d  %-32s %lld\n", kind, name, static_cast<long long>(obj_size(p)));
        if (break_flag) return break_flag;
    }
    return 0;
}

void uc_debug_retvals()
{
    uc_debug_header("Retvals");
    for (int i = 1; i < RES_LEGACY_SLOTS; ++i) {
        char text[40];
        snprintf(text, sizeof text, "_result(%d)", i);
        // Slots holding 8.9e307 or more are left out, and so is a NaN, for which the comparison is
        // false. Slot 0 is never listed.
        if (res_legacy_slots[i] < 8.9e307) out_textf("%20s = %.15g\n", text, res_legacy_slots[i]);
    }
}

}  // namespace

int32_t cmd_debug(cmd_ctx& ctx)
{
    const std::string topic = tok_next(&ctx.cur, tok_delims_std);
    if (topic.empty()) {
        out_level = OUT_TEXT;
        out_ovtx("{p}");
        out_ovtx("all basics sizes term memory map");
        out_ovtx(" trelm");
        out_ovtx(" obstest os retvals{break}");
        out_ovtx("only shown if specified:  class");
        out_ovtx("{p_end}\n");
        return 0;
    }
    const bool all = topic == "all";
    if (all || topic == "basics") uc_debug_basics();
    if (all || topic == "sizes") uc_debug_sizes();
    if (all || topic == "term") uc_debug_header("Term");
    if (all || topic == "memory") uc_debug_memory();
    if (all || topic == "map") {
        if (int32_t rc = uc_debug_map()) return rc;
    }
    if (all || topic == "obstest") uc_debug_header("Obstest");
    if (all || topic == "os") {
        uc_debug_header("OS");
        // A local's address stands in for the stack pointer; it lies in this call's frame.
        int local = 0;
        out_textf("Stack pointer = %p\n", static_cast<void*>(&local));
    }
    if (all || topic == "retvals") uc_debug_retvals();
    if (all || topic == "trelm") uc_debug_header("Trelm");
    // Reached only by naming it, since all is not tested here. The words after it may come in any
    // order, and commas between them are skipped.
    if (topic == "class") {
        bool top = false, summary = false;
        int type = 0;
        for (;;) {
            const char* w = tok_next(&ctx.cur, tok_delims_std);
            if (!*w) break;
            if (strcmp(w, ",") == 0) continue;
            if (tok_abbrev_match(w, "top", 3)) {
                top = true;
            } else if (tok_abbrev_match(w, "summary", 3)) {
                summary = true;
            } else if (tok_abbrev_match(w, "type", 4)) {
                char* end = nullptr;
                if (strcmp(tok_next(&ctx.cur, tok_delims_std), "(") != 0) return err_rc(198);
                const std::string n = tok_next(&ctx.cur, tok_delims_std);
                // type(12) is read as four words: the name, the opening bracket, 12 and the
                // closing bracket. strtol must use up the whole number word, so 12x stops at x and
                // gives 198.
                const long v = strtol(n.c_str(), &end, 10);
                if (n.empty() || *end || strcmp(tok_next(&ctx.cur, tok_delims_std), ")") != 0) return err_rc(198);
                type = static_cast<int>(v);
            } else {
                return err_not_allowed(w);
            }
        }
        uc_debug_header("Class");
        if (int32_t rc = cls_dump(top, summary, type)) return rc;
    }
    return break_flag;
}

// ---- datatimer -------------------------------------------------------------------------

namespace {

// Hands the caller's code straight back, so a syntax error shows the usage and still returns its
// own code.
int32_t uc_datatimer_usage(int32_t rc)
{
    out_level = OUT_TEXT;
    out_text("datatimer varname =<exp>, store rep(#) [loop]\n");
    out_text("datatimer varname, rep(#) [loop]\n");
    out_text("datatimer varname, rep(#) null\n");
    out_newline();
    out_text("remember, rep() is multiplied by 1,000,000\n");
    out_text("          unless -loop- is specified.\n");
    out_text("          loop:  loop over (optional) -in-\n");
    out_text("          else nobs1 is used (can specify -in-)\n");
    return rc;
}

int32_t uc_datatimer_message(const char* text)
{
    out_level = OUT_ERROR;
    out_text(text);
    out_newline();
    return 198;
}

// Reads a cell in a way the compiler cannot drop.
volatile double uc_datatimer_sink;

}  // namespace

// Exactly one variable and a rep() value are needed. With store the cells really are overwritten
// by the value of the expression; without it they are at most read.
int32_t cmd_datatimer(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .cond = SYN_REFUSED,
        .varlist = SYN_REQUIRED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return uc_datatimer_usage(rc);
    double rep = 0;
    const int has_rep = syn_opt_reals(b, "rep", 3, &rep, 1, 0);
    const bool store = syn_opt_onoff(b, "store", 3, 0) != 0;
    // store is looked up first and short-circuits this test, so null given together with store
    // stays unclaimed when syn_opts_leftover runs.
    const bool null = !store && syn_opt_onoff(b, "null", 3, 0) != 0;
    const bool loop = syn_opt_onoff(b, "loop", 4, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (b->vl_n != 1) {
        out_level = OUT_ERROR;
        out_text("too many variables specified\n");
        return 103;
    }
    // A missing rep() becomes 0, which falls below the lower limit of 1; that makes the option
    // compulsory.
    if (!has_rep) rep = 0;
    // Out-of-range values are replaced before the cast, so a huge double is not converted to an
    // integer. rep(-0.5) is checked as -1 and rep(3e9) as 2000000, both outside the limits;
    // rep(2.7) is cut to 2.
    if (int32_t rc = syn_check_range("rep", rep < 0 ? -1 : rep > 2e6 ? 2000000 : static_cast<int64_t>(rep), 1, 1000000))
        return rc;
    // rep(3) means 3 passes over the range with loop, but 3,000,000 accesses to one cell without
    // it.
    const int64_t reps = loop ? static_cast<int64_t>(rep) : static_cast<int64_t>(rep) * 1000000;
    const bool has_exp = b->has_wexp != 0;
    const uint32_t v = static_cast<uint32_t>(b->vl_vr[0]);
    const int64_t first = b->in_first, last = b->in_last;
    // Up to 10^12 repetitions: Break is looked at every `every` of them.
    auto stopped = [](int64_t r, int64_t every) {
        // Zero divides evenly, so a Break already pending stops the run before its first access.
        // Most later repetitions pay only for a remainder.
        if (r % every) return false;
        util_poll_events();
        return break_flag != 0;
    };

    // With null no cell is accessed, so the run costs only the parsing and checks above.
    if (null) {
        if (has_exp) return uc_datatimer_message("may not specify =<exp> with datatime, null");
        return 0;
    }
    if (store) {
        if (!has_exp) return uc_datatimer_message("must specify =<exp> with datatime, sto");
        if (!ds_is_numeric(ds_typ[v - 1])) return err_rc(109);
        if (last < first) return 0;
        // Evaluated once, for the first observation and outside the loops, so the repetitions
        // contain only the writes.
        const double x = expr_eval_num(b, b->wepgm, first);
        // One repetition here covers the whole range, so events are polled every 64 passes rather
        // than every 65536 single accesses.
        if (loop) {
            for (int64_t r = 0; r < reps && !stopped(r, 64); ++r)
                for (int64_t o = first; o <= last; ++o) ds_set_num(ds_current, v, static_cast<uint32_t>(o), x);
        } else {
            for (int64_t r = 0; r < reps && !stopped(r, 65536); ++r)
                ds_set_num(ds_current, v, static_cast<uint32_t>(first), x);
        }
        return break_flag;
    }
    if (has_exp) return uc_datatimer_message("may not specify =<exp> without sto option");
    if (last < first) return 0;
    const bool numeric = ds_is_numeric(ds_typ[v - 1]);
    // A string cell has no number to fetch, so its first byte is read through the cell pointer
    // instead.
    auto read = [&](int64_t o) {
        uc_datatimer_sink = numeric ? ds_get_num(ds_current, v, static_cast<uint32_t>(o))
                                 : static_cast<double>(*ds_cell_ptr(ds_current, v, static_cast<uint32_t>(o)));
    };
    if (loop) {
        for (int64_t r = 0; r < reps && !stopped(r, 64); ++r)
            for (int64_t o = first; o <= last; ++o) read(o);
    } else {
        for (int64_t r = 0; r < reps && !stopped(r, 65536); ++r) read(first);
    }
    return break_flag;
}

// ---- _check_eclass ---------------------------------------------------------------------

int32_t cmd__check_eclass(cmd_ctx&)
{
    if (est_last_class() != 0) return 0;
    return err_rc(301);
}
