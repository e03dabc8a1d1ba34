/*
 * Turns written time-series operators, such as the L2D in L2D.x, into small records of net lag,
 * difference count and seasonal spans, and computes what a variable is worth under them. Operator
 * text goes through parse_ops, and syn_tsop_text writes a record back in one canonical spelling
 * that serves for comparison, messages and tags. A varlist element pairs its variable with a
 * pointer to a record shared within the block. Values come from finding the observation at the
 * wanted time, a search that relies on syn_ts and on the sort order syn_ts_settings checks, so
 * that function must succeed first. tsrevar stores such values in tagged temporaries.
 */
#include "interp/syntax/tsops.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_eval.h"
#include "interp/syntax/names.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/varlist.h"
#include "interp/syntax/weights.h"

// Written by syn_ts_settings and read by the lag search. It stays as it is until the next call, so
// the search checks its variable numbers against the present dataset.
syn_ts_state syn_ts;

namespace {

constexpr int MAX_SEAS = 8;
constexpr size_t OP_PART_MAX = 79;  // characters of an operator part in a varlist or name
// Counted without the closing dot, so a canonical text and its terminator fit the 20 bytes that
// syn_tsname_check writes to.
constexpr size_t CANON_MAX = 19;    // characters of a canonical text

// Variable numbers start at 1 and names lie in fixed slots of DS_NAME_SIZE bytes, hence v - 1; a v
// of 0 would point before the table.
const char* var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

double cell(int32_t var, int64_t obs)
{
    return ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
}

// ---- Parsing operator texts ---------------------------------------------------------------

enum class op_fail { none, invalid, diff, too_long, factor, omit };

// The record of text, or the kind of failure. A canonical text (one that
// syn_tsop_text wrote) reads back whole: its D carries the sum of the
// differences, which may pass the 20 that one written operator may carry.
op_fail parse_ops(syn_tsop* rec, const char* text, bool canonical = false)
{
    *rec = syn_tsop{};
    // Blanks and dots go first, so "L.D2" and "LD2" read alike and callers may leave a trailing
    // dot on the operator part.
    std::string t;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '.') t += *p;
    int64_t lag = 0, ndiff = 0;
    size_t i = 0;
    // Each round takes one letter and its optional number, and the effects add up: "l2.f.d.d"
    // gives lag 2 - 1 = 1 and two differences, which is written back as "LD2". On failure the
    // record may be partly filled and must not be used.
    while (i < t.size()) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i++])));
        size_t j = i;
        const bool minus = j < t.size() && t[j] == '-';
        if (minus) ++j;
        const size_t digits = j;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
        int64_t n = 1;
        if (j == digits) {
            // A sign needs digits after it. "L-2" is a lag of -2, the same as "F2", while "L-"
            // alone is invalid; D and S refuse negative numbers further down.
            if (minus) return op_fail::invalid;
        } else {
            double x;
            if (syn_str_to_num(t.substr(i, j - i).c_str(), &x, 0)) return op_fail::invalid;
            x = std::nearbyint(x);
            // The range is tested on the double because converting an out-of-range double to an
            // integer is undefined. The negated form also refuses a NaN.
            if (!(x > -2147483648.0 && x < 2147483647.0)) return op_fail::invalid;
            n = static_cast<int64_t>(x);
        }
        i = j;
        switch (letter) {
        case 'L':
            lag += n;
            break;
        case 'F':
            lag -= n;
            break;
        case 'D':
            if (n < 0) return op_fail::invalid;
            if (n > 20 && !canonical) return op_fail::diff;
            ndiff += n;
            break;
        case 'S': {
            if (n < 0) return op_fail::invalid;
            if (n == 0) break;
            if (rec->nseas == MAX_SEAS) return op_fail::too_long;
            // Insertion keeps the spans ascending, so "S12S4" and "S4S12" both store 4, 12.
            // syn_tsop_equal and the canonical text depend on this order.
            int k = rec->nseas++;
            while (k > 0 && rec->seas[k - 1] > n) {
                rec->seas[k] = rec->seas[k - 1];
                --k;
            }
            rec->seas[k] = static_cast<int32_t>(n);
            break;
        }
        case 'B':
        case 'I':
            return op_fail::factor;
        case 'O':
            return op_fail::omit;
        default:
            return op_fail::invalid;
        }
        // Checked after each operator, while the 64-bit sums can still hold any single step, so
        // the narrowing after the loop loses nothing.
        if (lag < INT32_MIN || lag > INT32_MAX || ndiff > INT32_MAX) return op_fail::invalid;
    }
    rec->lag = static_cast<int32_t>(lag);
    rec->ndiff = static_cast<int32_t>(ndiff);
    // The limit applies to the canonical text and not to what was typed, so lag and ndiff must
    // already be stored in the record here. A long run such as "L.L.L.L" shrinks to "L4" and
    // passes.
    if (strlen(syn_tsop_text(rec, 0)) > CANON_MAX) return op_fail::too_long;
    return op_fail::none;
}

int32_t report(op_fail f, const char* text)
{
    switch (f) {
    case op_fail::none:
        return 0;
    case op_fail::diff:
        return err_op_diff_too_big(text);
    case op_fail::too_long:
        return err_op_too_long(text);
    case op_fail::factor:
        return err_rc(6102);
    case op_fail::omit:
        return err_rc(6105);
    default:
        return err_op_invalid(text);
    }
}

