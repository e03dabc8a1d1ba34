// Operator prefixes of variables: where the prefix of period-separated
// operators ends (2b., L2D., r2vs1., co., e., i(1/3)., ib(first).) and what
// it says, in the two forms: coefficient names (stripe mode: one level per
// operator, vs levels) and varlists (level lists and base choices); with
// the merge of level lists and the interaction check of time-series
// operators.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/tsops.h"
#include "matrix/stripes/stripes.h"

namespace {

// strchr also finds the terminating zero of its list, so the test of c is needed to keep '\0' from
// counting as a letter.
bool is_ts_letter(char c) { return strchr("LlFfDdSs", c) && c; }
bool is_contrast(char c) { return strchr("AGHJPQRUaghjpqru", c) && c; }
// This set decides whether a scan may go on after an item. It holds v, for vs, which is_contrast
// leaves out.
bool is_op_letter(char c) { return c && (strchr("BCDEFILOSbcdefilos", c) || strchr("AGHJPQRUVaghjpqruv", c)); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Digits as a level: false when there are none or the value passes the
// largest level a stripe holds (2^31 - 1).
bool level_value(const std::string& digits, int32_t* out)
{
    // The limit is checked after each digit, so the 64-bit sum cannot overflow however long the
    // text is. "007" gives 7 and "2147483648" fails. On failure *out keeps its old value.
    if (digits.empty()) return false;
    int64_t v = 0;
    for (char ch : digits) {
        if (!digit(ch)) return false;
        v = v * 10 + (ch - '0');
        if (v > INT32_MAX) return false;
    }
    *out = static_cast<int32_t>(v);
    return true;
}

// The position after a parenthesised group at p (nested parentheses and
// quotes inside), or npos when it is not closed.
size_t skip_group(const std::string& t, size_t p)
{
    if (p >= t.size() || t[p] != '(') return std::string::npos;
    int depth = 0;
    for (size_t k = p; k < t.size(); ++k) {
        if (t[k] == '"') {
            // Quoted text is skipped whole, so the parenthesis inside ("a)b") does not close the
            // group. A quote left open makes the group unclosed.
            const size_t q = t.find('"', k + 1);
            if (q == std::string::npos) return std::string::npos;
            k = q;
        } else if (t[k] == '(') {
            ++depth;
        } else if (t[k] == ')' && --depth == 0) {
            // The result is one past the closing parenthesis: for "(1/3)." starting at 0 it is 5.
            return k + 1;
        }
    }
    return std::string::npos;
}

// The position after digits or a group at p; p itself when neither
// follows and the item may stand alone, else npos.
size_t skip_level(const std::string& t, size_t p, bool required)
{
    // Digits win over a group, and just one of the two is taken.
    if (p < t.size() && digit(t[p])) {
        while (p < t.size() && digit(t[p])) ++p;
        return p;
    }
    if (p < t.size() && t[p] == '(') return skip_group(t, p);
    return required ? std::string::npos : p;
}

// What scan found. When both last_end and open_ts are npos, the text has no operator prefix and
// fv_op_parse takes nothing from it.
struct scan_result {
    size_t stop;
    size_t last_end = std::string::npos;  // after the last "." (or ")" of a list)
    size_t open_ts = std::string::npos;   // a time-series list still open here
};

// Where the scan of a prefix stops: the accepted forms, one item at a time.
scan_result scan(const std::string& t, size_t p, bool varlist)
{
    scan_result r{p};
    bool seg_start = true;
    while (p < t.size()) {
        const char c = t[p];
        if (c == '.') {
            // Each period moves the end of the prefix forward, so the scan can run on into the
            // variable's name without harm. In stripe mode "2.group" sets the end to 2; then "gr"
            // is tried as a contrast, lacks a level, and the scan stops with the end still at 2.
            r.last_end = ++p;
            seg_start = true;
            continue;
        }
        // Bare digits are a level only at the start of a segment, that is at the start of the text
        // or after a period. Elsewhere they have to belong to the letter before them.
        if (seg_start && digit(c)) {
            while (p < t.size() && digit(t[p])) ++p;
            seg_start = false;
            continue;
        }
        seg_start = false;
        const char l = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        size_t q = std::string::npos;
        bool list = false;
        if (is_ts_letter(c)) {
            q = p + 1;
            if (varlist && q < t.size() && t[q] == '(') {
                const size_t e = skip_group(t, q);
                if (e == std::string::npos) {
                    // Only an unclosed list after a time-series letter is remembered. For "L(1/3"
                    // the position of "(" is kept, so that the letter can still be decoded and the
                    // rest left to the caller.
                    r.open_ts = q;
                    break;
                }
                q = e;
            } else {
                while (q < t.size() && digit(t[q])) ++q;
            }
        } else if (l == 'b') {
            // After b comes n, a group, or, in a varlist, bare digits. A plain b is complete by
            // itself in both modes.
            q = p + 1;
            if (q < t.size() && (t[q] == 'n' || t[q] == 'N')) ++q;
            else if (q < t.size() && t[q] == '(') q = skip_group(t, q);
            else if (varlist) q = skip_level(t, q, false);
        } else if (l == 'c' || l == 'e') {
            q = p + 1;
        } else if (l == 'o' || l == 'i') {
            q = p + 1;
            if (varlist) {
                list = q < t.size() && t[q] == '(';
                q = skip_level(t, q, false);
            } else if (l == 'i') {
                // In stripe mode i needs a level, so "i." is no prefix there, while a varlist
                // accepts it.
                q = skip_level(t, q, true);
            }
        } else if (is_contrast(c)) {
            q = p + 1;
            if (q < t.size() && strchr("rRwW", t[q])) ++q;
            // In a varlist the closing parenthesis of an o, i or contrast list may end the prefix
            // without a period, which is why the list is noted before its level is skipped.
            list = varlist && q < t.size() && t[q] == '(';
            q = skip_level(t, q, !varlist);
        } else if (l == 'v' && !varlist) {
            q = p + 1;
            if (q < t.size() && (t[q] == 's' || t[q] == 'S')) ++q;
            q = skip_level(t, q, true);
        }
        // Reaching a character that starts no item is the normal end of a prefix, not an error:
        // last_end still holds the place of the last period.
        if (q == std::string::npos) break;
        if (list) r.last_end = q;  // i(1 2)group reads as i(1 2).group
        p = q;
        // An item goes on with a period, another operator letter or digits.
        if (p < t.size() && t[p] != '.' && !is_op_letter(t[p]) && !digit(t[p])) break;
    }
    r.stop = p;
    return r;
}

// Second pass over a prefix that scan has already accepted: run reads it item by item into op and
// ts, then checks tests the combination. All methods share the cursor p. Since t is a reference,
// the prefix string must outlive the decoder.
struct decoder {
    const std::string& t;  // the prefix without its last "."
    fv_opspec* op;
    char* ts;
    bool varlist, coding_ok, e_ok;
    int quiet;
    size_t p = 0;
    bool has_d = false, has_s = false;

    // Prints a message and returns 198. With always set the message appears even in quiet mode,
    // which the varlist errors use.
    int32_t say(const std::string& text, bool always = false)
    {
        if (!quiet || always) {
            out_level_scope lv(OUT_ERROR);
            out_text(text.c_str());
        }
        return 198;
    }
    int32_t invalid()
    {
        if (!quiet) err_op_invalid(t.c_str());
        return 198;
    }
    int32_t plain198() { return quiet ? 198 : err_rc(198); }
    int32_t bad_varlist() { return say("invalid varlist\n", true); }
    // A bad level is an invalid varlist in one mode and a plain syntax error in the other. The
    // return code is 198 in both.
    int32_t bad_level() { return varlist ? bad_varlist() : plain198(); }

    // A level after an operator letter: kind 0 when none follows.
    int32_t level_spec(fv_levelspec* out)
    {
        *out = fv_levelspec{};
        if (p < t.size() && digit(t[p])) {
            const size_t b = p;
            while (p < t.size() && digit(t[p])) ++p;
            if (!level_value(t.substr(b, p - b), &out->value)) return bad_level();
            out->kind = 1;
            return 0;
        }
        // No level is not an error here: the kind stays 0, which set_level ignores.
        if (p >= t.size() || t[p] != '(') return 0;
        const size_t close = skip_group(t, p);
        if (close == std::string::npos) return bad_level();
        // close is one past the parenthesis, so the inside has close - p - 2 characters: for
        // "(12)" at 0, close is 4 and the inside is the two characters "12".
        std::string in = t.substr(p + 1, close - p - 2);
        p = close;
        const size_t b = in.find_first_not_of(' '), e = in.find_last_not_of(' ');
        in = b == std::string::npos ? "" : in.substr(b, e - b + 1);
        // Quoted labels are recognised before numbers, so ("2") is the label 2 and not level 2.
        // The compound form of quotes below gives the same kind. A label longer than its field is
        // cut.
        if (in.size() >= 2 && in.front() == '"' && in.back() == '"') {
            out->kind = 7;
            snprintf(out->label, sizeof out->label, "%s", in.substr(1, in.size() - 2).c_str());
        } else if (in.size() >= 4 && in.compare(0, 2, "`\"") == 0 && in.compare(in.size() - 2, 2, "\"'") == 0) {
            out->kind = 7;
            snprintf(out->label, sizeof out->label, "%s", in.substr(2, in.size() - 4).c_str());
        } else if (in.size() >= 2 && in[0] == '#' && level_value(in.substr(1), &out->n)) {
            out->kind = 2;
        } else if (level_value(in, &out->value)) {
            out->kind = 1;
        } else if (in == "none") {
            out->kind = 6;
        } else if (varlist && in == "first") {
            out->kind = 3;
        } else if (varlist && in == "last") {
            // The words first, last and frequent are choices for a varlist only. In stripe mode
            // they fall through to the bad level error.
            out->kind = 5;
        } else if (varlist && in.size() >= 4 && in.size() <= 8 && std::string("frequent").compare(0, in.size(), in) == 0) {
            // Any beginning of "frequent" from four letters on is accepted: "freq" passes, "fre"
            // does not.
            out->kind = 4;
        } else {
            return bad_level();
        }
        return 0;
    }

    // Keeps the first level and allows the same one to be repeated, so "2i2." passes and "2i3." is
    // refused.
    int32_t set_level(const fv_levelspec& l)
    {
        if (l.kind == 0) return 0;
        if (op->level.kind == 0) {
            op->level = l;
            return 0;
        }
        // The bytes of the whole record are compared, unused fields included. That is why
        // level_spec resets its result before filling it.
        if (memcmp(&op->level, &l, sizeof l) != 0) return say("multiple conflicting factor levels specified\n");
        return 0;
    }

    // Varlist mode: digits or a parenthesised numlist after a letter, merged
    // into the level list (every level flagged for o, which also keeps them
    // as the omit list). false when nothing followed.
    int32_t level_list(bool omit, char letter, bool* any)
    {
        *any = false;
        int32_t got[FV_LEVELS_MAX];
        int32_t n = 0;
        std::string text;
        if (p < t.size() && digit(t[p])) {
            const size_t b = p;
            while (p < t.size() && digit(t[p])) ++p;
            text = t.substr(b, p - b);
        } else if (p < t.size() && t[p] == '(') {
            const size_t close = skip_group(t, p);
            if (close == std::string::npos) return bad_varlist();
            text = t.substr(p + 1, close - p - 2);
            p = close;
        } else {
            return 0;
        }
        // The merge below needs an ascending list without duplicates, hence NUMLIST_SORT here and
        // the unique step after it. Merged as it is, a repeated level would come out twice.
        n = syn_numlist_ints(nullptr, text.c_str(), got, 1, FV_LEVELS_MAX, NUMLIST_LO | NUMLIST_SORT, 0, 0, nullptr);
        if (n < 0) {
            if (!quiet) {
                out_level_scope lv(OUT_ERROR);
                out_text((std::string(1, letter) + "(" + text + ")\nnumlist in operator invalid\n").c_str());
            }
            return 198;
        }
        // Sorted: the duplicates are neighbours.
        n = static_cast<int32_t>(std::unique(got, got + n) - got);
        uint8_t flags[FV_LEVELS_MAX];
        // For o every level of this list starts flagged. The merge ORs the flags of common levels,
        // so "i(1 2 3)o(2)" ends with levels 1, 2, 3 and flags 0, 1, 0.
        memset(flags, omit ? 1 : 0, sizeof flags);
        fv_levellist& L = op->levels;
        int32_t out[FV_LEVELS_MAX];
        uint8_t out_flags[FV_LEVELS_MAX];
        int32_t count = 0, flagged = 0;
        // The result goes to local arrays because the current list is also an input. It is copied
        // back only after success, so a list that grows past FV_LEVELS_MAX leaves op->levels as it
        // was.
        if (fv_levels_merge(out, nullptr, nullptr, out_flags, &count, &flagged, FV_LEVELS_MAX, L.levels, nullptr,
                            nullptr, L.omit, L.count, 0, got, flags, n, 1)) {
            if (!quiet) {
                out_level_scope lv(OUT_ERROR);
                out_text("too many omit levels\n");
            }
            return 123;
        }
        memcpy(L.levels, out, sizeof(int32_t) * static_cast<size_t>(count));
        memcpy(L.omit, out_flags, static_cast<size_t>(count));
        L.count = count;
        if (omit) {
            // The omit list keeps the levels as typed.
            const int32_t m = syn_numlist_ints(nullptr, text.c_str(), L.omitted, 1, FV_LEVELS_MAX, NUMLIST_LO, 0, 0,
                                               nullptr);
            L.omit_count = m > 0 ? m : 0;
        }
        *any = n > 0;
        return 0;
    }

    // Decodes the items from left to right, returning at the first error, and checks the
    // combination once all are read. On an error op and ts may be partly filled.
    int32_t run()
    {
        bool seg_digits = true;
        size_t ts_len = 0;
        auto put_ts = [&](char c) {
            // One place is kept for the terminator, so ts must have room for MS_TS_MAX + 1
            // characters. It is a valid string after each character added.
            if (ts_len >= MS_TS_MAX) return false;
            ts[ts_len++] = c;
            ts[ts_len] = '\0';
            return true;
        };
        while (p < t.size()) {
            const char c = t[p];
            if (c == '.') {
                ++p;
                seg_digits = true;
                continue;
            }
            if (seg_digits && digit(c)) {
                // Digits at the start of a segment say as much as i with that level: "2." and
                // "i2." both set factor, level_given and level 2.
                op->factor = op->level_given = 1;
                if (varlist) {
                    bool any;
                    if (int32_t rc = level_list(false, 'i', &any)) return rc;
                } else {
                    fv_levelspec l;
                    if (int32_t rc = level_spec(&l)) return rc;
                    if (int32_t rc = set_level(l)) return rc;
                }
                continue;
            }
            seg_digits = false;
            const char lc = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            ++p;
            // vs takes a plain number only: in "r2vs1." the r takes level 2, and 1 becomes
            // vs_level. A second vs is accepted when it repeats the same level.
            if (lc == 'v' && !varlist) {
                if (!coding_ok) return say("coding operators not allowed\n");
                if (p < t.size() && (t[p] == 's' || t[p] == 'S')) ++p;
                fv_levelspec l;
                if (int32_t rc = level_spec(&l)) return rc;
                if (l.kind != 1) return plain198();
                if (op->vs && op->vs_level != l.value) return invalid();
                op->vs = 1;
                op->vs_level = l.value;
            } else if (is_contrast(c)) {
                if (!coding_ok) return say("coding operators not allowed\n");
                const char second = p < t.size() ? static_cast<char>(tolower(static_cast<unsigned char>(t[p]))) : 0;
                static const char order[] = "aghjpqru";
                static const int32_t plain[] = {1, 3, 5, 7, 9, 11, 13, 14};
                // order and plain are matched by index, so they have to change together.
                // is_contrast lets through only letters that are in order, so strchr cannot return
                // null here.
                int32_t code = plain[strchr(order, lc) - order];
                // A second letter alters the code: "a" is 1 and "ar" is 2, "g" is 3 and "gw" is 4.
                // Pairs outside these patterns, such as "aw" or "rr", are invalid. The switch in
                // checks depends on these codes.
                if (second == 'r' || second == 'w') {
                    ++p;
                    if (second == 'r' && lc == 'a') code = 2;
                    else if (second == 'w' && strchr("ghjpq", lc)) code += 1;
                    else return invalid();
                }
                // Two different contrasts on one variable are refused, while repeating the same
                // one is harmless.
                if (op->contrast && op->contrast != code) return invalid();
                op->contrast = code;
                op->factor = 1;
                if (varlist) {
                    bool any;
                    if (int32_t rc = level_list(false, c, &any)) return rc;
                    if (any) op->level_given = 1;
                } else {
                    fv_levelspec l;
                    if (int32_t rc = level_spec(&l)) return rc;
                    if (int32_t rc = set_level(l)) return rc;
                }
            } else if (lc == 'b') {
                op->base = 1;
                if (p < t.size() && (t[p] == 'n' || t[p] == 'N')) {
                    ++p;
                    op->bn = 1;
                    // In a varlist bn also records the level choice none, so that a different base
                    // choice in the same prefix is caught by set_level as a conflict.
                    if (varlist) {
                        fv_levelspec none{};
                        none.kind = 6;
                        if (int32_t rc = set_level(none)) return rc;
                    }
                } else {
                    fv_levelspec l;
                    if (int32_t rc = level_spec(&l)) return rc;
                    // In stripe mode b(none) means the same as bn and stores no level, so a level
                    // given elsewhere in the prefix is not taken for a conflict.
                    if (!varlist && l.kind == 6) op->bn = 1;
                    else if (int32_t rc = set_level(l)) return rc;
                }
            } else if (lc == 'c') {
                op->continuous = 1;
            } else if (lc == 'e') {
                op->error_term = 1;
            } else if (lc == 'o') {
                op->omit = 1;
                // In stripe mode o takes no level of its own; the level comes from the digits or
                // the i before it.
                if (varlist) {
                    bool any;
                    if (int32_t rc = level_list(true, c, &any)) return rc;
                }
            } else if (lc == 'i') {
                op->factor = 1;
                if (varlist) {
                    bool any;
                    if (int32_t rc = level_list(false, c, &any)) return rc;
                    if (any) op->level_given = 1;
                } else {
                    fv_levelspec l;
                    if (int32_t rc = level_spec(&l)) return rc;
                    if (int32_t rc = set_level(l)) return rc;
                }
            } else {
                // What is left are the time-series letters L, F, D and S. They are kept in ts as
                // typed, in order and with their digits, so "L2D." gives "L2D"; their meaning is
                // left to fv_tsop_normalize.
                op->time_series = 1;
                if (lc == 'd') has_d = true;
                if (lc == 's') has_s = true;
                bool fits = put_ts(c);
                // Digits, or in varlist mode a list, after a time-series letter
                // belong to it.
                if (varlist && p < t.size() && t[p] == '(') {
                    // The group is known to be closed: when it is not, scan ends the prefix before
                    // its "(", and this branch is not reached.
                    const size_t close = skip_group(t, p);
                    for (size_t k = p; fits && k < close; ++k) fits = put_ts(t[k]);
                    p = close;
                } else {
                    while (fits && p < t.size() && digit(t[p])) fits = put_ts(t[p++]);
                }
                if (!fits) {
                    if (!quiet) {
                        out_level_scope lv(OUT_ERROR);
                        out_text(t.c_str());
                        out_text(":  operator too long\n");
                    }
                    return 1000;
                }
            }
        }
        return checks();
    }

    int32_t checks()
    {
        // e_ok matters for varlists only; stripe mode accepts e whatever its value.
        if (op->error_term && varlist && !e_ok) return say("invalid varlist;\noperator 'e' not allowed\n", true);
        // An error term can carry time-series operators but none of the factor ones.
        if (op->error_term && (op->base || op->bn || op->factor || op->omit)) return plain198();
        fv_levellist& L = op->levels;
        if (varlist) {
            if (op->omit) {
                // With levels o is a factor operator; without any, as in "o.x", it marks a
                // continuous variable.
                if (L.count > 0) {
                    op->factor = 1;
                    // In "2o." the level stands before the o, so it was read as an ordinary level
                    // and the omit list is empty. The single level then becomes the omitted one.
                    if (L.count == 1 && L.omit_count == 0) {
                        L.omit[0] = 1;
                        L.omitted[0] = L.levels[0];
                        L.omit_count = 1;
                    }
                } else {
                    op->continuous = 1;
                }
            }
            if (op->base) {
                // The b has no level of its own, as in "3b.", so the one listed level is the base:
                // here 3. No level or several leave the base undecided, and the varlist is
                // invalid. With bn the level is already set to none and this step is skipped.
                if (op->level.kind == 0) {
                    if (L.count != 1) return bad_varlist();
                    op->level.kind = 1;
                    op->level.value = L.levels[0];
                    op->level_given = 1;
                    // The base taken this way is also entered as the omitted level, unless the
                    // prefix gave an omit list itself.
                    if (L.omit_count == 0) {
                        L.omit[0] = 1;
                        L.omitted[0] = L.levels[0];
                        L.omit_count = 1;
                    }
                }
                op->factor = 1;
            }
        } else {
            // bn (no base) cancels b, and with it b's rules but the first.
            if (op->bn) op->base = 0;
            // In a coefficient name b needs a level and cannot stand together with o or a
            // contrast.
            if (op->base && (!op->factor || op->omit || op->contrast)) return invalid();
            if (op->bn && !op->factor) return invalid();
            if (op->vs) {
                if (!op->factor) return invalid();
                // A level that is missing or not a plain number counts as -1, below every level vs
                // can have.
                const int32_t lv = op->level.kind == 1 ? op->level.value : -1;
                // Some contrasts fix the side on which the compared level lies. "a1vs2." passes
                // because 1 < 2, and "a2vs1." is refused; "ar2vs1." needs the opposite order and
                // passes. For r the two levels need only differ, and without a contrast any pair
                // is accepted. The contrasts not listed take no vs at all.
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
        }
        // A varlist's parser reports D and S on factor variables itself.
        if (!varlist && op->factor && (has_d || has_s)) return invalid();
        // A variable cannot be factor and continuous at once, as in "2c.".
        if (op->factor && op->continuous) return varlist ? bad_varlist() : plain198();
        if (!op->time_series) ts[0] = '\0';
        return 0;
    }
};

}  // namespace

int32_t fv_op_parse(const char* text, size_t* used, char* ts, fv_opspec* op, int varlist, int coding_ok, int e_ok,
                    int quiet)
{
    *op = fv_opspec{};
    // Levels are never negative, so -1 stands for no vs level.
    op->vs_level = -1;
    ts[0] = '\0';
    *used = 0;
    const std::string t(text);
    size_t start = 0;
    while (start < t.size() && t[start] == ' ') ++start;
    // Two passes: scan finds how far the prefix reaches without reporting anything, and decoder
    // then reads it and reports errors. A text without a prefix returns 0 with *used = 0, which
    // tells it apart from an error.
    const scan_result r = scan(t, start, varlist != 0);
    // A time-series list still open ends the prefix before its "(", where
    // the caller goes on.
    if (r.last_end == std::string::npos && r.open_ts == std::string::npos) return 0;
    // The prefix without its last period (a list's ")" ends it as it is).
    const size_t end = r.open_ts != std::string::npos ? r.open_ts : r.last_end;
    // For "  L2.x" the prefix ends at 5, the decoder gets "L2", and *used becomes 5, leading
    // blanks and period included. Both possible ends lie after at least one character, so t[end -
    // 1] exists.
    const size_t text_end = t[end - 1] == '.' ? end - 1 : end;
    const std::string prefix = t.substr(start, text_end - start);
    decoder d{prefix, op, ts, varlist != 0, coding_ok != 0, e_ok != 0, quiet};
    if (int32_t rc = d.run()) return rc;
    *used = end;
    return 0;
}

// The form for coefficient names: codings such as vs and contrasts are allowed, and so are error
// terms.
int32_t fv_op_parse_stripe(const char* text, size_t* used, char* ts, fv_opspec* op, int quiet)
{
    return fv_op_parse(text, used, ts, op, 0, 1, 1, quiet);
}

// Rewrites ts in place in its canonical form and leaves it unchanged on an error. The buffer must
// have room for the canonical text, which may differ in length from the one typed.
int32_t fv_tsop_normalize(char* ts, int quiet)
{
    if (!*ts) return 0;
    char out[32], again[32];
    // The canonical form must read back: differences that add up past the
    // largest one an operator may carry (DDD...D) have none.
    if (syn_tsop_check(ts, out) || syn_tsop_check(out, again)) {
        if (!quiet) err_op_invalid(ts);
        return 198;
    }
    const size_t n = strlen(out);
    // The period goes because operators are kept without it, as fv_op_parse delivers them.
    if (n && out[n - 1] == '.') out[n - 1] = '\0';
    strcpy(ts, out);
    return 0;
}

// Refuses D and S in an interaction and lets L and F pass. Without heading only the code is
// returned. When both letters occur, the message names S.
int32_t fv_op_check_inter_ts(const char* ts, int heading)
{
    const bool s = strpbrk(ts, "Ss") != nullptr, d = strpbrk(ts, "Dd") != nullptr;
    if (!s && !d) return 0;
    if (heading) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid interaction specification;\n");
        out_ovtx("{p 0 0 2}\n");
        char line[64];
        snprintf(line, sizeof line, "the '%c' operator is not allowed with factor variables\n", s ? 'S' : 'D');
        out_text(line);
        out_ovtx("{p_end}\n");
    }
    return 198;
}

// Merges ascending lists a and b into their ascending union. A level of a
// carries its values; a level of b alone has values 0. Flags: with
// flags_from_b a level in both lists gets the OR of its flags and a level
// in one list its own; otherwise a common level keeps a's flag, a level of
// b alone gets 0, and a level of a whose second value is 0 is flagged.
// common_only drops the levels of a alone.
int32_t fv_levels_merge(int32_t* out_levels, double* out_values, double* out_values2, uint8_t* out_flags,
                        int32_t* out_n, int32_t* out_flagged, int32_t capacity, const int32_t* a_levels,
                        const double* a_values, const double* a_values2, const uint8_t* a_flags, int32_t a_n,
                        int common_only, const int32_t* b_levels, const uint8_t* b_flags, int32_t b_n,
                        int flags_from_b)
{
    // i and j walk the two lists and n counts the levels written. For a = 1 3 and b = 2 3 the
    // result is 1 2 3, or 2 3 with common_only.
    int32_t i = 0, j = 0, n = 0, flagged = 0;
    while (i < a_n || j < b_n) {
        // Equal levels make both from_a and from_b true, so a common level is written once and
        // both lists move on.
        const bool from_a = i < a_n && (j >= b_n || a_levels[i] <= b_levels[j]);
        const bool from_b = j < b_n && (i >= a_n || b_levels[j] <= a_levels[i]);
        if (from_a && !from_b && common_only) {
            ++i;
            continue;
        }
        // Tested only for a level that will be kept, so a result of exactly capacity levels
        // succeeds. On 123 the arrays are partly written, and *out_n and *out_flagged are not set.
        if (n >= capacity) return 123;
        out_levels[n] = from_a ? a_levels[i] : b_levels[j];
        const double v = from_a && a_values ? a_values[i] : 0, v2 = from_a && a_values2 ? a_values2[i] : 0;
        if (out_values) out_values[n] = v;
        if (out_values2) out_values2[n] = v2;
        uint8_t f;
        const uint8_t fa = from_a && a_flags ? a_flags[i] : 0, fb = from_b && b_flags ? b_flags[j] : 0;
        if (flags_from_b) {
            f = fa | fb;
        } else {
            f = from_a ? fa : 0;
            if (from_a && a_values2 && v2 == 0) f = 1;
        }
        if (out_flags) out_flags[n] = f;
        flagged += f != 0;
        ++n;
        if (from_a) ++i;
        if (from_b) ++j;
    }
    *out_n = n;
    *out_flagged = flagged;
    return 0;
}
