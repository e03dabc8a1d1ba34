// The ways commands compile expressions, the compiler's recovery point that
// turns any failure inside a compilation into a return code, and the
// expr_query command.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr_compiler.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/hooks.h"
#include "interp/syntax/syntax.h"

namespace {
// Set while expr_compile_cur runs.
bool constraint_compile = false;

// Puts the state of an enclosing compilation back when a nested one ends.
struct state_guard {
    expr_state saved = expr_cs;
    ~state_guard() { expr_cs = saved; }
    state_guard() = default;
    state_guard(const state_guard&) = delete;
    state_guard& operator=(const state_guard&) = delete;
};

void clear_failed(expr_prog* prog)
{
    expr_prog_clear(prog);
    prog->code_last = -1;
}
}  // namespace

// ---- Reuse of compiled programs ------------------------------------------------------
//
// A loop compiles the same expression over and over, each time with its
// macros expanded afresh: `i' < 100 becomes 1<100, 2<100, ... The compiled
// program of a text is kept, keyed by the text with its plain numeric
// literals taken out (the template), and reused for any text of the same
// template: the literals' values go into the pool slots they took. A
// program is kept only when its compilation read nothing but the text, the
// variable names and types (each look-up is repeated and must give the same
// answer before a reuse), the version, which is part of the key, numeric
// scalars, the scalars of the saved results and coefficients. Each numeric
// scalar is loaded from a pool slot of its own, which a reuse fills with
// the scalar's value then, once the name is found to read as that scalar
// still; a saved result and a coefficient must give the value they gave.
// One that read a matrix, a string scalar, a value label, the time-series
// settings or a special form is compiled afresh every time.

struct expr_trace {
    const char* base = nullptr;  // the blank-free text being compiled
    bool impure = false;
    std::vector<std::pair<std::string, int32_t>> lookups;
    std::vector<std::pair<int32_t, bool>> vars;
    struct number {
        int32_t b, e, slot;
    };
    std::vector<number> numbers;
    std::vector<int32_t> slot_uses;
    struct result {
        int cls;
        std::string name;
        int32_t found;
        double value;
    };
    std::vector<result> results;
    // The numeric scalars read, each into a slot of its own, with the value
    // that goes in when the compilation ends.
    struct scalar {
        std::string name;
        int32_t slot;
        double value;
    };
    std::vector<scalar> scalars;
    struct coef {
        std::string text;
        double value;
        int32_t column;
    };
    std::vector<coef> coefs;
};

void expr_trace_impure()
{
    if (expr_cs.trace) expr_cs.trace->impure = true;
}

void expr_trace_lookup(const char* name, int32_t result)
{
    if (expr_trace* t = expr_cs.trace) t->lookups.emplace_back(name, result);
}

void expr_trace_var(int32_t v, bool str)
{
    if (expr_trace* t = expr_cs.trace) t->vars.emplace_back(v, str);
}

void expr_trace_number(const char* b, const char* e, int32_t slot)
{
    if (expr_trace* t = expr_cs.trace)
        t->numbers.push_back({static_cast<int32_t>(b - t->base), static_cast<int32_t>(e - t->base), slot});
}

void expr_trace_result(int cls, const char* name, int32_t found, double value)
{
    if (expr_trace* t = expr_cs.trace) t->results.push_back({cls, name, found, value});
}

void expr_trace_coef(const char* b, const char* e, double value, int32_t column)
{
    if (expr_trace* t = expr_cs.trace) t->coefs.push_back({std::string(b, e), value, column});
}

bool expr_scalar_slot(const char* name)
{
    expr_trace* t = expr_cs.trace;
    if (!t || t->impure) return false;
    const void* p = obj_find_plain(name, OBJ_SCALAR);
    if (!p || obj_user_length(p) != 0 || t->scalars.size() >= static_cast<size_t>(EXPR_MAX_NUMS) ||
        strlen(name) > static_cast<size_t>(OBJ_NAME_MAX))
        return false;
    double value;
    memcpy(&value, p, sizeof value);
    // No number equals NaN, so the pool gives this slot to no literal.
    const int32_t slot = expr_add_number(expr_cs.prog, std::numeric_limits<double>::quiet_NaN());
    expr_emit(OP_NUM, slot, EXPR_T_NUM);
    t->scalars.push_back({name, slot, value});
    return true;
}

void expr_trace_slot(int32_t slot)
{
    expr_trace* t = expr_cs.trace;
    if (!t) return;
    if (static_cast<size_t>(slot) >= t->slot_uses.size()) t->slot_uses.resize(static_cast<size_t>(slot) + 1, 0);
    ++t->slot_uses[static_cast<size_t>(slot)];
}