int32_t invalid_varlist()
{
    out_error("invalid varlist\n");
    return 198;
}

bool is_string_var(int32_t v) { return !ds_is_numeric(ds_typ[v - 1]); }

// ---- Values ------------------------------------------------------------------------------

// How the differences of a record are computed at one observation: the
// distinct offsets (in time steps back) whose plain values are needed, and
// the subtractions, innermost difference first, as pairs of indexes into
// the offsets (value[first] -= value[second]).
struct diff_plan {
    // A plan depends on the differences alone; the lag is applied beforehand by syn_tsop_value_in.
    // With too_big set, offsets and steps stay empty.
    syn_tsop rec;
    std::vector<int64_t> offsets;
    std::vector<std::pair<int32_t, int32_t>> steps;
    bool too_big = false;
};

// Plans far beyond any sensible use are refused (their values are missing).
constexpr size_t PLAN_MAX_STEPS = size_t{1} << 22;

void build_plan(diff_plan* pl)
{
    // The differences in the order they wrap the variable: the seasonal
    // ones outermost, then the plain differences.
    std::vector<int64_t> ops(pl->rec.seas, pl->rec.seas + pl->rec.nseas);
    // For DS12 the list is 12, 1. The offset levels grow from {0} to {0, 12} to {0, 1, 12, 13},
    // and the last level holds the values to fetch.
    ops.insert(ops.end(), static_cast<size_t>(pl->rec.ndiff), 1);
    std::vector<std::vector<int64_t>> levels{{0}};
    size_t total = 0;
    for (int64_t op : ops) {
        const std::vector<int64_t>& last = levels.back();
        std::vector<int64_t> next(last);
        for (int64_t o : last) next.push_back(o + op);
        // Sorting and removing duplicates lets different paths share one value, as D2 needs
        // offsets 0, 1, 2 and not 0, 1, 1, 2. It also makes the binary search in index_of valid
        // and puts offset 0 first, where the result ends up.
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        // Each offset of a level costs one subtraction. Plain differences alone cost n(n+1)/2, so
        // 2895 of them still fit the limit and 2896 do not.
        total += last.size();
        if (total > PLAN_MAX_STEPS) {
            pl->too_big = true;
            return;
        }
        levels.push_back(std::move(next));
    }
    pl->offsets = levels.back();
    auto index_of = [&](int64_t o) {
        return static_cast<int32_t>(std::lower_bound(pl->offsets.begin(), pl->offsets.end(), o) - pl->offsets.begin());
    };
    // Levels run from the innermost difference outwards. DS12 yields the index pairs (0,1), (2,3),
    // (0,2), that is (x0 - x1) - (x12 - x13). Within a level the offsets ascend, so for D2 x0 -=
    // x1 runs before x1 -= x2 overwrites x1; the reverse order would give a wrong result.
    for (size_t i = ops.size(); i-- > 0;)
        for (int64_t o : levels[i]) pl->steps.emplace_back(index_of(o), index_of(o + ops[i]));
}

// A few plans are kept: an expression or a varlist uses the same records
// for every observation.
const diff_plan& plan_for(const syn_tsop& rec)
{
    // Eight slots are refilled in turn, the oldest first. The returned reference points into a
    // slot, so it must be used up before later calls can replace that plan.
    static diff_plan plans[8];
    static int used = 0, next = 0;
    for (int i = 0; i < used; ++i)
        if (syn_tsop_equal(&plans[i].rec, &rec)) return plans[i];
    diff_plan& pl = plans[next];
    next = (next + 1) % 8;
    used = std::min(used + 1, 8);
    // The slot is emptied before reuse because build_plan appends to steps and may return early;
    // leftovers of the old plan would otherwise mix with the new one.
    pl = diff_plan{};
    pl.rec = rec;
    build_plan(&pl);
    return pl;
}

// The range of the lag search when the caller gives none: the by-group, or
// the whole dataset.
void current_range(int64_t* first, int64_t* last)
{
    // In an empty dataset the fallback gives 1 to 0, a range that syn_ts_lag_obs treats as holding
    // no observation.
    if (by_group_last > 0) {
        *first = by_group_first;
        *last = by_group_last;
    } else {
        *first = 1;
        *last = ds_N;
    }
}

// ---- The term handler's records -------------------------------------------------------

// Operator texts of compiled expressions with their records: the same few
// texts come back for every observation.
const syn_tsop* record_of_text(const char* text)
{
    struct entry {
        char text[32];
        syn_tsop rec;
        bool valid;
    };
    // Texts that fail to parse are kept too, with valid off, so a bad text is not parsed again for
    // each observation. The returned pointer leads into a slot that is reused after further new
    // texts.
    static entry cache[8];
    static int used = 0, next = 0;
    for (int i = 0; i < used; ++i)
        if (strcmp(cache[i].text, text) == 0) return cache[i].valid ? &cache[i].rec : nullptr;
    const size_t len = strlen(text);
    if (len >= sizeof cache[0].text) return nullptr;
    entry& e = cache[next];
    next = (next + 1) % 8;
    used = std::min(used + 1, 8);
    memcpy(e.text, text, len + 1);
    // Parsed as canonical, since the compiled text may carry a summed difference such as D25,
    // which the limit of 20 for one written operator would refuse.
    e.valid = parse_ops(&e.rec, text, true) == op_fail::none;
    return e.valid ? &e.rec : nullptr;
}

