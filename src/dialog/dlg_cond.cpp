// The conditions of dialog programs' if and while statements: | and &
// over negations, the forms D(), H(), Hcc() and default(), bare control
// names, and member tests such as main.ed.startsWith("reg").
//
// A condition is evaluated on the line's own text: spans are split at
// their operators outside parentheses and quotes, so nothing is copied
// but the names looked up.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/numparse.h"
#include "core/startup.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_program.h"
#include "interp/class/class_path.h"
#include "interp/expr/expr_strings.h"
#include "interp/syntax/names.h"
#include "interp/syntax/numlist.h"
#include "matrix/fv/fv_check.h"

namespace {

// This one constant both sizes the local arrays of numlist_test and check_test and is passed as
// the limit with them to syn_numlist_reals, so the two must change together. At 8 bytes a double,
// each such array takes 12,800 bytes of stack.
constexpr int NUMLIST_MAX = 1600;

// A half-open range [b, e) into text owned by the caller. There is no terminating zero at e, so
// searches go through memchr with size(), and anything needing a C string is copied out first with
// copy_span.
struct span {
    const char* b;
    const char* e;
    size_t size() const { return static_cast<size_t>(e - b); }
};

// Narrows the range only and leaves the text alone. Only the space character counts as blank; a
// span of spaces ends up empty with b equal to e.
void trim(span& s)
{
    while (s.b < s.e && *s.b == ' ') ++s.b;
    while (s.e > s.b && s.e[-1] == ' ') --s.e;
}

// dst needs room for max + 1 bytes because the zero goes after the copied text. Longer text is cut
// without notice, so a caller that must not lose characters checks the length beforehand.
void copy_span(char* dst, span s, size_t max)
{
    size_t n = s.size();
    if (n > max) n = max;
    memcpy(dst, s.b, n);
    dst[n] = 0;
}

// The next position after a quoted text that starts at p, within the span.
const char* past_quote(const char* p, const char* e)
{
    // An unclosed quote swallows the rest of the span, so no operator or parenthesis behind it is
    // seen. For a character that is not a quote this is a plain step of one.
    if (*p == '"') {
        const char* q = static_cast<const char*>(memchr(p + 1, '"', static_cast<size_t>(e - p - 1)));
        return q ? q + 1 : e;
    }
    return p + 1;
}

// Walks the span outside quoted strings, keeping the parenthesis depth,
// and returns the first character stop(p, depth) accepts, or null; depth is
// the one after a parenthesis at p is counted.
template <class Stop>
const char* walk_depth(span s, Stop stop)
{
    int depth = 0;
    for (const char* p = s.b; p < s.e;) {
        if (*p == '"') {
            p = past_quote(p, s.e);
            continue;
        }
        if (*p == '(') ++depth;
        else if (*p == ')') --depth;
        // The depth is updated before stop sees the character, so an outermost "(" is reported
        // with depth 1 and its matching ")" with depth 0. wrapped relies on this to recognise the
        // closing partner.
        if (stop(p, depth)) return p;
        ++p;
    }
    return nullptr;
}

// The first character c at parenthesis depth 0, or null.
const char* find_top(span s, char c)
{
    return walk_depth(s, [c](const char* p, int depth) {
        return *p == c && *p != '(' && *p != ')' && depth == 0;
    });
}

// Whether the "(" at s.b is closed by the last character of the span.
bool wrapped(span s)
{
    // Checking the two end characters is not enough: "(a) | (b)" starts and ends with parentheses,
    // but the first one closes after a. Stripping them would leave "a) | (b", so the partner's
    // position has to be the last character.
    if (s.size() < 2 || *s.b != '(' || s.e[-1] != ')') return false;
    const char* close = walk_depth(s, [](const char* p, int depth) { return *p == ')' && depth == 0; });
    return close == s.e - 1;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A name argument of the forms; leading blanks and dots dropped.
int32_t name_arg(span s, char* out)
{
    while (s.b < s.e && (*s.b == ' ' || *s.b == '.')) ++s.b;
    while (s.e > s.b && s.e[-1] == ' ') --s.e;
    if (s.size() == 0) return pgm_fail(9011, false, "name invalid (0 length)\n");
    if (s.size() >= static_cast<size_t>(DLG_PGM_NAME)) {
        std::string t(s.b, s.size());
        return pgm_fail(9010, false, "name |", t.c_str(), "| too long\n");
    }
    // The length check above guarantees that nothing is cut here; out must hold DLG_PGM_NAME
    // characters including the zero.
    copy_span(out, s, DLG_PGM_NAME - 1);
    return 0;
}

// Evaluates D(), H(), Hcc() and default() for the control named in arg. Names are case-sensitive,
// and an unknown word fails with 9008 before the argument is looked at. The word is cut to 31
// characters, which cannot create a false match since all four names are far shorter.
int32_t function_form(dlg_pgm_ctx& ctx, span word, span arg, bool* truth)
{
    char w[32];
    copy_span(w, word, 31);
    const bool statics = strcmp(w, "D") == 0 || strcmp(w, "H") == 0 || strcmp(w, "Hcc") == 0;
    if (!statics && strcmp(w, "default") != 0) {
        std::string t(word.b, word.size());
        return pgm_fail(9008, false, t.c_str(), "() unrecognized\n");
    }
    char name[DLG_PGM_NAME];
    if (int32_t rc = name_arg(arg, name)) return rc;
    dlg_pgm_ref ref;
    if (int32_t rc = dlg_pgm_lookup(ctx, name, &ref, true, statics)) return rc;
    // The order of tests matters: once "D" and the exact "H" are ruled out, a leading H can only
    // be Hcc, which holds when the control's string is exactly "custom". What remains is default,
    // which needs the control to be at its default and not hidden; the isdefault() member test
    // does not look at hidden.
    if (w[0] == 'D') *truth = ref.disabled;
    else if (strcmp(w, "H") == 0) *truth = ref.hidden;
    else if (w[0] == 'H') {
        const char* v = dlg_pgm_str(ref);
        *truth = v && strcmp(v, "custom") == 0;
    } else {
        *truth = !ref.hidden && dlg_pgm_at_default(ref);
    }
    return 0;
}

// The full name of an argument naming a member of this dialog.
int32_t dialog_object(dlg_pgm_ctx& ctx, const char* arg, cls_key* out)
{
    const char* rname = dlg_pgm_member_str(ctx.dialog, "_dlg_rsrcname");
    if (!rname || !*rname) return pgm_fail(111, false, "resource name not found\n");
    const size_t n = strlen(rname);
    const size_t an = strlen(arg);
    // Counts the dot between the two parts, and the >= keeps one byte for the zero that the last
    // memcpy copies along with arg.
    if (n + 1 + an >= static_cast<size_t>(DLG_PGM_NAME)) return pgm_fail(198, false, "Name too long\n");
    char full[DLG_PGM_NAME];
    memcpy(full, rname, n);
    full[n] = '.';
    memcpy(full + n + 1, arg, an + 1);
    // Not finding the member is no error here: the result is 0 with a null key, and the callers
    // decide. string_operand then takes the argument as text, while number_operand fails with 111.
    cls_key k = cls_find(full);
    if (k) cls_deref(&k);
    *out = k;
    return 0;
}

// The text operand of a value test on a string control.
int32_t string_operand(dlg_pgm_ctx& ctx, span arg, std::string* x)
{
    // The quoted text runs from the first quote to the last non-blank character, which must be a
    // quote too. Quotes between them are kept, so "a"b" yields a"b, and an empty pair yields an
    // empty string.
    const char* q = static_cast<const char*>(memchr(arg.b, '"', arg.size()));
    if (q) {
        span inner{q + 1, arg.e};
        trim(inner);
        if (inner.size() == 0 || inner.e[-1] != '"') return pgm_fail(198, true, "Quotes do not match\n");
        // Starts at q + 1 and not at inner.b, because trim has moved inner.b past blanks that
        // belong to the quoted text: "  x" keeps its two leading blanks.
        x->assign(q + 1, static_cast<size_t>(inner.e - 1 - (q + 1)));
        return 0;
    }
    char name[DLG_PGM_NAME];
    trim(arg);
    // Nothing is cut on the way here from member_test: atom has already refused any test of
    // DLG_PGM_NAME characters or more, and the argument is only a part of it.
    copy_span(name, arg, DLG_PGM_NAME - 1);
    cls_key obj = CLS_NULL;
    if (int32_t rc = dialog_object(ctx, name, &obj)) return rc;
    if (!obj) {
        *x = dlg_resolve_text_arg(std::string(arg.b, arg.size()));
        return 0;
    }
    const char* v = dlg_pgm_member_str(obj, "value");
    if (!v) return pgm_fail(4027, false, "Incompatible types\n");
    *x = v;
    return 0;
}

// A number operand: a number, or a member of the dialog holding one.
int32_t number_operand(dlg_pgm_ctx& ctx, span arg, double* x)
{
    trim(arg);
    char text[DLG_PGM_NAME];
    if (arg.size() >= static_cast<size_t>(DLG_PGM_NAME)) return pgm_fail(198, false, "Name too long\n");
    copy_span(text, arg, DLG_PGM_NAME - 1);
    // A literal number is tried first, so the dialog's members are searched only for text that
    // does not read as a number. Empty text skips the conversion and goes straight to the member
    // lookup.
    if (text[0] && syn_str_to_num(text, x, 0) == 0) return 0;
    cls_key obj = CLS_NULL;
    if (int32_t rc = dialog_object(ctx, text, &obj)) return rc;
    if (!obj) return pgm_fail(111, false, text, " -- object not found\n");
    if (!dlg_pgm_member_num(obj, "value", x)) return pgm_fail(4027, false, "Incompatible types\n");
    return 0;
}

// Shared by the text, number and numlist tests. eq_nocase, starts, ends and contains have a
// meaning for text only; compare_num answers false for them.
enum class cmp { eq, neq, eq_nocase, starts, ends, contains, lt, le, gt, ge };

// Folds A to Z only; other bytes must match exactly. Both texts must have at least n characters,
// which compare_text checks before each call.
bool lower_eq(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Equality and ordering are case-sensitive and go by bytes, so "Z" sorts before "a" and "10"
// before "9". The prefix, suffix and substring tests ignore ASCII case: "regress" starts with
// "REG". An empty x is a prefix, suffix and substring of any value.
bool compare_text(const char* v, const std::string& x, cmp c)
{
    const size_t vn = strlen(v), xn = x.size();
    const int order = strcmp(v, x.c_str());
    switch (c) {
    case cmp::eq: return order == 0;
    case cmp::neq: return order != 0;
    case cmp::eq_nocase: return vn == xn && lower_eq(v, x.c_str(), vn);
    case cmp::starts: return vn >= xn && lower_eq(v, x.c_str(), xn);
    // The length test must come first, since with a longer x the pointer v + vn - xn would lie
    // before the start of v.
    case cmp::ends: return vn >= xn && lower_eq(v + vn - xn, x.c_str(), xn);
    case cmp::contains: {
        std::string a = v, b = x;
        expr_strlower_ascii(a.data());
        expr_strlower_ascii(b.data());
        return a.find(b) != std::string::npos;
    }
    case cmp::lt: return order < 0;
    case cmp::le: return order <= 0;
    case cmp::gt: return order > 0;
    case cmp::ge: return order >= 0;
    }
    return false;
}

bool compare_num(double v, double x, cmp c)
{
    switch (c) {
    case cmp::eq: return v == x;
    case cmp::neq: return v != x;
    case cmp::lt: return v < x;
    case cmp::le: return v <= x;
    case cmp::gt: return v > x;
    case cmp::ge: return v >= x;
    default: return false;
    }
}

// Compares a control's value with one operand, the control's type deciding how the operand is
// read. The operand is resolved before the value is fetched, so a bad operand is an error even
// when the control has no value. A control without a value, or of another type, satisfies only the
// "not equal" test.
int32_t value_test(dlg_pgm_ctx& ctx, const dlg_pgm_ref& ref, cmp c, span arg, bool* truth)
{
    const bool string_only = c == cmp::eq_nocase || c == cmp::starts || c == cmp::ends || c == cmp::contains;
    if (ref.vtype == DLG_T_STR) {
        std::string x;
        if (int32_t rc = string_operand(ctx, arg, &x)) return rc;
        const char* v = dlg_pgm_str(ref);
        *truth = v ? compare_text(v, x, c) : c == cmp::neq;
        return 0;
    }
    if (ref.vtype == DLG_T_NUM) {
        if (memchr(arg.b, '"', arg.size())) return pgm_fail(198, true, "Numeric literal illegally quoted\n");
        double x = 0;
        if (int32_t rc = number_operand(ctx, arg, &x)) return rc;
        double v = 0;
        if (!dlg_pgm_num(ref, &v)) *truth = c == cmp::neq;
        else *truth = !string_only && compare_num(v, x, c);
        return 0;
    }
    *truth = c == cmp::neq;
    return 0;
}

// Tests a number, or each number of a list typed into a string control, against one operand or a
// range. With range set, c is ignored and both bounds are inclusive: isNumlistInRange(1, 5)
// accepts 1 and 5. Without it, lo holds the single operand.
int32_t numlist_test(dlg_pgm_ctx& ctx, const dlg_pgm_ref& ref, cmp c, bool range, span arg, bool* truth)
{
    if (memchr(arg.b, '"', arg.size())) return pgm_fail(198, true, "Numeric literal illegally quoted\n");
    double lo = 0, hi = 0;
    if (range) {
        const char* comma = static_cast<const char*>(memchr(arg.b, ',', arg.size()));
        if (!comma) return pgm_fail(198, false, "Two numerical values are required to form a range\n");
        span a{arg.b, comma}, b{comma + 1, arg.e};
        trim(a);
        trim(b);
        if (a.size() == 0) return pgm_fail(198, false, "Lower bound is required to form a range\n");
        if (b.size() == 0) return pgm_fail(198, false, "Upper bound is required to form a range\n");
        if (int32_t rc = number_operand(ctx, a, &lo)) return rc;
        if (int32_t rc = number_operand(ctx, b, &hi)) return rc;
        // Equal bounds pass and form a range of one value.
        if (lo > hi) return pgm_fail(198, false, "Lower bound is greater than upper bound\n");
    } else if (int32_t rc = number_operand(ctx, arg, &lo)) {
        return rc;
    }
    auto holds = [&](double v) { return range ? v >= lo && v <= hi : compare_num(v, lo, c); };
    *truth = false;
    if (ref.vtype == DLG_T_NUM) {
        double v = 0;
        if (dlg_pgm_num(ref, &v)) *truth = holds(v);
        return 0;
    }
    const char* v = dlg_pgm_str(ref);
    if (ref.vtype != DLG_T_STR || !v) return 0;
    std::array<double, NUMLIST_MAX> nums;
    tok_cursor cur;
    tok_init(&cur, "");
    const int32_t n = syn_numlist_reals(&cur, v, nums.data(), 0, NUMLIST_MAX, NUMLIST_MISSING, 0, 0, nullptr);
    // An unreadable list is reported but does not stop the dialog program: the code returned is 0
    // and the condition is simply false.
    if (n < 0) {
        pgm_fail(0, false, "Invalid numlist specified\n");
        return 0;
    }
    if (n == 0) return 0;
    // One number that does not fit makes the whole test false: for isNumlistLT(3) the list 1 2 3
    // fails at 3 < 3. An empty list has returned false already, so it does not hold by default.
    for (int32_t i = 0; i < n; ++i)
        if (!holds(nums[static_cast<size_t>(i)])) return 0;
    *truth = true;
    return 0;
}

int32_t unable(const char* member) { return pgm_fail(111, false, "Unable to evaluate ", member, "()\n"); }

// The three tests treat a value that is not a string differently: isvalidname is true, isvarname
// is false and isnumlist fails with 198. A missing value member is an error for all of them.
int32_t check_test(const dlg_pgm_ref& ref, const char* member, bool* truth)
{
    cls_key v = cls_member(ref.control, "value", nullptr);
    if (!v || !cls_deref(&v)) return unable(member);
    const char* s = cls_type_of(v) == CLS_STRING ? cls_get_string(v) : nullptr;
    if (strcmp(member, "isvalidname") == 0) {
        if (!s) {
            *truth = true;
            return 0;
        }
        // Blanks around the name are ignored here, so " x " is checked as x, while a field of
        // blanks only is not a valid name. isvarname below passes the text on untrimmed.
        span t{s, s + strlen(s)};
        trim(t);
        const std::string name(t.b, t.size());
        *truth = !name.empty() && syn_check_name_sp(name.c_str(), 0) == 0 && syn_is_reserved(name.c_str()) == 0;
        return 0;
    }
    if (strcmp(member, "isvarname") == 0) {
        *truth = s && *s && syn_var_index(s) > 0;
        return 0;
    }
    // isnumlist
    if (!s) return pgm_fail(198, false, "Unable to evaluate ", member, "()\n");
    std::array<double, NUMLIST_MAX> nums;
    tok_cursor cur;
    tok_init(&cur, "");
    *truth = syn_numlist_reals(&cur, s, nums.data(), 1, NUMLIST_MAX, NUMLIST_MISSING, 0, 0, nullptr) >= 1;
    return 0;
}

// A field holding one time-series or factor-variable specification; its
// value becomes the expanded specification.
int32_t spec_test(const dlg_pgm_ref& ref, bool ts, bool* truth)
{
    const char* member = ts ? "_isValidTSVarSpec" : "_isValidIVarSpec";
    cls_key v = cls_member(ref.control, "value", nullptr);
    if (!v || !cls_deref(&v) || cls_type_of(v) != CLS_STRING) return unable(member);
    // The check works on a copy because it rewrites its buffer; a specification that fails leaves
    // the control's value as it was.
    std::vector<char> text(DLG_PGM_BUF);
    snprintf(text.data(), text.size(), "%s", cls_get_string(v));
    const int32_t rc = ts ? fvl::fv_check_tsvarspec(text.data(), text.size(), true)
                          : fvl::fv_check_ivarspec(text.data(), text.size(), true);
    *truth = rc == 0;
    // This condition has a side effect: testing the field changes it. As eval runs both sides of |
    // and &, the change happens even if the other side already decides the result.
    if (*truth) cls_set_string(v, text.data());
    return 0;
}

bool starts_with(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

// Splits control.member(argument) and hands it to the matching test. In main.ed.startsWith("reg")
// the last dot before the parenthesis divides the control main.ed from the member startsWith, so
// control names may contain dots themselves.
int32_t member_test(dlg_pgm_ctx& ctx, span s, bool* truth)
{
    const char* lp = nullptr;
    for (const char* p = s.b; p < s.e; ++p)
        if (*p == '(') lp = p;
    const char* dot = nullptr;
    for (const char* p = s.b; p < (lp ? lp : s.e); ++p)
        if (*p == '.') dot = p;
    // dlg_pgm_cond looks for exactly this code, so it has to stay distinct from the other
    // failures.
    if (!dot) return 9016;
    char name[DLG_PGM_NAME];
    if (static_cast<size_t>(dot - s.b) >= static_cast<size_t>(DLG_PGM_NAME)) return 9010;
    // A dotted name without parentheses only yields the lookup's code; truth is not written and
    // keeps the false its caller set.
    if (!lp) {
        copy_span(name, s, DLG_PGM_NAME - 1);
        dlg_pgm_ref ref;
        return dlg_pgm_lookup(ctx, name, &ref, true, false);
    }
    copy_span(name, span{s.b, dot}, DLG_PGM_NAME - 1);
    dlg_pgm_ref ref;
    if (int32_t rc = dlg_pgm_lookup(ctx, name, &ref, true, false)) return rc;
    char member[64];
    // The copy includes the "(", which is why the table entries below end in one. It marks the end
    // of the name, so isLessThan( cannot be taken for isLessThanEqual(.
    copy_span(member, span{dot + 1, lp + 1}, sizeof member - 1);
    span arg{lp + 1, s.e};
    span whole_arg = arg;
    trim(whole_arg);
    if (whole_arg.size() == 0 || whole_arg.e[-1] != ')') return pgm_fail(198, true, "Parenthesis do not balance\n");
    // The trimmed copy serves only to find the closing parenthesis behind trailing blanks; arg
    // then ends just before it and keeps its own blanks for the operand readers to trim.
    arg.e = whole_arg.e - 1;

    static const struct {
        const char* name;
        cmp c;
    } values[] = {
        {"iseq(", cmp::eq},           {"isEqual(", cmp::eq},
        {"equals(", cmp::eq},         {"isneq(", cmp::neq},
        {"isNotEqual(", cmp::neq},    {"iseqignorecase(", cmp::eq_nocase},
        {"isEqualIgnoreCase(", cmp::eq_nocase},
        {"startswith(", cmp::starts}, {"startsWith(", cmp::starts},
        {"endswith(", cmp::ends},     {"endsWith(", cmp::ends},
        {"contains(", cmp::contains}, {"islt(", cmp::lt},
        {"isLessThan(", cmp::lt},     {"isle(", cmp::le},
        {"isLessThanEqual(", cmp::le}, {"isgt(", cmp::gt},
        {"isGreaterThan(", cmp::gt},  {"isge(", cmp::ge},
        {"isGreaterThanEqual(", cmp::ge},
    };
    for (const auto& v : values)
        if (strcmp(member, v.name) == 0) return value_test(ctx, ref, v.c, arg, truth);
    static const struct {
        const char* name;
        cmp c;
    } lists[] = {
        {"isNumlistEQ(", cmp::eq}, {"isNumlistLT(", cmp::lt}, {"isNumlistLE(", cmp::le},
        {"isNumlistGT(", cmp::gt}, {"isNumlistGE(", cmp::ge},
    };
    for (const auto& l : lists)
        if (strcmp(member, l.name) == 0) return numlist_test(ctx, ref, l.c, false, arg, truth);
    if (strcmp(member, "isNumlistInRange(") == 0) return numlist_test(ctx, ref, cmp::eq, true, arg, truth);

    if (starts_with(member, "isvisible(")) {
        double h = 0;
        // Only the value 1 counts as hidden, and likewise as disabled below; any other number
        // means visible or enabled.
        if (!dlg_pgm_member_num(ref.control, "hidden", &h)) return unable("isvisible");
        *truth = h != 1;
        return 0;
    }
    if (starts_with(member, "isenabled(")) {
        double d = 0;
        if (!dlg_pgm_member_num(ref.control, "disabled", &d)) return unable("isenabled");
        *truth = d != 1;
        return 0;
    }
    if (starts_with(member, "isdefault(")) {
        if (!cls_member(ref.control, "value", nullptr)) return unable("isdefault");
        *truth = dlg_pgm_at_default(ref);
        return 0;
    }
    if (starts_with(member, "_isValidTSVarSpec(") || starts_with(member, "_isValidIVarSpec("))
        return spec_test(ref, member[8] == 'T', truth);
    for (const char* check : {"isvalidname", "isvarname", "isnumlist"}) {
        const size_t n = strlen(check);
        if (strncmp(member, check, n) == 0 && member[n] == '(') return check_test(ref, check, truth);
    }
    return pgm_fail(198, false, member, " Invalid dialog member program\n");
}

// Evaluates what is left once operators, negations and the function forms are dealt with. _rc and
// _ovbusy are compared first and so win over a control of the same name. The length limit covers a
// whole member test, argument included.
int32_t atom(dlg_pgm_ctx& ctx, span s, bool* truth)
{
    if (s.size() >= static_cast<size_t>(DLG_PGM_NAME)) {
        std::string t(s.b, s.size());
        return pgm_fail(9008, false, "name ", t.c_str(), "too long\n");
    }
    char name[DLG_PGM_NAME];
    copy_span(name, s, DLG_PGM_NAME - 1);
    if (strcmp(name, "_rc") == 0) {
        *truth = ctx.last_rc != 0;
        return 0;
    }
    if (strcmp(name, "_ovbusy") == 0) {
        *truth = engine_busy != 0;
        return 0;
    }
    dlg_pgm_ref ref;
    // Text with a parenthesis skips this lookup and goes to member_test, as does a name that is
    // not found. A string is true when it is not empty, so the text "0" is true; a number is true
    // when it is neither zero nor missing.
    if (!memchr(s.b, '(', s.size()) && dlg_pgm_lookup(ctx, name, &ref, false, true) == 0) {
        double v = 0;
        if (ref.vtype == DLG_T_STR) {
            const char* t = dlg_pgm_str(ref);
            *truth = t && *t;
        } else if (ref.vtype == DLG_T_NUM) {
            *truth = dlg_pgm_num(ref, &v) && v != 0 && !mv_is_missing(v);
        } else {
            *truth = false;
            if (ref.kind == 2 || ref.kind == 6 || ref.kind == 15)
                pgm_fail(0, false, "object ", ref.name, " unable to be used in this context\n");
        }
        return 0;
    }
    return member_test(ctx, s, truth);
}

// Recursive descent on the text itself: strip blanks and enclosing parentheses, split at an
// operator, then handle negation, and pass the rest to function_form or atom. An empty piece, as
// in "a |" or "()", gives 9008.
int32_t eval(dlg_pgm_ctx& ctx, span s, bool* truth)
{
    for (;;) {
        trim(s);
        if (s.size() == 0) return 9008;
        if (!wrapped(s)) break;
        ++s.b;
        --s.e;
    }
    // Splitting at | before & makes & bind tighter: "a | b & c" divides into "a" and "b & c".
    // Swapping the two characters would change what existing conditions mean.
    for (char op : {'|', '&'}) {
        if (const char* at = find_top(s, op)) {
            bool l = false, r = false;
            const int32_t lrc = eval(ctx, span{s.b, at}, &l);
            // There is no short circuit: the right side runs even when the left decides, so its
            // errors and side effects always occur. If both fail, the left side's code is
            // returned.
            const int32_t rrc = eval(ctx, span{at + 1, s.e}, &r);
            if (lrc) return lrc;
            if (rrc) return rrc;
            *truth = op == '|' ? (l || r) : (l && r);
            return 0;
        }
    }
    // Reached only when no operator is left outside parentheses, so "!a & b" negates a alone,
    // while "!(a | b)" negates the whole group.
    if (*s.b == '!' || *s.b == '~') {
        bool t = false;
        if (int32_t rc = eval(ctx, span{s.b + 1, s.e}, &t)) return rc;
        *truth = !t;
        return 0;
    }
    if (const char* lp = static_cast<const char*>(memchr(s.b, '(', s.size())); lp && lp > s.b) {
        bool letters = true;
        for (const char* p = s.b; p < lp; ++p) letters = letters && is_letter(*p);
        // Letters alone before the first parenthesis mark a form such as H(x). A member test has a
        // dot there, as in main.ed.startsWith(, and falls through to atom.
        if (letters) return function_form(ctx, span{s.b, lp}, span{lp + 1, s.e - 1}, truth);
    }
    return atom(ctx, s, truth);
}

}  // namespace

// Evaluates the condition text in [b, e). When skipping is set, a piece that is neither a known
// name nor a dotted member (9016) counts as false with code 0; other errors are still returned.
// Otherwise 9016 goes back to the caller.
int32_t dlg_pgm_cond(dlg_pgm_ctx& ctx, const char* b, const char* e, bool* truth, bool skipping)
{
    *truth = false;
    const int32_t rc = eval(ctx, span{b, e}, truth);
    if (rc == 9016 && skipping) {
        *truth = false;
        return 0;
    }
    return rc;
}