namespace {

struct kept_program {
    std::vector<int16_t> code;
    std::vector<double> nums;
    std::vector<int32_t> token_slot;  // the pool slot of each literal taken out
    std::vector<double> fixed;        // the numbers of the other slots
    std::vector<std::pair<std::string, int32_t>> lookups;
    bool lookups_none = true;  // every look-up found no variable
    std::vector<std::pair<int32_t, bool>> vars;
    std::vector<expr_trace::result> results;
    struct scalar {
        std::string name;
        int32_t slot;
    };
    std::vector<scalar> scalars;
    std::vector<expr_trace::coef> coefs;
    // When the coefficients were last found to read as they read (their
    // look-up is long): the count of what may change results, the store's
    // epoch and the abbreviation setting then.
    mutable struct {
        bool known = false;
        uint64_t changes = 0, epoch = 0;
        uint8_t varabbrev = 0;
    } coefs_seen;
    int32_t sum_top = -1;
    uint8_t result_kind = EXPR_NUMERIC;
    uint8_t zero_on_error = 0;
    uint64_t serial = 0;  // which keeping made it (a program kept again in its place has another)
};
uint64_t kept_serial = 0;

constexpr size_t KEPT_MAX = 2048;
// Looked up by a view of the key being built, without a copy.
struct key_hash {
    using is_transparent = void;
    size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
};
std::unordered_map<std::string, kept_program, key_hash, std::equal_to<>> kept;
// Counts the clearings of kept, after which no pointer into it holds.
uint64_t kept_generation = 0;

// A literal taken out of the text: its range.
struct literal {
    int32_t b, e;
    double value;  // read while the template is made, when digits (integer) says so
    bool integer;
};

struct operator_side_table {
    bool is[256] = {};
    constexpr operator_side_table()
    {
        for (const char* p = "()[],+-*/^<>=!~&|"; *p; ++p) is[static_cast<unsigned char>(*p)] = true;
    }
};
constexpr operator_side_table OPERATOR_SIDE;

// The bytes a literal may stand next to.
bool operator_side(char c) { return OPERATOR_SIDE.is[static_cast<unsigned char>(c)]; }

// The template of the blank-free text t, written to key (room for t's
// length) and its length returned: each plain numeric literal (digits with
// at most one period, standing between operators) becomes byte 1 and its
// range goes to lits. Strings are kept whole. The literal after the sign
// of an exponent (1e-5) stays in the text.
size_t make_template(const char* s, size_t n, char* key, std::vector<literal>& lits)
{
    size_t k = 0;
    auto copy = [&](const char* from, size_t n) {
        memcpy(key + k, from, n);
        k += n;
    };
    for (size_t i = 0; i < n;) {
        const char c = s[i];
        if (c == '"' || (c == '`' && s[i + 1] == '"')) {
            size_t j = i + 1;
            if (c == '"') {
                while (j < n && s[j] != '"') ++j;
                j = j < n ? j + 1 : n;
            } else {
                int depth = 1;
                for (j = i + 2; j < n; ++j) {
                    if (s[j] == '`' && s[j + 1] == '"') {
                        ++depth;
                        ++j;
                    } else if (s[j] == '"' && s[j + 1] == '\'') {
                        ++j;
                        if (--depth == 0) {
                            ++j;
                            break;
                        }
                    }
                }
                if (j > n) j = n;
            }
            copy(s + i, j - i);
            i = j;
            continue;
        }
        const bool starts = (c >= '0' && c <= '9') || c == '.';
        if (starts && (i == 0 || operator_side(s[i - 1]))) {
            // The leading digits (their value kept while it is exact), then
            // any further digits and periods.
            size_t j = i;
            uint64_t x = 0;
            while (j < n && s[j] >= '0' && s[j] <= '9') {
                x = x * 10 + static_cast<uint64_t>(s[j] - '0');
                ++j;
            }
            int digits = static_cast<int>(j - i), dots = 0;
            while (j < n && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) {
                if (s[j] == '.') ++dots;
                else ++digits;
                ++j;
            }
            const bool after_ok = j == n || operator_side(s[j]);
            const bool exponent_sign =
                i >= 2 && (s[i - 1] == '+' || s[i - 1] == '-') && strchr("dDeExX", s[i - 2]) != nullptr;
            if (digits > 0 && dots <= 1 && after_ok && !exponent_sign && j - i < 40) {
                key[k++] = '\1';
                // Up to 15 digits and no period: an integer a double holds
                // exactly, read here.
                const bool integer = dots == 0 && digits <= 15;
                lits.push_back({static_cast<int32_t>(i), static_cast<int32_t>(j), static_cast<double>(x), integer});
            } else {
                copy(s + i, j - i);
            }
            i = j;
            continue;
        }
        // A name or other word is copied whole, so that its digits stay.
        size_t j = i + 1;
        if (!operator_side(c)) {
            while (j < n && !operator_side(s[j]) && s[j] != '"' && !(s[j] == '`' && s[j + 1] == '"')) ++j;
        }
        copy(s + i, j - i);
        i = j;
    }
    return k;
}

// The value of a literal as the compiler reads it.
bool literal_value(const char* b, const char* e, double* v)
{
    char buf[48];
    const size_t n = static_cast<size_t>(e - b);
    // Up to 15 digits and no period: an integer a double holds exactly.
    if (n <= 15) {
        int64_t x = 0;
        size_t i = 0;
        for (; i < n && b[i] >= '0' && b[i] <= '9'; ++i) x = x * 10 + (b[i] - '0');
        if (i == n) {
            *v = static_cast<double>(x);
            return true;
        }
    }
    if (n >= sizeof buf) return false;
    memcpy(buf, b, n);
    buf[n] = 0;
    return syn_str_to_value(buf, v, 1) == 0;
}

int32_t lookup_now(const char* name, const char* names, int32_t count)
{
    if (count <= 0 || !names) return 0;
    const int32_t r = syn_var_find_quiet(name, set_varabbrev ? 0 : 1, names, count);
    return r < 0 ? -1 : r >= 1 && r <= count ? r : 0;
}

bool var_is_str(int32_t v)
{
    if (!ds_typ || static_cast<uint32_t>(v) > ds_K || v < 1) return false;
    return ds_is_string(ds_typ[v - 1]);
}

// Whether the saved result reads now as it read when the program was
// compiled: the same kind and, for a scalar, the same value to the bit.
bool result_same(const expr_trace::result& r)
{
    // r()'s first fast entry (a loop's r(eof)) is what the look-up finds
    // first: read in place, the cursor set as the look-up sets it.
    if (r.cls == RES_CLASS_R && (res_r_flags & RES_R_FAST) && res_r_fast.count > 0) {
        const char* a = r.name.c_str();
        const char* b = res_r_fast.names[0];
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) {
            res_cursor = {1, 0, nullptr};
            return r.found == RES_FOUND_SCALAR && memcmp(&res_r_fast.values[0], &r.value, sizeof r.value) == 0;
        }
    }
    int32_t found = res_find(r.cls, r.name.c_str());
    if (found != RES_FOUND_SCALAR && found != RES_FOUND_MACRO && found != RES_FOUND_MATRIX) found = EXPR_FOUND_NONE;
    if (found != r.found) return false;
    if (found != RES_FOUND_SCALAR) return true;
    const double v = res_found_value();
    return memcmp(&v, &r.value, sizeof v) == 0;
}

// Whether the coefficients the kept program read give the values and
// columns they gave: looked up again (silently: a failure is the next
// compilation's to report) unless nothing that may change the results
// happened since they were last found so.
bool coefs_same(const kept_program& k)
{
    if (k.coefs.empty()) return true;
    auto& seen = k.coefs_seen;
    if (seen.known && seen.changes == est_results_changes && seen.epoch == obj_store_epoch() &&
        seen.varabbrev == set_varabbrev)
        return true;
    seen.known = false;
    const uint8_t threshold = out_threshold;
    out_threshold = 5;
    bool same = true;
    for (const expr_trace::coef& c : k.coefs) {
        double value;
        int32_t column;
        bool is_value;
        const char* b = c.text.c_str();
        if (expr_coef_reference(b, b + c.text.size(), &value, &column, &is_value) != 0 || column != c.column ||
            memcmp(&value, &c.value, sizeof value) != 0) {
            same = false;
            break;
        }
    }
    out_threshold = threshold;
    if (same) seen = {true, est_results_changes, obj_store_epoch(), set_varabbrev};
    return same;
}

// The numeric scalar a name reads as in an expression that found no
// variable of the name: none when a matrix has the name.
void* numeric_scalar(const char* name)
{
    if (expr_mat_svc.exists && expr_mat_svc.exists(name)) return nullptr;
    void* p = obj_find_plain(name, OBJ_SCALAR);
    return p && obj_user_length(p) == 0 ? p : nullptr;
}

// Whether the numbers of a program whose scalar slots (scalar_slot of
// them, n) hold the values given compile alike with every number in a
// slot of its own: the compiler gives numbers that compare equal one slot,
// so a zero of the other sign than another zero of the program would take
// its sign.
bool zeros_apart(const double* nums, int32_t num_count, const kept_program& k)
{
    for (const kept_program::scalar& sc : k.scalars) {
        const double v = nums[sc.slot];
        if (v != 0) continue;
        for (int32_t j = 0; j < num_count; ++j)
            if (j != sc.slot && nums[j] == 0 && std::signbit(nums[j]) != std::signbit(v)) return false;
    }
    return true;
}

// Whether what the kept program read besides its text, its literals and
// its scalars reads the same: the variables its names found (in the
// table given; not looked at when names_known), their types, the saved
// results and the coefficients.
bool reads_same(const kept_program& k, const char* names, int32_t count, bool names_known = false)
{
    if (!names_known) {
        for (const auto& [name, result] : k.lookups)
            if (lookup_now(name.c_str(), names, count) != result) return false;
        for (const auto& [v, str] : k.vars)
            if (var_is_str(v) != str) return false;
    }
    for (const expr_trace::result& r : k.results)
        if (!result_same(r)) return false;
    return k.coefs.empty() || coefs_same(k);
}