// A name with operators for messages and tsrevar: 149 characters at most.
const char* join_name(const char* ops, const char* name)
{
    // The buffer is shared by all calls, so a caller that keeps the name must copy it before the
    // next one, as cmd_tsrevar does.
    static char buf[150];
    snprintf(buf, sizeof buf, "%s%s", ops, name);
    return buf;
}

// Used when tsrevar stops part way: variables numbered above from lose their tag, so a later
// tsrevar cannot match a temporary of the failed run.
void drop_tsrevar_marks(int32_t from)
{
    for (int32_t v = from + 1; v <= static_cast<int32_t>(ds_K); ++v) dm_char_set(var_name(v), "tsrevar", "");
}

}  // namespace

// ---- Records ---------------------------------------------------------------------------------

int32_t syn_tsop_parse(syn_tsop* rec, const char* text)
{
    const op_fail f = parse_ops(rec, text);
    if (f == op_fail::none) return 0;
    // While probing, a failure gives only a nonzero code and no message, so a caller can try a
    // text as operators and fall back to another reading.
    if (util_probe_flag) return 1;
    return report(f, text);
}

// Writes the lag or lead, then D, then the spans, leaving out a number of 1: lag -2 with one
// difference and a span of 12 becomes "F2DS12". A null or empty record gives "", without a dot
// even when one is asked for. The static buffer is overwritten by the next call, and parse_ops
// makes such a call, so the pointer must not be held across a parse.
const char* syn_tsop_text(const syn_tsop* rec, int with_dot)
{
    static char buf[128];
    std::string t;
    if (rec) {
        auto put = [&](char c, int64_t n) {
            t += c;
            if (n != 1) t += std::to_string(n);
        };
        if (rec->lag > 0) put('L', rec->lag);
        // Widened before the sign changes, because the negative of the smallest 32-bit lag does
        // not fit in 32 bits.
        if (rec->lag < 0) put('F', -static_cast<int64_t>(rec->lag));
        if (rec->ndiff) put('D', rec->ndiff);
        for (int i = 0; i < rec->nseas && i < MAX_SEAS; ++i) put('S', rec->seas[i]);
        if (with_dot && !t.empty()) t += '.';
    }
    snprintf(buf, sizeof buf, "%s", t.c_str());
    return buf;
}

bool syn_tsop_empty(const syn_tsop* rec) { return !rec || (!rec->lag && !rec->ndiff && !rec->nseas); }

// Comparing spans position by position is enough because parse_ops stores them sorted.
bool syn_tsop_equal(const syn_tsop* a, const syn_tsop* b)
{
    if (a->lag != b->lag || a->ndiff != b->ndiff || a->nseas != b->nseas) return false;
    for (int i = 0; i < a->nseas && i < MAX_SEAS; ++i)
        if (a->seas[i] != b->seas[i]) return false;
    return true;
}

int32_t syn_tsop_parse_part(syn_tsop* rec, const char* ops, int report)
{
    *rec = syn_tsop{};
    // The length is tested before parsing and has its own code, 1000, when report is 0; other
    // quiet failures give 198. The parameter hides the report function here, so messages go
    // through syn_tsop_parse.
    if (strlen(ops) > OP_PART_MAX) return report ? err_op_too_long(ops) : 1000;
    if (!report) return parse_ops(rec, ops) == op_fail::none ? 0 : 198;
    return syn_tsop_parse(rec, ops);
}

int32_t syn_ts_string_refused(const char* name)
{
    out_set_level(OUT_ERROR);
    out_text(name);
    out_text(":  may not use time-series operators on string variables\n");
    return 109;
}

int32_t syn_tsop_check(const char* text, char* out)
{
    syn_tsop rec;
    if (!*text || parse_ops(&rec, text) != op_fail::none) return 198;
    const char* canon = syn_tsop_text(&rec, 1);
    const size_t n = strlen(canon);
    // The dot counts here: a canonical text of 19 characters becomes 20 with it and is refused.
    // out therefore needs at most 20 bytes, and a text that reduces to nothing, such as "S0", is
    // refused as well.
    if (n == 0 || n >= 20) return 198;
    memcpy(out, canon, n + 1);
    return 0;
}

// ---- Varlist elements ----------------------------------------------------------------------

