// Operator prefixes of stripe elements: where the prefix of periods-separated
// operators ends (2b., L2D., r2vs1., co., e.) and what it says, in the form
// coefficient names take (one level per operator, vs levels allowed).
#include <cctype>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "interp/tsops.h"
#include "matrix/stripes.h"

namespace {

// strchr also finds the null that ends its string, so a zero character has to be ruled out
// separately, here and in the next two tests.
bool is_ts_letter(char c) { return strchr("LlFfDdSs", c) && c; }
bool is_contrast(char c) { return strchr("AGHJPQRUaghjpqru", c) && c; }
bool is_op_letter(char c) { return c && (strchr("BCDEFILOSbcdefilos", c) || strchr("AGHJPQRUVaghjpqruv", c)); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Skips one level in parentheses at p ("(digits)", "(#digits)", a quoted
// text, "(none)"): the position after ")" or npos.
size_t skip_paren_level(const std::string& t, size_t p)
{
    if (p >= t.size() || t[p] != '(') return std::string::npos;
    const size_t close = t.find(')', p);
    // The level ends at the first ")". Its content is not looked at here; level_spec() judges it
    // when the prefix is decoded.
    return close == std::string::npos ? std::string::npos : close + 1;
}

// The position after a required level (digits or one in parentheses), or
// npos.
size_t skip_level(const std::string& t, size_t p)
{
    if (p < t.size() && digit(t[p])) {
        while (p < t.size() && digit(t[p])) ++p;
        return p;
    }
    return skip_paren_level(t, p);
}

// Where the scan of a prefix stops: the state machine of the accepted
// forms, one item at a time.
size_t scan(const std::string& t, size_t p, size_t* last_dot)
{
    *last_dot = std::string::npos;
    // Digits may open a segment, at the start or after a period; elsewhere they count only when an
    // item takes them itself. So "2b." is accepted, while "b2." stops at the 2 with last_dot still
    // npos.
    bool seg_start = true;
    while (p < t.size()) {
        const char c = t[p];
        if (c == '.') {
            *last_dot = p++;
            seg_start = true;
            continue;
        }
        if (seg_start && digit(c)) {
            while (p < t.size() && digit(t[p])) ++p;
            seg_start = false;
            continue;
        }
        seg_start = false;
        // The cast to unsigned char keeps tolower defined for bytes above 127 where char is
        // signed.
        const char l = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        size_t q = std::string::npos;
        if (is_ts_letter(c)) {
            q = p + 1;
            while (q < t.size() && digit(t[q])) ++q;
        } else if (l == 'b') {
            // b may stand alone because its level can come from the digits before it, as in "2b";
            // otherwise it takes n or a level in parentheses.
            q = p + 1;
            if (q < t.size() && (t[q] == 'n' || t[q] == 'N')) ++q;
            else if (q < t.size() && t[q] == '(') q = skip_paren_level(t, q);
        } else if (l == 'c' || l == 'e' || l == 'o') {
            q = p + 1;
        } else if (l == 'i') {
            // A level is required after i, so a name such as "income" fails here and is not taken
            // for an operator.
            q = skip_level(t, p + 1);
        } else if (is_contrast(c)) {
            q = p + 1;
            // The second letter is only skipped here. Whether the pair exists is decided in run(),
            // which rejects "rr2" although the scan lets it through.
            if (q < t.size() && strchr("rRwW", t[q])) ++q;
            q = skip_level(t, q);
        } else if (l == 'v') {
            q = p + 1;
            if (q < t.size() && (t[q] == 's' || t[q] == 'S')) ++q;
            q = skip_level(t, q);
        }
        // Text that fits no item ends the scan without an error, since it is normally the start of
        // the name. In "2b.price" the period at index 2 is recorded, then "pr" has no level after
        // it, so the scan stops at 3 and last_dot stays 2.
        if (q == std::string::npos) return p;
        // An item goes on with a period, another operator letter or digits.
        if (q < t.size() && t[q] != '.' && !is_op_letter(t[q]) && !digit(t[q])) return q;
        p = q;
    }
    return p;
}

// Decodes a prefix that scan() has accepted into op and ts, moving p forward as it reads. It
// depends on that scan: run() treats a letter it does not otherwise recognize as a time-series
// operator, so unscanned text must not be passed in.
struct decoder {
    // Held by reference, so the caller's string must outlive the decoder.
    const std::string& t;  // the prefix without its last "."
    fv_opspec* op;
    char* ts;
    int quiet;
    size_t p = 0;
    bool has_d = false, has_s = false;

    int32_t invalid()
    {
        if (!quiet) err_op_invalid(t.c_str());
        return 198;
    }
    int32_t plain198() { return quiet ? 198 : err_rc(198); }

    // A level after an operator letter: kind 0 when none follows.
    int32_t level_spec(fv_levelspec* out)
    {
        *out = fv_levelspec{};
        if (p < t.size() && digit(t[p])) {
            // The value stops growing at INT32_MAX. Capping after each digit also keeps the 64-bit
            // product from overflowing, however many digits there are.
            int64_t v = 0;
            while (p < t.size() && digit(t[p])) v = std::min<int64_t>(v * 10 + (t[p++] - '0'), INT32_MAX);
            out->kind = 1;
            out->value = static_cast<int32_t>(v);
            return 0;
        }
        if (p >= t.size() || t[p] != '(') return 0;
        const size_t close = t.find(')', p);
        if (close == std::string::npos) return plain198();
        std::string in = t.substr(p + 1, close - p - 1);
        p = close + 1;
        const size_t b = in.find_first_not_of(' '), e = in.find_last_not_of(' ');
        in = b == std::string::npos ? "" : in.substr(b, e - b + 1);
        auto all_digits = [](const std::string& x) {
            // Nine digits at most fit in an int, so the std::stoi calls below cannot throw for
            // range; a longer number in parentheses is an error, not capped.
            if (x.empty() || x.size() > 9) return false;
            for (char ch : x)
                if (!digit(ch)) return false;
            return true;
        };
        if (in.size() >= 2 && in.front() == '"' && in.back() == '"') {
            out->kind = 7;
            // A label longer than the field is cut to fit, with its terminating null kept.
            snprintf(out->label, sizeof out->label, "%s", in.substr(1, in.size() - 2).c_str());
        } else if (in.size() >= 2 && in[0] == '#' && all_digits(in.substr(1))) {
            out->kind = 2;
            out->n = std::stoi(in.substr(1));
        } else if (all_digits(in)) {
            out->kind = 1;
            out->value = std::stoi(in);
        } else if (in == "none") {
            out->kind = 6;
        } else {
            return plain198();
        }
        return 0;
    }

    int32_t set_level(const fv_levelspec& l)
    {
        // An element has one level, however many operators name it. No level changes nothing, the
        // first one is stored, and a later one must equal it byte for byte: "2b(2)" passes,
        // "2b(3)" is a conflict. level_spec() clears its result first, so leftovers from an
        // earlier level cannot cause a false mismatch.
        if (l.kind == 0) return 0;
        if (op->level.kind == 0) {
            op->level = l;
            return 0;
        }
        if (memcmp(&op->level, &l, sizeof l) != 0) {
            if (!quiet) {
                out_level_scope lv(OUT_ERROR);
                out_text("multiple conflicting factor levels specified\n");
            }
            return 198;
        }
        return 0;
    }

    int32_t run()
    {
        bool seg_digits = true;
        size_t ts_len = 0;
        while (p < t.size()) {
            const char c = t[p];
            if (c == '.') {
                ++p;
                seg_digits = true;
                continue;
            }
            if (seg_digits && digit(c)) {
                fv_levelspec l;
                if (int32_t rc = level_spec(&l)) return rc;
                // Digits alone, as in "2.", already make the element a factor level, with no i
                // needed.
                op->factor = op->level_given = 1;
                if (int32_t rc = set_level(l)) return rc;
                continue;
            }
            seg_digits = false;
            const char lc = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            ++p;
            if (lc == 'v') {
                if (p < t.size() && (t[p] == 's' || t[p] == 'S')) ++p;
                fv_levelspec l;
                if (int32_t rc = level_spec(&l)) return rc;
                // The comparison level must be a plain number; a label, "#n", "(none)" or nothing
                // at all is refused. Repeating vs is accepted only with the same number.
                if (l.kind != 1) return plain198();
                if (op->vs && op->vs_level != l.value) return invalid();
                op->vs = 1;
                op->vs_level = l.value;
            } else if (is_contrast(c)) {
                int32_t code;
                const char second = p < t.size() ? static_cast<char>(tolower(static_cast<unsigned char>(t[p]))) : 0;
                static const char order[] = "aghjpqru";
                static const int32_t plain[] = {1, 3, 5, 7, 9, 11, 13, 14};
                // The position of the letter in order picks its code from plain. The gaps belong
                // to two-letter forms: ar is 2, and w adds one to g, h, j, p or q, so g is 3 and
                // gw is 4.
                code = plain[strchr(order, lc) - order];
                if (second == 'r' || second == 'w') {
                    ++p;
                    if (second == 'r' && lc == 'a') code = 2;
                    else if (second == 'w' && strchr("ghjpq", lc)) code += 1;
                    else return invalid();
                }
                if (op->contrast && op->contrast != code) return invalid();
                op->contrast = code;
                op->factor = 1;
                fv_levelspec l;
                if (int32_t rc = level_spec(&l)) return rc;
                if (int32_t rc = set_level(l)) return rc;
            } else if (lc == 'b') {
                op->base = 1;
                if (p < t.size() && (t[p] == 'n' || t[p] == 'N')) {
                    ++p;
                    op->bn = 1;
                } else {
                    fv_levelspec l;
                    if (int32_t rc = level_spec(&l)) return rc;
                    // "b(none)" means the same as "bn"; other levels must agree with the one
                    // already stored.
                    if (l.kind == 6) op->bn = 1;
                    else if (int32_t rc = set_level(l)) return rc;
                }
            } else if (lc == 'c') {
                op->continuous = 1;
            } else if (lc == 'e') {
                op->error_term = 1;
            } else if (lc == 'o') {
                op->omit = 1;
            } else if (lc == 'i') {
                op->factor = 1;
                fv_levelspec l;
                if (int32_t rc = level_spec(&l)) return rc;
                if (int32_t rc = set_level(l)) return rc;
            } else {
                op->time_series = 1;
                // ts needs room for MS_TS_MAX characters and the null. The length is tested before
                // each write, and the null is rewritten after each one, so ts is a valid string
                // even when decoding stops early.
                if (ts_len >= MS_TS_MAX) {
                    if (!quiet) {
                        out_level_scope lv(OUT_ERROR);
                        out_text(t.c_str());
                        out_text(":  operator too long\n");
                    }
                    return 1000;
                }
                ts[ts_len++] = c;
                ts[ts_len] = '\0';
                if (lc == 'd') has_d = true;
                if (lc == 's') has_s = true;
                // Digits after a time-series letter belong to it.
                while (p < t.size() && digit(t[p])) {
                    if (ts_len >= MS_TS_MAX) return invalid();
                    ts[ts_len++] = t[p++];
                    ts[ts_len] = '\0';
                }
            }
        }
        // This must come before the checks below, because they test base and would otherwise apply
        // to a b that bn has cancelled.
        if (op->bn) op->base = 0;
        // The checks of the combinations.
        if (op->error_term && (op->base || op->bn || op->factor || op->omit)) return plain198();
        // bn (no base) cancels b, and with it b's rules but the first.
        if (op->base && (!op->factor || op->omit || op->contrast)) return invalid();
        if (op->bn && !op->factor) return invalid();
        if (op->vs) {
            if (!op->factor) return invalid();
            // A level that is not a plain number counts as -1, below every vs level. It therefore
            // passes the "less than" cases and fails the "greater than" ones.
            const int32_t lv = op->level.kind == 1 ? op->level.value : -1;
            // Codes 1, 5 and 6 (a, h, hw) need the level below the vs level, 2, 7 and 8 (ar, j,
            // jw) above it, and 13 (r) only different. So "r2vs1" passes and "r1vs1" fails; the
            // other contrasts do not accept vs.
            switch (op->contrast) {
            case 0: break;
            case 1:
            case 5:
            case 6:
                if (!(lv < op->vs_level)) return invalid();
                break;
            case 2:
            case 7:
            case 8:
                if (!(lv > op->vs_level)) return invalid();
                break;
            case 13:
                if (lv == op->vs_level) return invalid();
                break;
            default: return invalid();
            }
        }
        // D and S cannot be applied to a factor; L and F can.
        if (op->factor && (has_d || has_s)) return invalid();
        if (op->factor && op->continuous) return plain198();
        if (!op->time_series) ts[0] = '\0';
        return 0;
    }
};

}  // namespace

// scan() finds the last period of the prefix and the decoder reads what lies before it. used
// receives the offset of the name in text, leading blanks included: "  L2.gnp" gives 5 and ts
// "L2". With no prefix the result is 0 and used is 0. On an error used stays 0, but op and ts may
// be partly filled.
int32_t fv_op_parse_stripe(const char* text, size_t* used, char* ts, fv_opspec* op, int quiet)
{
    *op = fv_opspec{};
    op->vs_level = -1;
    ts[0] = '\0';
    *used = 0;
    const std::string t(text);
    size_t start = 0;
    while (start < t.size() && t[start] == ' ') ++start;
    size_t last_dot;
    scan(t, start, &last_dot);
    if (last_dot == std::string::npos) return 0;
    const std::string prefix = t.substr(start, last_dot - start);
    decoder d{prefix, op, ts, quiet};
    if (int32_t rc = d.run()) return rc;
    *used = last_dot + 1;
    return 0;
}

// Replaces ts in place with the form syn_tsop_check writes, less its final period. An empty ts is
// left alone, and a rejected one is unchanged. The buffer must hold the rewritten text, which can
// differ in length from the input.
int32_t fv_tsop_normalize(char* ts, int quiet)
{
    if (!*ts) return 0;
    char out[32];
    if (syn_tsop_check(ts, out)) {
        if (!quiet) err_op_invalid(ts);
        return 198;
    }
    const size_t n = strlen(out);
    if (n && out[n - 1] == '.') out[n - 1] = '\0';
    strcpy(ts, out);
    return 0;
}