// Puts the kept program into prog when what it read is unchanged and every
// literal reads as a number; false otherwise.
// The checks of reuse: true when what the kept program read is unchanged
// and every literal reads as a number, their values into values (64), and
// the values of its scalars into scalar_values (one per scalar read).
bool reuse_ok(const kept_program& k, const char* text, std::span<const literal> lits, double* values,
              const char* names, int32_t count, double* scalar_values)
{
    if (lits.size() != k.token_slot.size()) return false;
    if (lits.size() > 64) return false;
    for (size_t i = 0; i < lits.size(); ++i) {
        if (lits[i].integer) values[i] = lits[i].value;
        else if (!literal_value(text + lits[i].b, text + lits[i].e, &values[i])) return false;
    }
    // The compiler gives equal numbers one slot; the kept program has a slot
    // for each literal, so a text with a number twice is compiled afresh,
    // and the program of a text never depends on what was compiled before.
    for (size_t i = 0; i < lits.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (values[i] == values[j]) return false;
        for (double f : k.fixed)
            if (values[i] == f) return false;
    }
    if (!reads_same(k, names, count)) return false;
    for (size_t i = 0; i < k.scalars.size(); ++i) {
        const void* p = numeric_scalar(k.scalars[i].name.c_str());
        if (!p) return false;
        memcpy(&scalar_values[i], p, sizeof scalar_values[i]);
    }
    return true;
}

// The numbers of the kept program with the literals' and scalars' values
// in their slots, into prog; false when its zeros would not be kept apart.
bool fill_numbers(const kept_program& k, std::span<const literal> lits, const double* values,
                  const double* scalar_values, expr_prog* prog)
{
    if (!k.nums.empty()) memcpy(prog->num_pool, k.nums.data(), k.nums.size() * sizeof(double));
    prog->num_count = static_cast<int32_t>(k.nums.size());
    for (size_t i = 0; i < lits.size(); ++i) prog->num_pool[k.token_slot[i]] = values[i];
    for (size_t i = 0; i < k.scalars.size(); ++i) prog->num_pool[k.scalars[i].slot] = scalar_values[i];
    return k.scalars.empty() || zeros_apart(prog->num_pool, prog->num_count, k);
}

void fill_code(const kept_program& k, expr_prog* prog)
{
    memcpy(prog->code, k.code.data(), k.code.size() * sizeof(int16_t));
    prog->code_last = static_cast<int32_t>(k.code.size()) - 1;
    prog->sum_top = k.sum_top;
    prog->uses_matrices = 0;
    prog->rc = 0;
    prog->zero_on_error = k.zero_on_error;
    prog->result_kind = k.result_kind;
}

bool reuse(const kept_program& k, const char* text, std::span<const literal> lits, expr_prog* prog,
           const char* names, int32_t count)
{
    double values[64];
    double scalar_values[EXPR_MAX_NUMS];
    if (!reuse_ok(k, text, lits, values, names, count, scalar_values)) return false;
    if (!fill_numbers(k, lits, values, scalar_values, prog)) return false;
    fill_code(k, prog);
    ++expr_tally.found;
    return true;
}

// Keeps the program just compiled when its compilation read nothing it may
// not: under the template of its text (template_key) when each literal
// taken out of the text was read into a slot of its own, else under the
// text itself (exact_key), its numbers as they are. The program kept, or
// null.
const kept_program* keep(std::string_view template_key, std::string_view exact_key, const std::vector<literal>& lits,
                         const expr_trace& t, const expr_prog* prog)
{
    if (t.impure || prog->str_count != 0 || prog->uses_matrices || prog->var_refs) return nullptr;
    if (prog->code_last < 0) return nullptr;
    kept_program k;
    k.serial = ++kept_serial;
    auto slots_of_literals = [&] {
        if (lits.size() > 64) return false;
        k.token_slot.assign(lits.size(), -1);
        for (const expr_trace::number& n : t.numbers) {
            for (size_t i = 0; i < lits.size(); ++i) {
                if (lits[i].b != n.b || lits[i].e != n.e) continue;
                if (k.token_slot[i] != -1) return false;
                k.token_slot[i] = n.slot;
            }
        }
        for (size_t i = 0; i < lits.size(); ++i) {
            const int32_t slot = k.token_slot[i];
            if (slot < 0 || static_cast<size_t>(slot) >= t.slot_uses.size() ||
                t.slot_uses[static_cast<size_t>(slot)] != 1)
                return false;
        }
        return true;
    };
    const bool templated = slots_of_literals();
    auto scalar_slot = [&](int32_t slot) {
        for (const expr_trace::scalar& sc : t.scalars)
            if (sc.slot == slot) return true;
        return false;
    };
    if (templated) {
        for (int32_t slot = 0; slot < prog->num_count; ++slot)
            if (std::find(k.token_slot.begin(), k.token_slot.end(), slot) == k.token_slot.end() && !scalar_slot(slot))
                k.fixed.push_back(prog->num_pool[slot]);
    } else {
        k.token_slot.clear();
    }
    for (const expr_trace::scalar& sc : t.scalars) k.scalars.push_back({sc.name, sc.slot});
    k.coefs = t.coefs;
    k.code.assign(prog->code, prog->code + prog->code_last + 1);
    k.nums.assign(prog->num_pool, prog->num_pool + prog->num_count);
    k.lookups = t.lookups;
    for (const auto& lookup : t.lookups) k.lookups_none = k.lookups_none && lookup.second == 0;
    k.vars = t.vars;
    k.results = t.results;
    k.sum_top = prog->sum_top;
    k.result_kind = prog->result_kind;
    k.zero_on_error = prog->zero_on_error;
    if (kept.size() >= KEPT_MAX) {
        kept.clear();
        ++kept_generation;
    }
    auto placed = kept.insert_or_assign(std::string(templated ? template_key : exact_key), std::move(k));
    return &placed.first->second;
}

// The key of the text being compiled (only the outermost compilation
// keeps its program, so one serves) and the literals taken out of it.
std::string key;
size_t key_len = 0;
std::vector<literal> lits;

// Makes the key of the blank-free text t (n bytes) and looks it up.
auto find_kept(const char* t, size_t n, int type, int stop_at_bracket)
{
    lits.clear();
    constexpr size_t HEAD = 6;
    if (key.size() < n + HEAD) key.resize(n + HEAD + 64);
    char* k = key.data();
    k[0] = static_cast<char>(type + 1);
    k[1] = static_cast<char>(stop_at_bracket ? 2 : 1);
    k[2] = static_cast<char>(constraint_compile ? 2 : 1);
    memcpy(k + 3, &set_version, sizeof set_version);
    k[5] = 0;
    key_len = HEAD + make_template(t, n, k + HEAD, lits);
    return kept.find(std::string_view(k, key_len));
}

// The key of the blank-free text t (n bytes) itself, its literals left in:
// the head of the template's key, marked apart from it.
std::string exact_key;
std::string_view make_exact_key(const char* t, size_t n)
{
    exact_key.assign(key.data(), 6);
    exact_key[5] = 1;
    exact_key.append(t, n);
    return exact_key;
}

const std::vector<literal> no_literals;