int32_t syn_parse_tsvar(tok_cursor* cur, syn_block* b)
{
    if (b->sp_ts == SYN_REFUSED) return err_rc(6104);
    const char* start = tok_last_start(cur);
    if (!start) start = tok_skip_blanks(cur);
    while (*start == ' ') ++start;

    // The element ends at a blank, "," or "[" outside parentheses; a ")"
    // that closes nothing ends it too (it closes the varlist's group).
    const char* end = start;
    // Blanks and commas inside parentheses belong to the element, so "L(1/3).(x y)" is read as one
    // piece.
    int depth = 0;
    for (; *end; ++end) {
        if (*end == '(') {
            ++depth;
        } else if (*end == ')') {
            if (depth == 0) break;
            --depth;
        } else if (depth == 0 && (*end == ' ' || *end == ',' || *end == '[')) {
            break;
        }
    }
    if (depth) return invalid_varlist();
    const std::string elem(start, end);

    // The variable part: a parenthesised list at the end, or the name after
    // the last dot.
    std::string ops, vars;
    // The scan runs backwards to the parenthesis that matches the last one, so "L(1/3).(x y)"
    // splits into "L(1/3)." and "x y" and the number list stays with the operators. Without a
    // closing parenthesis the last dot splits, as in "L(1/3).x".
    if (!elem.empty() && elem.back() == ')') {
        size_t open = elem.size() - 1;
        int d = 0;
        for (size_t k = elem.size(); k-- > 0;) {
            if (elem[k] == ')') ++d;
            else if (elem[k] == '(' && --d == 0) {
                open = k;
                break;
            }
        }
        ops = elem.substr(0, open);
        vars = elem.substr(open + 1, elem.size() - open - 2);
    } else {
        const size_t dot = elem.rfind('.');
        if (dot == std::string::npos) return invalid_varlist();
        ops = elem.substr(0, dot);
        vars = elem.substr(dot + 1);
    }
    if (ops.size() > OP_PART_MAX) return util_probe_flag ? 1 : err_op_too_long(ops.c_str());

    // One number list in the operator part: prefix(list)suffix.
    std::string prefix = ops, suffix;
    std::vector<int32_t> numbers;
    bool has_list = false;
    // "L(1/3)" leaves the prefix "L", an empty suffix and the numbers 1, 2, 3, which later give
    // the texts L1, L2 and L3. At most 100 numbers are taken.
    if (const size_t open = ops.find('('); open != std::string::npos) {
        size_t close = open;
        for (int d = 0; close < ops.size(); ++close) {
            if (ops[close] == '(') ++d;
            else if (ops[close] == ')' && --d == 0) break;
        }
        prefix = ops.substr(0, open);
        suffix = close < ops.size() ? ops.substr(close + 1) : std::string();
        const std::string list = ops.substr(open + 1, close - open - 1);
        numbers.resize(100);
        const int32_t n = syn_numlist_ints(nullptr, list.c_str(), numbers.data(), 1, 100, NUMLIST_LO | NUMLIST_HI,
                                           -2147483000, 2147483000, nullptr);
        if (n < 0) {
            out_set_level(OUT_ERROR);
            out_text((ops + "\n").c_str());
            out_text("numlist in operator invalid\n");
            return 198;
        }
        numbers.resize(static_cast<size_t>(n));
        has_list = true;
    }

    // The variables, each with its own operators.
    struct operand {
        int32_t var;
        std::string own;
    };
    std::vector<operand> operands;
    tok_cursor vc;
    tok_init(&vc, vars.c_str());
    const char* delims = syn_varlist_delims();
    // All names are looked up and checked for strings before the first is added, so an unknown
    // name or a string variable leaves the block's varlist as it was.
    for (;;) {
        const std::string t = tok_next(&vc, delims);
        if (t.empty()) break;
        const size_t dot = t.rfind('.');
        const std::string name = dot == std::string::npos ? t : t.substr(dot + 1);
        const std::string own = dot == std::string::npos ? std::string() : t.substr(0, dot);
        const int32_t v = syn_var_lookup(name.c_str());
        if (v < 0) return -v;
        if (is_string_var(v)) return syn_ts_string_refused(var_name(v));
        operands.push_back(operand{v, own});
    }
    if (operands.empty()) return invalid_varlist();

    // The numbers vary fastest: "L(1/2).(x y)" adds L.x, L2.x, L.y, L2.y in that order.
    for (const operand& o : operands) {
        const size_t rounds = has_list ? numbers.size() : 1;
        for (size_t r = 0; r < rounds; ++r) {
            std::string text = has_list ? prefix + std::to_string(numbers[r]) + suffix : ops;
            // A variable's own operators join the outer ones in one text, so "L.(D.x y)" parses
            // "L.D" for x and "L." for y.
            if (!o.own.empty()) {
                if (!text.empty() && text.back() != '.') text += '.';
                text += o.own;
            }
            syn_tsop rec;
            if (int32_t rc = syn_tsop_parse(&rec, text.c_str())) return rc;
            if (int32_t rc = syn_varlist_add(b, o.var)) return rc;
            // The element must be appended first: the record goes to the last index, and
            // syn_var_set_tsop takes the variable from vl_vr there.
            if (int32_t rc = syn_var_set_tsop(b, &rec, b->vl_n - 1)) return rc;
        }
    }

    // The element was scanned straight from the text, so the cursor is moved by hand and its
    // push-back marks are cleared; reading goes on at the character that ended the element.
    cur->pos = end;
    cur->start = start;
    cur->pushed_back = cur->redelivered = 0;
    return 0;
}

int32_t syn_var_set_tsop(syn_block* b, const syn_tsop* rec, int32_t index)
{
    const int32_t var = b->vl_vr[index];
    if (syn_tsop_empty(rec)) {
        b->vl_rcp[index] = syn_vl_rec{nullptr, var};
        return 0;
    }
    // Equal records are stored once, so L.x and L.y share one entry and the SYN_MAX_TSOPS limit
    // counts distinct operators, not elements. Elements keep a pointer into ts_rec, so entries
    // must stay in place while the varlist is in use.
    int32_t k = 0;
    while (k < b->ts_n && !syn_tsop_equal(&b->ts_rec[k], rec)) ++k;
    if (k == b->ts_n) {
        if (b->ts_n == SYN_MAX_TSOPS) {
            out_error("too many time-series operators\n");
            return 1000;
        }
        b->ts_rec[b->ts_n++] = *rec;
    }
    b->vl_rcp[index] = syn_vl_rec{&b->ts_rec[k], var};
    return 0;
}