// The texts as written (from their first non-blank byte to the byte that
// ended the expression) that the last compilations read, each with the
// program kept for it and the literals taken out of its blank-free text:
// the same bytes lex to the same text, so a loop's condition or assignment
// written with names is found again without the lexer and the parser.
struct raw_memo {
    std::string raw;
    char stop = 0;  // the byte that ended the expression ('{' or the end of the line)
    int type = 0;
    int16_t version = 0;
    uint64_t generation = 0;
    const kept_program* k = nullptr;
    std::string text;  // blank-free
    std::vector<literal> lits;
};
constexpr size_t RAW_MEMOS = 8;
raw_memo raw_memos[RAW_MEMOS];
size_t raw_memo_next = 0;

bool raw_matches(const raw_memo& m, const char* p, size_t n, char stop, int type)
{
    if (!m.k || m.generation != kept_generation || m.raw.size() != n || m.stop != stop || m.type != type ||
        m.version != set_version)
        return false;
    // Eight bytes at a time in place: the texts are short.
    const char* r = m.raw.data();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        memcpy(&a, r + i, 8);
        memcpy(&b, p + i, 8);
        if (a != b) return false;
    }
    for (; i < n; ++i)
        if (r[i] != p[i]) return false;
    return true;
}

// Notes the program kept for the text written at [p, stop) (a compilation
// that ended at a brace or at the end of the line).
void note_raw(const char* p, const char* stop, int type, int stop_at_bracket, const kept_program* k,
              const std::string& text, const std::vector<literal>& literals)
{
    if (!k || stop_at_bracket || constraint_compile || !p || stop < p || (*stop != '{' && *stop != 0)) return;
    const auto n = static_cast<size_t>(stop - p);
    if (n > 256) return;
    raw_memo* slot = nullptr;
    for (raw_memo& m : raw_memos)
        if (raw_matches(m, p, n, *stop, type)) slot = &m;
    if (!slot) slot = &raw_memos[raw_memo_next++ % RAW_MEMOS];
    slot->raw.assign(p, n);
    slot->stop = *stop;
    slot->type = type;
    slot->version = set_version;
    slot->generation = kept_generation;
    slot->k = k;
    slot->text = text;
    slot->lits = literals;
}

const raw_memo* last_raw = nullptr;

const raw_memo* find_raw(const char* p, const char* end, int type)
{
    const auto n = static_cast<size_t>(end - p);
    if (last_raw && raw_matches(*last_raw, p, n, *end, type)) return last_raw;
    for (const raw_memo& m : raw_memos)
        if (raw_matches(m, p, n, *end, type)) return last_raw = &m;
    return nullptr;
}

}  // namespace

void expr_forget_kept()
{
    kept.clear();
    ++kept_generation;
}

namespace {

// The lexer's buffers, one per level of nested compilation.
std::vector<std::unique_ptr<std::string>> lex_buffers;
size_t lex_level = 0;

struct lex_buffer_scope {
    std::string* text;
    lex_buffer_scope()
    {
        if (lex_level == lex_buffers.size()) {
            lex_buffers.push_back(std::make_unique<std::string>());
            lex_buffers.back()->reserve(static_cast<size_t>(conslen > 0 ? conslen : 256));
        }
        text = lex_buffers[lex_level++].get();
    }
    ~lex_buffer_scope() { --lex_level; }
    lex_buffer_scope(const lex_buffer_scope&) = delete;
    lex_buffer_scope& operator=(const lex_buffer_scope&) = delete;
};

}  // namespace

namespace {
// The program the outermost compilation last found or kept (null: none),
// and the program it compiled into.
const kept_program* last_kept = nullptr;
const expr_prog* last_prog = nullptr;
// The program expr_compile_kept found, as it finds it.
const kept_program* found_now = nullptr;
}  // namespace

expr_tally_counts expr_tally;

int32_t expr_compile_core(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                          const char* names, int32_t name_count, int matrix_literal)
{
    if (lex_level == 0) {
        last_kept = nullptr;
        last_prog = prog;
    }
    // A compilation inside another is something the outer one read.
    expr_trace_impure();
    const lex_buffer_scope buffer;
    std::string& text = *buffer.text;
    expr_prog_clear(prog);
    prog->text_begin = tok_skip_blanks(cur);
    if (int32_t rc = expr_lex(cur, text, stop_at_bracket, matrix_literal)) {
        clear_failed(prog);
        return rc;
    }
    prog->text_end = cur->pos;
    if (scan_only) return 0;

    // Only a compilation against the dataset's own names, outside matrix
    // expressions and not nested in another, is kept.
    bool keepable = !names && !prog->var_refs && type != 4 && type != 5 && !matrix_literal && lex_level == 1 &&
                    text.size() < 4096;
    if (!names) {
        names = ds_nam;
        name_count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
        if (name_count < 0) name_count = 0;
    }
    if (keepable) {
        auto it = find_kept(text.c_str(), text.size(), type, stop_at_bracket);
        if (it != kept.end() && reuse(it->second, text.c_str(), lits, prog, names, name_count)) {
            note_raw(prog->text_begin, prog->text_end, type, stop_at_bracket, &it->second, text, lits);
            last_kept = &it->second;
            return 0;
        }
        auto exact = kept.find(make_exact_key(text.c_str(), text.size()));
        if (exact != kept.end() && reuse(exact->second, text.c_str(), no_literals, prog, names, name_count)) {
            note_raw(prog->text_begin, prog->text_end, type, stop_at_bracket, &exact->second, text, no_literals);
            last_kept = &exact->second;
            return 0;
        }
    }

    prog->names = names;
    prog->name_count = name_count;
    ++expr_tally.compiled;
    int32_t rc = 0;
    expr_trace trace;
    trace.base = text.c_str();
    auto parse = [&](bool traced) {
        state_guard guard;
        expr_cs = expr_state{};
        expr_cs.prog = prog;
        expr_cs.matrix_literal = matrix_literal != 0;
        expr_cs.constraint = constraint_compile;
        if (traced) expr_cs.trace = &trace;
        try {
            expr_parse_top(text.c_str(), type);
        } catch (const expr_compile_error& e) {
            rc = e.rc;
        }
    };
    parse(keepable);
    if (rc == 0 && !trace.scalars.empty()) {
        // The scalars' values of now go into their slots; a zero that a
        // compilation with the values in place would give another sign is
        // compiled so, and kept as nothing.
        for (const expr_trace::scalar& sc : trace.scalars) prog->num_pool[sc.slot] = sc.value;
        bool apart = true;
        for (const expr_trace::scalar& sc : trace.scalars) {
            if (sc.value != 0) continue;
            for (int32_t j = 0; j < prog->num_count; ++j)
                if (j != sc.slot && prog->num_pool[j] == 0 && std::signbit(prog->num_pool[j]) != std::signbit(sc.value))
                    apart = false;
        }
        if (!apart) {
            expr_prog_clear(prog);
            trace = expr_trace{};
            parse(false);
            keepable = false;
        }
    }
    prog->names = nullptr;
    prog->name_count = 0;
    if (rc) {
        clear_failed(prog);
    } else if (keepable) {
        const std::string_view exact = make_exact_key(text.c_str(), text.size());
        const kept_program* k = keep(std::string_view(key.data(), key_len), exact, lits, trace, prog);
        if (k) note_raw(prog->text_begin, prog->text_end, type, stop_at_bracket, k, text,
                        k->token_slot.empty() ? no_literals : lits);
        last_kept = k;
    }
    return rc;
}

namespace {
// The bytes of a plain numeric expression; those among them that the lexer
// counts as operators.
enum : uint8_t { PLAIN_NONE, PLAIN_BLANK, PLAIN_NUMBER, PLAIN_OTHER };
struct plain_table {
    uint8_t kind[256] = {};  // PLAIN_NONE: not a byte of a plain expression
    bool op[256] = {};
    constexpr plain_table()
    {
        for (const char* p = "()+-*/^<>=!~&|"; *p; ++p) kind[static_cast<unsigned char>(*p)] = PLAIN_OTHER;
        for (const char* p = "0123456789."; *p; ++p) kind[static_cast<unsigned char>(*p)] = PLAIN_NUMBER;
        kind[static_cast<unsigned char>(' ')] = kind[static_cast<unsigned char>('\t')] = PLAIN_BLANK;
        for (const char* p = "|&=><+-*/^!~"; *p; ++p) op[static_cast<unsigned char>(*p)] = true;
    }
};
constexpr plain_table PLAIN;

// The template (as make_template makes it) of the blank-free text of
// p..end, after the key's head already in key, and the literals taken out
// into lits; the key's length. 0 unless every byte is plain and the lexer,
// started at p, would read all of them and stop at end without a complaint.
// In plain text every byte beside a number stands for an operator, so
// each number is a literal when it has digits, at most one period and
// fewer than 40 bytes; its blanks must not split it.
// At most LITERALS_MAX literals are taken out (more: 0 with *lit_count past
// it, and the text is compiled afresh, as reuse would refuse it).
constexpr size_t LITERALS_MAX = 64;
// Each literal's range in the text as written goes to written_at.
size_t plain_template(const char* p, const char* end, char* key, size_t head, size_t cap, char* text,
                      literal* lits, size_t* lit_count, int32_t (*written_at)[2])
{
    // Neither the template nor the text is longer than the text as written.
    if (end - p <= 0 || static_cast<size_t>(end - p) + head >= cap) return 0;
    const char* const start = p;
    size_t k = head, n = 0;
    char prev = '+';
    int paren = 0;
    bool skipped = false;
    auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    while (p < end) {
        const char c = *p;
        const uint8_t kind = PLAIN.kind[static_cast<unsigned char>(c)];
        if (kind == PLAIN_NONE) return 0;
        if (kind == PLAIN_BLANK) {
            skipped = true;
            ++p;
            continue;
        }
        if (paren == 0) {
            // Where the lexer would end the expression early.
            if (c == '=' && p[1] != '=' && !PLAIN.op[static_cast<unsigned char>(prev)]) return 0;
            if (skipped && !PLAIN.op[static_cast<unsigned char>(c)] && !PLAIN.op[static_cast<unsigned char>(prev)])
                return 0;
        }
        skipped = false;
        if (kind == PLAIN_NUMBER) {
            // The number is copied to the text as it is read.
            const char* b = p;
            char* t = text + n;
            uint64_t x = 0;
            while (p < end && digit(*p)) {
                x = x * 10 + static_cast<uint64_t>(*p - '0');
                *t++ = *p++;
            }
            int digits = static_cast<int>(p - b), dots = 0;
            for (; p < end && (digit(*p) || *p == '.'); ++p) {
                if (*p == '.') ++dots;
                else ++digits;
                *t++ = *p;
            }
            const size_t len = static_cast<size_t>(p - b);
            // A blank and then more of a number: the lexer would join them.
            const char* q = p;
            while (q < end && (*q == ' ' || *q == '\t')) ++q;
            if (q != p && q < end && (digit(*q) || *q == '.')) return 0;
            if (digits > 0 && dots <= 1 && len < 40) {
                if (*lit_count == LITERALS_MAX) {
                    *lit_count = LITERALS_MAX + 1;
                    return 0;
                }
                key[k++] = '\1';
                written_at[*lit_count][0] = static_cast<int32_t>(b - start);
                written_at[*lit_count][1] = static_cast<int32_t>(p - start);
                // Up to 15 digits and no period: x is exact.
                lits[(*lit_count)++] = {static_cast<int32_t>(n), static_cast<int32_t>(n + len), static_cast<double>(x),
                                        dots == 0 && digits <= 15};
            } else {
                memcpy(key + k, b, len);
                k += len;
            }
            n += len;
            prev = p[-1];
            continue;
        }
        if (c == '(') ++paren;
        else if (c == ')' && paren-- == 0) return 0;
        key[k++] = c;
        text[n++] = c;
        prev = c;
        ++p;
    }
    if (n == 0 || paren != 0 || PLAIN.op[static_cast<unsigned char>(prev)]) return 0;
    text[n] = 0;
    return k;
}

// The programs last found by expr_compile_kept, by key, so that a loop's
// few expressions are found again without hashing.
struct recent_kept {
    std::string key;
    const kept_program* k = nullptr;
    uint64_t generation = 0;
};
recent_kept recent[4];
unsigned recent_next = 0;

constexpr size_t KEPT_HEAD = 6, KEPT_CAP = 256;

// The texts as written whose programs expr_compile_kept last found, when
// each literal in them is an integer of at most 15 digits. The same text
// with other such integers in those places has the same template, and the
// integers are its literals: a loop's condition or assignment, which
// differs from pass to pass only in the numbers its macros gave, is
// matched against the text as written, without the template being made
// again or looked up.
struct written_memo {
    char text[KEPT_CAP];
    size_t n = 0;
    int type = 0;
    int16_t version = 0;
    uint64_t generation = 0;
    const kept_program* k = nullptr;
    size_t lit_count = 0;
    int32_t at[LITERALS_MAX][2];  // each literal's range in text
};
constexpr unsigned WRITTEN_MEMOS = 4;
written_memo written[WRITTEN_MEMOS];
unsigned written_next = 0, written_last = 0, written_used = 0;

// Whether p..end is the memo's text with an integer of 1 to 15 digits in
// the place of each literal; their values into lits.
bool matches_written(const written_memo& m, const char* p, const char* end, literal* lits, int32_t (*pos)[2])
{
    const auto n = static_cast<size_t>(end - p);
    size_t i = 0, j = 0;
    for (size_t l = 0; l < m.lit_count; ++l) {
        const auto same = static_cast<size_t>(m.at[l][0]) - j;
        if (i + same > n) return false;
        for (size_t s = 0; s < same; ++s)
            if (p[i + s] != m.text[j + s]) return false;
        i += same;
        uint64_t x = 0;
        size_t d = 0;
        for (; i + d < n; ++d) {
            const unsigned c = static_cast<unsigned>(static_cast<unsigned char>(p[i + d])) - '0';
            if (c >= 10) break;
            x = x * 10 + c;
        }
        if (d == 0 || d > 15) return false;
        pos[l][0] = static_cast<int32_t>(i);
        pos[l][1] = static_cast<int32_t>(i + d);
        i += d;
        if (i < n && p[i] == '.') return false;
        j = static_cast<size_t>(m.at[l][1]);
        lits[l] = {0, 0, static_cast<double>(x), true};
    }
    if (n - i != m.n - j) return false;
    for (; i < n; ++i, ++j)
        if (p[i] != m.text[j]) return false;
    return true;
}

// Notes the text as written whose template found k, unless one of its
// literals is read from its text.
void note_written(const char* p, size_t n, int type, const kept_program* k, const literal* lits, size_t lit_count,
                  const int32_t (*at)[2])
{
    for (size_t l = 0; l < lit_count; ++l)
        if (!lits[l].integer || at[l][1] - at[l][0] > 15) return;
    written_memo& m = written[written_next++ % WRITTEN_MEMOS];
    if (written_used < WRITTEN_MEMOS) ++written_used;
    memcpy(m.text, p, n);
    m.n = n;
    m.type = type;
    m.version = set_version;
    m.generation = kept_generation;
    m.k = k;
    m.lit_count = lit_count;
    memcpy(m.at, at, lit_count * sizeof at[0]);
}
}  // namespace