int32_t syn_var_base(const syn_block* b, int32_t index)
{
    // Once syn_tsvar_make1 has run, vl_vr names the work variable while the record still names the
    // original, which is why an operated element answers from the record.
    const syn_vl_rec& r = b->vl_rcp[index];
    return r.op ? r.var : b->vl_vr[index];
}

// With no records kept (a cleared varlist) no element has an operator.
const syn_tsop* syn_var_tsop(const syn_block* b, int32_t index) { return b->ts_n ? b->vl_rcp[index].op : nullptr; }

double syn_var_value(const syn_block* b, int32_t index, int64_t obs)
{
    const syn_vl_rec& r = b->vl_rcp[index];
    if (b->ts_n && r.op) return syn_tsop_value(r.op, r.var, obs);
    return cell(b->vl_vr[index], obs);
}

// ---- Settings and values -------------------------------------------------------------------

int32_t syn_ts_settings()
{
    // Reset first, so a failure below leaves the default state and not the settings of an earlier
    // call.
    syn_ts = syn_ts_state{};
    char tvar[DS_NAME_SIZE + 1], panel[DS_NAME_SIZE + 1], delta[64];
    dm_char_get_n("_dta", "_TStvar", tvar, sizeof tvar);
    dm_char_get_n("_dta", "_TSpanel", panel, sizeof panel);
    dm_char_get_n("_dta", "_TSdelta", delta, sizeof delta);
    double d = 1;
    // Without the characteristic one step is 1 unit of time. A stored step must be a number above
    // zero and not missing, or the lag targets would make no sense.
    if (delta[0] && (syn_str_to_num(delta, &d, 0) || !(d > 0) || d >= MV_SYS)) {
        out_error("characteristic _dta[_TSdelta] invalid\n");
        return 459;
    }
    if (!tvar[0]) {
        out_error("time variable not set\n");
        return 111;
    }
    const int32_t t = syn_var_find(tvar, 1, 1);
    if (t < 0) return -t;
    int32_t p = 0;
    if (panel[0]) {
        p = syn_var_find(panel, 1, 1);
        if (p < 0) return -p;
    }
    const int16_t* srt = ds_srt;
    // The lag search bisects, so the data must be sorted by the time variable, or by panel and
    // then time. Further sort keys after these do no harm.
    const bool sorted = srt && (p ? srt[0] == p && srt[1] == t : srt[0] == t);
    if (!sorted) return err_rc(5);
    syn_ts.tvar = t;
    syn_ts.panel = p;
    syn_ts.delta = d;
    // A compiled expression can hold operated terms only once the settings
    // loaded, so the evaluator's handler is certain to be in place here.
    expr_set_handler(OP_FVTSTERM, syn_ts_term_handler);
    return 0;
}

// Finds the observation whose time is lag steps before that of obs, in the same panel and within
// first to last, or gives 0. It guesses the place as if there were no gaps, widens in strides of
// |lag| until the target is enclosed, then bisects. With times 1, 2, 3, 5, 6 and lag 3 at
// observation 5 the target is 3: the guess is observation 2, the stride reaches 5, and the middle,
// 3, matches.
int64_t syn_ts_lag_obs(int64_t obs, int64_t lag, int64_t first, int64_t last)
{
    if (lag == 0) return obs;
    if (!ds_current || syn_ts.tvar <= 0 || first > last || static_cast<uint64_t>(syn_ts.tvar) > ds_K) return 0;
    const double t0 = cell(syn_ts.tvar, obs);
    if (t0 >= MV_SYS) return 0;
    const double target = t0 - static_cast<double>(lag) * syn_ts.delta;
    const bool paneled = syn_ts.panel > 0 && static_cast<uint64_t>(syn_ts.panel) <= ds_K;
    const double panel = paneled ? cell(syn_ts.panel, obs) : 0;
    // Where observation o lies relative to the target: -1 before, 0 at, 1 after.
    auto where = [&](int64_t o) {
        if (paneled) {
            const double p = cell(syn_ts.panel, o);
            // An observation of another panel lies wholly before or after the target by its panel
            // value, so the search cannot take an equal time from a neighbouring panel.
            if (p != panel) return p > panel ? 1 : -1;
        }
        const double t = cell(syn_ts.tvar, o);
        if (t == target) return 0;
        return t > target ? 1 : -1;
    };
    const int64_t step = lag < 0 ? -lag : lag;
    const int64_t start = std::clamp(obs - lag, first, last);
    int c = where(start);
    if (c == 0) return start;
    int64_t lo = start, hi = start;
    if (c > 0) {
        for (;;) {
            // Reaching the end of the range with no observation on the far side means that the
            // target time lies outside it.
            if (lo == first) return 0;
            lo = std::max(first, lo - step);
            c = where(lo);
            if (c == 0) return lo;
            if (c < 0) break;
            hi = lo;
        }
    } else {
        for (;;) {
            if (hi == last) return 0;
            hi = std::min(last, hi + step);
            c = where(hi);
            if (c == 0) return hi;
            if (c > 0) break;
            lo = hi;
        }
    }
    // From here lo lies before the target and hi after it. When they become neighbours the time
    // falls in a gap and the answer is 0.
    while (hi - lo > 1) {
        const int64_t mid = lo + static_cast<int64_t>(static_cast<uint64_t>(hi - lo) / 2);
        c = where(mid);
        if (c == 0) return mid;
        if (c < 0) lo = mid;
        else hi = mid;
    }
    return 0;
}