namespace {
expr_kept_find* kept_finding = nullptr;
// Set while a text's program is found by its template even where the text
// as it stands was compiled before (whose finding knows no places of its
// literals).
bool placing = false;

// Notes where the program was found when a caller asked and every literal
// is an integer of up to 15 digits; at is null when it was found by the very
// text (whose literals have no places then).
void note_found(const kept_program* k, int type, const char* p, const literal* lits, size_t lit_count,
                const int32_t (*at)[2])
{
    expr_kept_find* f = kept_finding;
    if (!f) return;
    f->k = nullptr;
    if (lit_count > static_cast<size_t>(EXPR_KEPT_LITERALS)) return;
    for (size_t l = 0; l < lit_count; ++l) {
        if (!lits[l].integer || (at && at[l][1] - at[l][0] > 15)) return;
        f->values[l] = lits[l].value;
        f->at[l][0] = at ? at[l][0] : -1;
        f->at[l][1] = at ? at[l][1] : -1;
    }
    f->exact = !at;
    f->k = k;
    f->generation = kept_generation;
    f->type = type;
    f->version = set_version;
    f->base = p;
    f->lit_count = static_cast<int32_t>(lit_count);
}
}  // namespace

bool expr_compile_kept_find(const char* p, const char* end, expr_prog* prog, int type, expr_kept_find* found)
{
    found->k = nullptr;
    kept_finding = found;
    const bool ok = expr_compile_kept(p, end, prog, type);
    kept_finding = nullptr;
    if (!ok) found->k = nullptr;
    return ok;
}

bool expr_reuse_kept(const expr_kept_find& f, const double* values, expr_prog* prog)
{
    if (!f.k || f.generation != kept_generation || f.version != set_version) return false;
    if (prog->var_refs || lex_level != 0 || constraint_compile) return false;
    literal lits[EXPR_KEPT_LITERALS];
    for (int32_t l = 0; l < f.lit_count; ++l) lits[l] = {0, 0, values[l], true};
    int32_t count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
    if (count < 0) count = 0;
    return reuse(*static_cast<const kept_program*>(f.k), "",
                 std::span<const literal>(lits, static_cast<size_t>(f.lit_count)), prog, ds_nam, count);
}

namespace {
bool reads_numbers_only(const kept_program& k)
{
    return k.lookups.empty() && k.vars.empty() && k.results.empty() && k.scalars.empty() && k.coefs.empty();
}

// reuse_ok's checks for a program that read nothing but its numbers: the
// values apart from one another and from its fixed numbers.
bool numbers_fit(const kept_program& k, const expr_kept_find& f, const double* values)
{
    const auto n = static_cast<size_t>(f.lit_count);
    if (n != k.token_slot.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < i; ++j)
            if (values[i] == values[j]) return false;
        for (double fixed : k.fixed)
            if (values[i] == fixed) return false;
    }
    return true;
}
}  // namespace

uint64_t expr_kept_generation() { return kept_generation; }

bool expr_kept_numbers_only(const expr_kept_find& f)
{
    return f.k && f.generation == kept_generation && f.version == set_version &&
           reads_numbers_only(*static_cast<const kept_program*>(f.k));
}

int32_t expr_kept_in_place_slots(const expr_kept_find& f, uint64_t filled, const int32_t** slots, const double** fixed,
                                 int32_t* fixed_count)
{
    if (!f.k || f.generation != kept_generation || f.version != set_version) return -1;
    if (lex_level != 0 || constraint_compile) return -1;
    const auto& k = *static_cast<const kept_program*>(f.k);
    if (filled == 0 || filled != k.serial || !reads_numbers_only(k) ||
        static_cast<size_t>(f.lit_count) != k.token_slot.size())
        return -1;
    *slots = k.token_slot.data();
    *fixed = k.fixed.data();
    *fixed_count = static_cast<int32_t>(k.fixed.size());
    return f.lit_count;
}

bool expr_kept_reads_one_r(const expr_kept_find& f, uint64_t filled, const char** name, double* value)
{
    if (!f.k || f.generation != kept_generation || f.version != set_version) return false;
    if (lex_level != 0 || constraint_compile) return false;
    const auto& k = *static_cast<const kept_program*>(f.k);
    if (filled == 0 || filled != k.serial || !k.lookups.empty() || !k.vars.empty() || k.results.size() != 1 ||
        static_cast<size_t>(f.lit_count) != k.token_slot.size())
        return false;
    const expr_trace::result& r = k.results[0];
    if (r.cls != RES_CLASS_R || r.found != RES_FOUND_SCALAR) return false;
    *name = r.name.c_str();
    *value = r.value;
    return true;
}

namespace {
// expr_reuse_kept_owned of a program that read more than its numbers, or
// that the line's program does not hold yet (its frame holds the literals
// checked, which the common case does without).
[[gnu::noinline]] bool reuse_kept_owned_slow(const expr_kept_find& f, const kept_program& k, const double* values,
                                             expr_prog* prog, uint64_t* filled)
{
    if (*filled == 0 || *filled != k.serial) {
        *filled = 0;
        expr_refs_free(prog->var_refs);
        prog->var_refs = nullptr;
        expr_prog_free(prog);
        if (!expr_reuse_kept(f, values, prog)) return false;
        *filled = k.serial;
        return true;
    }
    literal lits[EXPR_KEPT_LITERALS];
    for (int32_t l = 0; l < f.lit_count; ++l) lits[l] = {0, 0, values[l], true};
    int32_t count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
    if (count < 0) count = 0;
    double checked[64];
    double scalar_values[EXPR_MAX_NUMS];
    if (!reuse_ok(k, "", std::span<const literal>(lits, static_cast<size_t>(f.lit_count)), checked, ds_nam, count,
                  scalar_values)) {
        *filled = 0;
        return false;
    }
    for (int32_t l = 0; l < f.lit_count; ++l) prog->num_pool[k.token_slot[static_cast<size_t>(l)]] = checked[l];
    for (size_t i = 0; i < k.scalars.size(); ++i) prog->num_pool[k.scalars[i].slot] = scalar_values[i];
    if (!k.scalars.empty() && !zeros_apart(prog->num_pool, prog->num_count, k)) {
        *filled = 0;
        return false;
    }
    expr_sums_clear(prog);
    prog->rc = 0;
    ++expr_tally.found;
    return true;
}
}  // namespace

bool expr_reuse_kept_owned(const expr_kept_find& f, const double* values, expr_prog* prog, uint64_t* filled)
{
    if (!f.k || f.generation != kept_generation || f.version != set_version) return false;
    if (lex_level != 0 || constraint_compile) return false;
    const auto& k = *static_cast<const kept_program*>(f.k);
    // The program is this kept one already and read nothing but its
    // numbers: its literals take the values, as a reuse would put them
    // (reuse_ok's checks come down to the numbers' own, made in place),
    // and it starts afresh.
    if (*filled == 0 || *filled != k.serial || !reads_numbers_only(k))
        return reuse_kept_owned_slow(f, k, values, prog, filled);
    const auto n = static_cast<size_t>(f.lit_count);
    if (!numbers_fit(k, f, values)) {
        *filled = 0;
        return false;
    }
    for (size_t l = 0; l < n; ++l) prog->num_pool[k.token_slot[l]] = values[l];
    expr_sums_clear(prog);
    prog->rc = 0;
    ++expr_tally.found;
    return true;
}