double syn_tsop_value_in(const syn_tsop* rec, int32_t var, int64_t obs, int64_t first, int64_t last)
{
    if (!rec) return cell(var, obs);
    int64_t at = obs;
    if (rec->lag) {
        // The lag moves the starting point and the differences are then taken from there, so LD.x
        // is the difference as it stood one step earlier.
        at = syn_ts_lag_obs(obs, rec->lag, first, last);
        if (!at) return MV_SYS;
    }
    if (!rec->ndiff && !rec->nseas) return cell(var, at);
    const diff_plan& pl = plan_for(*rec);
    if (pl.too_big) return MV_SYS;
    // Kept between calls and only ever enlarged, which spares an allocation per observation; just
    // the first offsets.size() entries belong to the present plan.
    static std::vector<double> values;
    if (values.size() < pl.offsets.size()) values.resize(pl.offsets.size());
    for (size_t j = 0; j < pl.offsets.size(); ++j) {
        const int64_t o = syn_ts_lag_obs(at, pl.offsets[j], first, last);
        // One absent or missing value makes the whole result missing, even when the others are
        // present.
        if (!o) return MV_SYS;
        const double x = cell(var, o);
        if (x >= MV_SYS) return MV_SYS;
        values[j] = x;
    }
    for (const auto& [a, b] : pl.steps) {
        double& x = values[static_cast<size_t>(a)];
        const double y = values[static_cast<size_t>(b)];
        // The fetched values are present, but a difference may itself reach the missing range and
        // must not be subtracted further as an ordinary number.
        x = (x >= MV_SYS || y >= MV_SYS) ? MV_SYS : x - y;
    }
    return values[0];
}

double syn_tsop_value(const syn_tsop* rec, int32_t var, int64_t obs)
{
    int64_t first, last;
    current_range(&first, &last);
    return syn_tsop_value_in(rec, var, obs, first, last);
}

uint16_t syn_tsop_storage(uint16_t type, const syn_tsop* rec)
{
    // A lag only copies values, so the type is kept. Differences can leave the range of the small
    // integer types, and those of a long can need more digits than a float holds, hence float and
    // double.
    if (!rec || (!rec->ndiff && !rec->nseas)) return type;
    if (type == ST_BYTE || type == ST_INT) return ST_FLOAT;
    if (type == ST_LONG) return ST_DOUBLE;
    return type;
}

int32_t syn_tsvar_make1(syn_block* b, int32_t index)
{
    const syn_tsop* op = b->vl_rcp[index].op;
    if (!op) return 0;
    const int32_t base = b->vl_rcp[index].var;
    const int32_t v = syn_workvar(syn_tsop_storage(ds_typ[base - 1], op), 0);
    if (v < 0) return -v;
    memcpy(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, ds_fmt + static_cast<size_t>(base - 1) * DS_FMT_SIZE,
           DS_FMT_SIZE);
    // Only the block's observation range, cut to the dataset, is computed here.
    const int64_t last = std::min<int64_t>(b->in_last, ds_N);
    for (int64_t o = std::max<int64_t>(b->in_first, 1); o <= last; ++o)
        ds_set_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), syn_tsop_value(op, base, o));
    // From now on vl_vr leads to the work variable, while vl_rcp keeps the operator and the
    // original variable for names and messages.
    b->vl_vr[index] = v;
    return 0;
}

int32_t syn_tsvars_make(syn_block* b)
{
    if (!b->ts_n) return 0;
    syn_workvar(0, 0);
    for (int32_t i = 0; i < b->vl_n; ++i) {
        // Plain elements keep their own variable. If a later element fails or a break comes, those
        // already done remain switched to their work variables.
        if (!b->vl_rcp[i].op) continue;
        if (int32_t rc = syn_tsvar_make1(b, i)) return rc;
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}

// ---- Operated names ---------------------------------------------------------------------------

namespace {
int32_t tsname_split(syn_tsop* rec, int32_t* var, const char* text, bool probe)
{
    const char* dot = strrchr(text, '.');
    const std::string ops = dot ? std::string(text, dot) : std::string();
    const char* name = dot ? dot + 1 : text;
    *rec = syn_tsop{};
    const int exact_only = set_varabbrev ? 0 : 1;
    // The probing form prints nothing of its own: parse_ops is called directly, and the codes are
    // 111 for the variable and 198 for the operators. var is already set when the operators fail.
    if (probe) {
        const int32_t v = syn_var_find(name, 11, exact_only);
        if (v < 1 || static_cast<uint32_t>(v) > ds_K) return 111;
        *var = v;
        if (ops.size() > OP_PART_MAX || parse_ops(rec, ops.c_str()) != op_fail::none) return 198;
        return 0;
    }
    const int32_t v = syn_var_find(name, 1, exact_only);
    if (v < 0) return -v;
    *var = v;
    if (ops.size() > OP_PART_MAX) return util_probe_flag ? 1 : err_op_too_long(ops.c_str());
    return syn_tsop_parse(rec, ops.c_str());
}
}  // namespace

int32_t syn_tsname_parse(syn_tsop* rec, int32_t* var, const char* text) { return tsname_split(rec, var, text, false); }

int32_t syn_tsname_probe(syn_tsop* rec, int32_t* var, const char* text) { return tsname_split(rec, var, text, true); }

// Splits at the last dot and returns the operators in canonical form without a dot, so "l.l.x"
// gives "L2" and "x". No variable is looked up. op_out must hold 20 bytes and name_out
// DS_NAME_SIZE.
int32_t syn_tsname_check(char* op_out, char* name_out, const char* text)
{
    const char* dot = strrchr(text, '.');
    const std::string ops = dot ? std::string(text, dot) : std::string();
    const char* name = dot ? dot + 1 : text;
    if (int32_t rc = syn_check_name(name, 1)) return rc;
    if (ops.size() > OP_PART_MAX) return util_probe_flag ? 1 : err_op_too_long(ops.c_str());
    syn_tsop rec;
    if (int32_t rc = syn_tsop_parse(&rec, ops.c_str())) return rc;
    snprintf(op_out, 20, "%s", syn_tsop_text(&rec, 0));
    snprintf(name_out, DS_NAME_SIZE, "%s", name);
    return 0;
}

// The text is canonical, which lets tsrevar use it as a tag: however the operators were typed,
// equal ones give equal text. It sits in join_name's shared buffer.
const char* syn_tsvar_text(const syn_tsop* rec, int32_t var)
{
    const char* ops = syn_tsop_empty(rec) ? "" : syn_tsop_text(rec, 1);
    return join_name(ops, var_name(var));
}

const char* syn_tsname_abbrev(const char* text, int32_t width)
{
    static char buf[160];
    if (*text == '.') ++text;
    const char* dot = strrchr(text, '.');
    if (!dot) return syn_name_abbrev(text, width);
    std::string ops(text, dot);
    const std::string name(dot + 1);
    syn_tsop rec;
    if (parse_ops(&rec, ops.c_str()) == op_fail::none) ops = syn_tsop_text(&rec, 0);
    else if (ops.size() >= 20) ops = ops.substr(0, 18) + ".";
    const auto cols = [](const std::string& s) { return u8_display_width(s.c_str(), static_cast<long>(s.size())); };
    // The columns left for the name after the operators and the dot: width 12 with "L2" leaves 12
    // - 2 - 1 = 9.
    int d = width - cols(ops) - 1;
    if (d <= 4) {
        const int m = std::max(width, 8);
        d = m - cols(ops) - 1;
        // With too little room the operators are cut to m - 7 characters and a dot, leaving 5
        // columns for the name. Width 10 with "L2D3S12" leaves only 2, so they become "L2D." and
        // the name gets 10 - 4 - 1 = 5. A name that already fits leaves them whole.
        if (d <= 4 && cols(name) > d) {
            bool ascii = true;
            for (unsigned char c : ops)
                if (c >= 0x80) ascii = false;
            const size_t keep = ascii ? static_cast<size_t>(std::max(m - 7, 0))
                                      : static_cast<size_t>(u8_cols_to_bytes(ops.c_str(), static_cast<long>(ops.size()),
                                                                             m - 6, 0));
            ops = ops.substr(0, std::min(keep, ops.size())) + ".";
            d = m - cols(ops) - 1;
        }
    }
    const std::string abbreviated = syn_name_abbrev(name.c_str(), std::max(d, 5));
    snprintf(buf, sizeof buf, "%s.%s", ops.c_str(), abbreviated.c_str());
    return buf;
}

// ---- The evaluator's term --------------------------------------------------------------------

int32_t syn_ts_term_handler(expr_machine* m)
{
    // Both operands are read before any check, and one value is pushed whatever happens, so a bad
    // term yields missing and keeps the evaluator's stack in step.
    const int16_t text_index = expr_operand(m);
    const int16_t var = expr_operand(m);
    const syn_tsop* rec = nullptr;
    double value = MV_SYS;
    if (var >= 1 && static_cast<uint32_t>(var) <= ds_K) {
        bool ok = true;
        // An index outside the string pool means no operators, giving the plain value; a text that
        // does not parse gives missing instead.
        if (text_index >= 0 && text_index < m->prog->str_count) {
            char text[64];
            strl_gso_cstr(text, m->prog->str_pool[text_index], sizeof text);
            rec = record_of_text(text);
            ok = rec != nullptr;
        }
        // The range comes from the compiled program's group and not from current_range, so lags
        // stay within the group being evaluated.
        if (ok) value = syn_tsop_value_in(rec, var, m->obs, m->prog->group_first, m->prog->group_last);
    }
    *m->num++ = value;
    return 0;
}

// ---- A variable named with operators -------------------------------------------------------

namespace {
constexpr size_t TSOP_PREFIX_MAX = 80;  // a prefix this long is refused before parsing

// The dot in name is overwritten with a terminator during the parse and put back afterwards, so
// the caller must pass writable text. Whenever the operators fail, rec is returned empty while var
// still holds the variable found.
int32_t tsvar_find(syn_tsop* rec, int32_t* var, char* name, bool strict)
{
    *rec = syn_tsop{};
    char* dot = strrchr(name, '.');
    const char* vname = dot ? dot + 1 : name;
    const int exact = set_varabbrev ? 0 : 1;
    if (strict) {
        const int32_t v = syn_var_find(vname, 1, exact);
        *var = v;
        if (v < 0) return -v;
    } else {
        const int32_t v = syn_var_find(vname, 11, exact);
        if (v < 1 || v > static_cast<int32_t>(ds_K)) {
            *var = -111;
            return 111;
        }
        *var = v;
    }
    if (!dot) return 0;
    *dot = 0;
    int32_t rc;
    if (strlen(name) >= TSOP_PREFIX_MAX) {
        rc = strict ? err_op_too_long(name) : 1000;
    } else if (strict) {
        rc = syn_tsop_parse(rec, name);
    } else {
        // The probe flag silences syn_tsop_parse for the quiet form. The former value is restored
        // because the caller may already be probing.
        const uint8_t saved = util_probe_flag;
        util_probe_flag = 1;
        rc = syn_tsop_parse(rec, name) ? 198 : 0;
        util_probe_flag = saved;
    }
    *dot = '.';
    if (rc) *rec = syn_tsop{};
    return rc;
}
}  // namespace

int32_t syn_tsvar_find(syn_tsop* rec, int32_t* var, char* name) { return tsvar_find(rec, var, name, true); }

int32_t syn_tsvar_find_quiet(syn_tsop* rec, int32_t* var, char* name) { return tsvar_find(rec, var, name, false); }

void syn_varlist_clear()
{
    cmd_dispatch_block.vl_n = 0;
    // With ts_n at 0, syn_var_tsop and syn_var_value no longer follow the old record pointers
    // still lying in vl_rcp.
    cmd_dispatch_block.ts_n = 0;
}

// ---- tsrevar -------------------------------------------------------------------------------------

int32_t cmd_tsrevar(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .tsops = 0,
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;
    tok_cursor oc;
    const bool list = syn_opt_find(&b, &oc, "list", 1, 0) > 0;
    const bool substitute = syn_opt_find(&b, &oc, "substitute", 3, 0) > 0;
    if (list && substitute) return err_rc(198);
    if (int32_t rc = syn_opts_leftover(&b)) return rc;
    res_r_clear();
    if (!b.has_vl) return 0;

    const size_t limit = macrolen > 0 ? static_cast<size_t>(macrolen) : 0;
    std::string out;
    auto put = [&out](const char* name) {
        if (!out.empty()) out += ' ';
        out += name;
    };
    if (list) {
        // Marking by variable number lists a variable once, in dataset order, so "L.y x D.x" gives
        // x y when x comes first in the dataset.
        std::vector<uint8_t> seen(ds_K + 1, 0);
        for (int32_t i = 0; i < b.vl_n; ++i) {
            const int32_t v = syn_var_base(&b, i);
            if (v >= 1 && static_cast<uint32_t>(v) <= ds_K) seen[static_cast<size_t>(v)] = 1;
        }
        for (uint32_t v = 1; v <= ds_K; ++v)
            if (seen[v]) put(var_name(static_cast<int32_t>(v)));
        if (out.size() >= limit) return err_rc(1000);
        return res_r_post_macro("varlist", out.c_str(), RES_ORDINARY);
    }

    // Variables numbered above this mark lose their tags if the loop stops early; on success the
    // mark moves up to take in the new temporaries.
    const int32_t visible = ctx.var_mark;
    for (int32_t i = 0; i < b.vl_n; ++i) {
        const syn_tsop* op = syn_var_tsop(&b, i);
        if (!op) {
            put(var_name(b.vl_vr[i]));
        } else {
            const int32_t base = b.vl_rcp[i].var;
            const std::string text = syn_tsvar_text(op, base);
            int32_t found = 0;
            char mark[160];
            // The search covers the whole dataset, so it finds temporaries of earlier calls as
            // well as one made for the same term earlier in this varlist.
            for (int32_t v = 1; v <= static_cast<int32_t>(ds_K) && !found; ++v)
                if (strcmp(dm_char_get_n(var_name(v), "tsrevar", mark, sizeof mark), text.c_str()) == 0) found = v;
            // A temporary found by its tag is filled again: the data or the
            // range may have changed since it was made.
            auto fill = [&](int32_t v) {
                for (uint32_t o = 1; o <= ds_N; ++o) {
                    // Observations outside the requested range are set to missing, so a refilled
                    // temporary keeps no values from its earlier use.
                    const bool inside = static_cast<int64_t>(o) >= b.in_first && static_cast<int64_t>(o) <= b.in_last;
                    ds_set_num(ds_current, static_cast<uint32_t>(v), o, inside ? syn_tsop_value(op, base, o) : MV_SYS);
                }
            };
            if (found) {
                fill(found);
                put(var_name(found));
            } else {
                char name[DS_NAME_SIZE];
                util_tempname_new(name);
                if (int32_t rc = syn_newvar(name, syn_tsop_storage(ds_typ[base - 1], op))) {
                    drop_tsrevar_marks(visible);
                    return rc;
                }
                // A new variable is added at the end, so its number is the present variable count.
                const int32_t v = static_cast<int32_t>(ds_K);
                memcpy(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE,
                       ds_fmt + static_cast<size_t>(base - 1) * DS_FMT_SIZE, DS_FMT_SIZE);
                fill(v);
                dm_char_set(name, "tsrevar", text.c_str());
                put(name);
            }
        }
        // Checked after each name, so an overlong list stops before more temporaries are made.
        if (out.size() >= limit) {
            drop_tsrevar_marks(visible);
            return err_rc(1000);
        }
        util_poll_tick();
        if (break_flag) {
            drop_tsrevar_marks(visible);
            return 1;
        }
    }
    if (int32_t rc = res_r_post_macro("varlist", out.c_str(), RES_ORDINARY)) return rc;
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return 0;
}