namespace {
// A text that is not plain arithmetic (names, calls) whose program was kept
// under its template: the text lexed as the compiler lexes it (which only
// drops its blanks, as it holds no string), its template looked up and the
// program reused, and the text noted as written with the places of its
// literals, so that the same text with other integers there is found again
// at once (matches_written). False when the lexer would not read the
// whole text (its complaint unshown), or nothing serves it.
bool lexed_kept(const char* p, const char* end, expr_prog* prog, int type, int32_t count)
{
    const auto n = static_cast<size_t>(end - p);
    if (n == 0 || n + KEPT_HEAD >= KEPT_CAP || memchr(p, '"', n) || memchr(p, '`', n)) return false;
    char written_text[KEPT_CAP];
    memcpy(written_text, p, n);
    written_text[n] = 0;
    static tok_cursor cur;
    static std::string text;
    tok_init(&cur, written_text);
    const uint8_t threshold = out_threshold;
    out_threshold = 5;
    const int32_t rc = expr_lex(&cur, text, 0, 0);
    out_threshold = threshold;
    if (rc || cur.pos != written_text + n || text.empty()) return false;
    auto it = find_kept(text.c_str(), text.size(), type, 0);
    if (it == kept.end() || !reuse(it->second, text.c_str(), lits, prog, ds_nam, count)) return false;
    const kept_program* k = &it->second;
    found_now = k;
    // Each byte of the lexed text where it stands in the text as written.
    int32_t written_at[KEPT_CAP];
    size_t m = 0;
    for (size_t w = 0; w < n && m < text.size(); ++w)
        if (written_text[w] != ' ' && written_text[w] != '\t') written_at[m++] = static_cast<int32_t>(w);
    if (m != text.size() || lits.size() > LITERALS_MAX) return true;
    int32_t at[LITERALS_MAX][2];
    for (size_t l = 0; l < lits.size(); ++l) {
        at[l][0] = written_at[lits[l].b];
        at[l][1] = written_at[lits[l].e - 1] + 1;
        // A literal split by blanks as written is found only lexed.
        if (at[l][1] - at[l][0] != lits[l].e - lits[l].b) return true;
    }
    note_written(p, n, type, k, lits.data(), lits.size(), at);
    note_found(k, type, p, lits.data(), lits.size(), at);
    return true;
}
}  // namespace

namespace {
bool compile_kept(const char* p, const char* end, expr_prog* prog, int type);
}  // namespace

bool expr_compile_kept(const char* p, const char* end, expr_prog* prog, int type)
{
    // A program found kept is the last compilation's, as one that a full
    // compilation found kept is: a loop's line holds a copy of it
    // (expr_held_take) however its text was first compiled.
    last_kept = nullptr;
    last_prog = prog;
    found_now = nullptr;
    if (!compile_kept(p, end, prog, type)) return false;
    last_kept = found_now;
    return true;
}

namespace {
bool compile_kept(const char* p, const char* end, expr_prog* prog, int type)
{
    if (prog->var_refs || lex_level != 0 || constraint_compile) return false;
    constexpr size_t HEAD = KEPT_HEAD, CAP = KEPT_CAP;
    literal found_lits[LITERALS_MAX];
    int32_t found_at[LITERALS_MAX][2];
    // A text that starts with a byte plain arithmetic does not hold is not
    // among the memos' either.
    const bool short_text = end - p > 0 && static_cast<size_t>(end - p) + HEAD < CAP;
    if (short_text) {
        for (unsigned t = 0; t < written_used; ++t) {
            const unsigned at = (written_last + t) % written_used;
            const written_memo& m = written[at];
            if (!m.k || m.generation != kept_generation || m.type != type || m.version != set_version ||
                !matches_written(m, p, end, found_lits, found_at))
                continue;
            written_last = at;
            int32_t count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
            if (count < 0) count = 0;
            if (!reuse(*m.k, "", std::span<const literal>(found_lits, m.lit_count), prog, ds_nam, count)) return false;
            found_now = m.k;
            note_found(m.k, type, p, found_lits, m.lit_count, found_at);
            return true;
        }
    }
    char k[CAP];
    char text[CAP];
    k[0] = static_cast<char>(type + 1);
    k[1] = 1;
    k[2] = 1;
    memcpy(k + 3, &set_version, sizeof set_version);
    k[5] = 0;
    size_t lit_count = 0;
    int32_t lit_at[LITERALS_MAX][2];
    const size_t n = plain_template(p, end, k, HEAD, CAP, text, found_lits, &lit_count, lit_at);
    if (n == 0) {
        if (lit_count > LITERALS_MAX) return false;
        // Not plain arithmetic: found again as the very text written, or
        // by the template of the text lexed.
        int32_t count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
        if (count < 0) count = 0;
        const raw_memo* m = placing ? nullptr : find_raw(p, end, type);
        if (!m) return lexed_kept(p, end, prog, type, count);
        if (!reuse(*m->k, m->text.c_str(), m->lits, prog, ds_nam, count)) return false;
        found_now = m->k;
        note_found(m->k, type, p, m->lits.data(), m->lits.size(), nullptr);
        return true;
    }
    const std::string_view key_now(k, n);
    const kept_program* found = nullptr;
    for (const recent_kept& r : recent) {
        if (r.k && r.generation == kept_generation && r.key == key_now) {
            found = r.k;
            break;
        }
    }
    if (!found) {
        auto it = kept.find(key_now);
        if (it == kept.end()) return false;
        found = &it->second;
        recent_kept& r = recent[recent_next++ % 4];
        r.key.assign(key_now);
        r.k = found;
        r.generation = kept_generation;
    }
    int32_t count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
    if (count < 0) count = 0;
    if (!reuse(*found, text, std::span<const literal>(found_lits, lit_count), prog, ds_nam, count)) return false;
    found_now = found;
    if (short_text) note_written(p, static_cast<size_t>(end - p), type, found, found_lits, lit_count, lit_at);
    note_found(found, type, p, found_lits, lit_count, lit_at);
    return true;
}
}  // namespace

bool expr_held_take(const expr_prog* compiled, expr_held* held)
{
    held->k = nullptr;
    if (!last_kept || compiled != last_prog || constraint_compile || compiled->str_count != 0 || compiled->var_refs ||
        compiled->code_last < 0)
        return false;
    if (!held->prog) held->prog = expr_prog_make();
    expr_prog* p = held->prog.get();
    expr_prog_clear(p);
    const auto words = static_cast<size_t>(compiled->code_last) + 1;
    memcpy(p->code, compiled->code, words * sizeof(int16_t));
    p->code_last = compiled->code_last;
    memcpy(p->num_pool, compiled->num_pool, static_cast<size_t>(compiled->num_count) * sizeof(double));
    p->num_count = compiled->num_count;
    p->sum_top = compiled->sum_top;
    p->result_kind = compiled->result_kind;
    p->uses_matrices = compiled->uses_matrices;
    p->zero_on_error = compiled->zero_on_error;
    p->text_begin = p->text_end = nullptr;
    p->rc = 0;
    const kept_program& k = *last_kept;
    held->k = last_kept;
    held->serial = k.serial;
    held->generation = kept_generation;
    held->version = set_version;
    held->epoch = 0;
    held->scalars = k.scalars.size() <= static_cast<size_t>(EXPR_HELD_SCALARS) ? static_cast<int32_t>(k.scalars.size())
                                                                                : -1;
    for (int32_t i = 0; i < held->scalars; ++i) held->slot[i] = k.scalars[static_cast<size_t>(i)].slot;
    held->no_variables = k.lookups_none && k.vars.empty();
    held->reads_results = !k.results.empty() || !k.coefs.empty();
    return true;
}

int32_t expr_held_literals(const expr_held* held, const int32_t** slots, const double** fixed, int32_t* fixed_count)
{
    if (!held->k || held->generation != kept_generation || held->version != set_version) return -1;
    const auto& k = *static_cast<const kept_program*>(held->k);
    if (k.serial != held->serial) return -1;
    *slots = k.token_slot.data();
    *fixed = k.fixed.data();
    *fixed_count = static_cast<int32_t>(k.fixed.size());
    return static_cast<int32_t>(k.token_slot.size());
}

bool expr_held_refill(expr_held* held, const char* p, const char* end, int type, expr_kept_find* found, bool placed)
{
    if (!held->k || !held->prog || held->generation != kept_generation || held->version != set_version) return false;
    expr_prog* prog = held->prog.get();
    // What the condition of a while line sets beside the compiled code.
    const uint8_t zero_on_error = prog->zero_on_error;
    expr_prog_clear(prog);
    // The line's run is counted once, when its program is made ready.
    const uint64_t counted = expr_tally.found;
    placing = placed;
    const bool same = expr_compile_kept_find(p, end, prog, type, found) && last_kept == held->k &&
                      last_kept->serial == held->serial;
    placing = false;
    expr_tally.found = counted;
    if (!same) {
        expr_prog_clear(prog);
        held->k = nullptr;
        return false;
    }
    prog->text_begin = prog->text_end = nullptr;
    prog->zero_on_error = zero_on_error;
    return true;
}

namespace {
// expr_held_ready's checks of what the program read besides its scalars,
// and its scalars found by name.
[[gnu::noinline]] bool held_ready_slow(expr_held* held, const kept_program& k, int32_t count, bool names_known)
{
    if (!reads_same(k, ds_nam, count, names_known)) return false;
    if (held->scalars >= 0) return true;
    expr_prog* prog = held->prog.get();
    for (const kept_program::scalar& sc : k.scalars) {
        const void* p = numeric_scalar(sc.name.c_str());
        if (!p) return false;
        memcpy(&prog->num_pool[sc.slot], p, sizeof(double));
    }
    return zeros_apart(prog->num_pool, prog->num_count, k);
}
}  // namespace

bool expr_held_ready(expr_held* held, bool names_known)
{
    if (!held->k || held->generation != kept_generation || held->version != set_version || lex_level != 0 ||
        constraint_compile)
        return false;
    const auto& k = *static_cast<const kept_program*>(held->k);
    if (k.serial != held->serial) return false;
    const int32_t count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
    // Without variables every name finds none, as it did when none was found.
    const bool names_same = names_known || (held->no_variables && count <= 0);
    if (!(names_same && !held->reads_results && held->scalars >= 0) && !held_ready_slow(held, k, count, names_same))
        return false;
    expr_prog* prog = held->prog.get();
    if (held->scalars > 0) {
        // The scalars' objects, found again only when the store has made,
        // freed or resized an object since they were found.
        const bool found = held->epoch == obj_store_epoch();
        bool zero = false;
        for (int32_t i = 0; i < held->scalars; ++i) {
            void* p = found ? held->scalar_at[i] : numeric_scalar(k.scalars[static_cast<size_t>(i)].name.c_str());
            if (!p) return false;
            held->scalar_at[i] = p;
            double& slot = prog->num_pool[held->slot[i]];
            memcpy(&slot, p, sizeof(double));
            zero = zero || slot == 0;
        }
        held->epoch = obj_store_epoch();
        if (zero && !zeros_apart(prog->num_pool, prog->num_count, k)) return false;
    }
    expr_sums_clear(prog);
    prog->rc = 0;
    ++expr_tally.found;
    return true;
}

bool expr_held_again(expr_held* held)
{
    const int32_t n = held->scalars;
    if (n < 0 || held->reads_results || (n > 0 && held->epoch != obj_store_epoch()) || !held->k ||
        held->generation != kept_generation || held->version != set_version || lex_level != 0 || constraint_compile ||
        static_cast<const kept_program*>(held->k)->serial != held->serial)
        return expr_held_ready(held, true);
    expr_prog* prog = held->prog.get();
    bool zero = false;
    for (int32_t i = 0; i < n; ++i) {
        double& slot = prog->num_pool[held->slot[i]];
        memcpy(&slot, held->scalar_at[i], sizeof(double));
        zero = zero || slot == 0;
    }
    // A zero's sign is looked at as a first finding looks at it.
    if (zero) return expr_held_ready(held, true);
    expr_sums_clear(prog);
    prog->rc = 0;
    ++expr_tally.found;
    return true;
}

int32_t expr_compile(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                     const char* names, int32_t name_count)
{
    prog->var_refs = nullptr;
    return expr_compile_core(cur, prog, type, stop_at_bracket, scan_only, names, name_count, 0);
}

int32_t expr_compile_cur(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only)
{
    prog->var_refs = nullptr;
    const bool saved = constraint_compile;
    constraint_compile = true;
    const int32_t rc = expr_compile_core(cur, prog, type, stop_at_bracket, scan_only, nullptr, 0, 0);
    constraint_compile = saved;
    return rc;
}

int32_t expr_compile_refs(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                          const char* names, int32_t name_count)
{
    prog->var_refs = expr_refs_new();
    if (!prog->var_refs) return err_rc(909);
    const int32_t rc = expr_compile_core(cur, prog, type, stop_at_bracket, scan_only, names, name_count, 0);
    if (rc) {
        expr_refs_free(prog->var_refs);
        prog->var_refs = nullptr;
    }
    return rc;
}

int32_t expr_compile_matrix(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                            int matrix_literal)
{
    prog->var_refs = nullptr;
    return expr_compile_core(cur, prog, type, stop_at_bracket, scan_only, nullptr, 0, matrix_literal);
}

int32_t cmd_expr_query(cmd_ctx& ctx)
{
    // expr_query [=]exp, and nothing after the expression.
    syn_implicit_eq(&ctx.cur);
    if (strcmp(tok_next(&ctx.cur, tok_delims_std), "=") != 0) return err_rc(198);
    auto prog = expr_prog_make();
    int32_t rc = expr_compile_refs(&ctx.cur, prog.get(), 3, 0, 0, nullptr, 0);
    if (rc) return rc;
    if (*tok_next(&ctx.cur, tok_delims_std)) rc = err_rc(198);
    if (!rc) {
        res_r_clear();
        rc = expr_refs_post(prog->var_refs);
        const char* kind = prog->result_kind == EXPR_NUMERIC  ? "numeric"
                           : prog->result_kind == EXPR_MATRIX ? "matrix"
                           : prog->result_kind == EXPR_STRING ? "string"
                                                              : "unknown";
        if (!rc) rc = res_r_post_macro("type", kind, RES_ORDINARY);
    }
    expr_refs_free(prog->var_refs);
    prog->var_refs = nullptr;
    return rc;
}
