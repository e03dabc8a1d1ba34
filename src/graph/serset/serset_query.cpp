/*
 * Answers questions about the current serset as text for a macro. serset_macro checks the
 * question's name and that a serset is current, answers the descriptive questions from the header
 * alone, and passes the geometric ones to hit_tests. Those read rows one value at a time, apply
 * the log scales to data and point alike, and test the point against boxes, line segments or
 * closed outlines. Missing values are larger than any number, and the comparisons rely on that.
 * Row faults are looked for once, before an answer is written.
 */
#include "graph/serset/serset_query.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "graph/serset/serset_store.h"

namespace {

const char* query_var_delims()
{
    // Built once and kept, so the returned pointer stays valid. Without ~ and . among the
    // delimiters, a variable name containing them is read as one token.
    static std::string d = [] {
        std::string s;
        for (const char* p = tok_delims_std; *p; ++p)
            if (*p != '~' && *p != '.') s += *p;
        return s;
    }();
    return d.c_str();
}

bool query_at_end(tok_cursor* cur) { return *tok_skip_blanks(cur) == 0; }

void put_answer(char* dest, const std::string& s)
{
    // An answer longer than macrolen - 1 bytes is cut, so dest needs room for macrolen bytes, and
    // for one byte even when macrolen is 0.
    const size_t n = std::min(s.size(), static_cast<size_t>(macrolen > 0 ? macrolen - 1 : 0));
    memcpy(dest, s.data(), n);
    dest[n] = 0;
}

// Reads the hit tests' arguments by kind: 'v' a variable number, 'n' a
// number, 'b' a number or ., 'i' an integer.
bool read_args(tok_cursor* cur, const char* kinds, double* out)
{
    // out needs one place for each letter of kinds. Variable numbers are 0-based and must be below
    // k, and anything left after the last argument makes the whole list fail.
    const int k = serset_header().k;
    for (int a = 0; kinds[a]; ++a) {
        const char* t = tok_next(cur, tok_delims_value);
        if (!t || !*t) return false;
        if (kinds[a] == 'i' || kinds[a] == 'v') {
            int32_t v;
            if (syn_str_to_int(t, &v) != 0) return false;
            if (kinds[a] == 'v' && (v < 0 || v >= k)) return false;
            out[a] = v;
        } else if (syn_str_to_num(t, &out[a], kinds[a] == 'b') != 0) {
            return false;
        }
    }
    return query_at_end(cur);
}

double lg(double v) { return v < MV_SYS && v > 0 ? std::log(v) : MV_SYS; }

double val(int var, int64_t r, bool use_log)
{
    const double v = serset_get_num(var, r);
    return use_log ? lg(v) : v;
}

bool missing(double x) { return x >= MV_SYS; }

// Point-in-polygon over runs of complete rows.
struct poly_test {
    double pa, pb;
    bool inside = false;
    void edge(double a1, double b1, double a2, double b2)
    {
        // Each edge that passes below the point in b flips the answer, so an odd number of
        // crossings means inside. For the edge (0,0) to (4,4) and the point (2,3), the edge is at
        // 2 there and 3 is above it, so it flips. The strict comparisons leave out edges with a1
        // equal to a2, which keeps the divisor from being zero.
        if ((pa > a1 && pa < a2) || (pa > a2 && pa < a1))
            if (pb > b1 + (b2 - b1) * (pa - a1) / (a2 - a1)) inside = !inside;
    }
};

// The runs of rows in which every value is present; each run's rows (as
// row numbers) go to fn, which answers whether the point is inside.
template <class Complete, class Fn>
bool runs(int64_t N, bool cmiss, Complete complete, Fn fn)
{
    std::vector<int64_t> run;
    // The loop goes one step past the last row so that a run reaching the end is also tested. If
    // only row 2 of rows 0 to 4 is incomplete, cmiss gives one run of 0, 1, 3, 4; without it there
    // are two, 0, 1 and 3, 4. The first run that contains the point ends the search.
    for (int64_t r = 0; r <= N; ++r) {
        const bool ok = r < N && complete(r);
        if (ok) {
            run.push_back(r);
            continue;
        }
        if (r < N && cmiss) continue;
        if (!run.empty() && fn(run)) return true;
        run.clear();
    }
    return false;
}

int32_t hit_tests(const std::string& q, tok_cursor* cur, char* dest)
{
    const int64_t N = serset_nobs();
    double a[12];
    std::string ans = "0";
    if (q == "onpoints") {
        if (!read_args(cur, "vvnnnnii", a)) return err_rc(198);
        const int xv = static_cast<int>(a[0]), yv = static_cast<int>(a[1]);
        const bool lx = a[6] != 0, ly = a[7] != 0;
        const double px = lx ? lg(a[2]) : a[2], py = ly ? lg(a[3]) : a[3];
        for (int64_t r = 0; r < N; ++r) {
            const double x = val(xv, r, lx), y = val(yv, r, ly);
            // The target is a box centred on the point, a[4] wide in x and a[5] high in y, edges
            // included: a width of 4 around 10 takes 8 to 12. With logs on, these sizes are in log
            // units. The first matching row is reported, counted from 1.
            if (y >= py - a[5] / 2 && y <= py + a[5] / 2 && x >= px - a[4] / 2 && x <= px + a[4] / 2) {
                ans = std::to_string(r + 1);
                break;
            }
        }
    } else if (q == "onlines") {
        if (!read_args(cur, "vvnnnniiii", a)) return err_rc(198);
        const int xv = static_cast<int>(a[0]), yv = static_cast<int>(a[1]);
        const double width = a[4], xs = a[5];
        const bool cmiss = a[6] != 0, lx = a[7] != 0, ly = a[8] != 0;
        const int connect = static_cast<int>(a[9]);
        const double px = (lx ? lg(a[2]) : a[2]) * xs, py = ly ? lg(a[3]) : a[3];
        auto X = [&](int64_t r) {
            const double x = val(xv, r, lx);
            // Scaling by xs puts x in the units in which distance is measured. A missing value is
            // not scaled, because a factor below 1 would turn it into an ordinary number.
            return missing(x) ? x : x * xs;
        };
        if (N >= 2) {
            double x0 = X(0), y0 = val(yv, 0, ly);
            auto near = [&](double ax, double ay, double bx, double by) {
                return serset_seg_dist(px, py, ax, ay, bx, by) < width / 2;
            };
            for (int64_t r = 1; r < N; ++r) {
                const double x1 = X(r), y1 = val(yv, r, ly);
                bool hit = false;
                // Connect 1 is a straight segment; 2 goes first in y at the old x and then across;
                // 3 goes across first and then in y at the new x. Other values match nothing. A
                // distance of MV_SYS is above any half width and so counts as no hit.
                if (connect == 1) hit = near(x0, y0, x1, y1);
                else if (connect == 2) hit = near(x0, y0, x0, y1) || near(x0, y1, x1, y1);
                else if (connect == 3) hit = near(x0, y0, x1, y0) || near(x1, y0, x1, y1);
                if (hit) {
                    ans = "1";
                    break;
                }
                // With cmiss the last complete point is kept, and the next segment bridges the
                // gap. Otherwise the missing point becomes the start of the next segment, which
                // breaks the line there.
                if ((missing(x1) || missing(y1)) && cmiss) continue;
                x0 = x1;
                y0 = y1;
            }
        }
    } else if (q == "onpclines") {
        if (!read_args(cur, "vvvvnnnnii", a)) return err_rc(198);
        const bool lx = a[8] != 0, ly = a[9] != 0;
        const double xs = a[7];
        const double px = (lx ? lg(a[4]) : a[4]) * xs, py = ly ? lg(a[5]) : a[5];
        // Each row is a segment of its own, from the first variable pair to the second, so no
        // state passes between rows and the answer is the row's number, counted from 1.
        for (int64_t r = 0; r < N; ++r) {
            double x1 = val(static_cast<int>(a[0]), r, lx), x2 = val(static_cast<int>(a[2]), r, lx);
            if (!missing(x1)) x1 *= xs;
            if (!missing(x2)) x2 *= xs;
            const double y1 = val(static_cast<int>(a[1]), r, ly), y2 = val(static_cast<int>(a[3]), r, ly);
            if (serset_seg_dist(px, py, x1, y1, x2, y2) < a[6] / 2) {
                ans = std::to_string(r + 1);
                break;
            }
        }
    } else if (q == "inarea") {
        if (!read_args(cur, "vvnnbiii", a)) return err_rc(198);
        const int av = static_cast<int>(a[0]), bv = static_cast<int>(a[1]);
        const bool la = a[6] != 0, lb = a[7] != 0;
        double base = a[4];
        // A base that has no log becomes missing here, and the outline is then closed as if no
        // base had been given.
        if (la && !missing(base)) base = lg(base);
        poly_test t{la ? lg(a[2]) : a[2], lb ? lg(a[3]) : a[3]};
        auto A = [&](int64_t r) { return val(av, r, la); };
        auto B = [&](int64_t r) { return val(bv, r, lb); };
        const bool in = runs(N, a[5] != 0, [&](int64_t r) { return !missing(A(r)) && !missing(B(r)); },
                             [&](const std::vector<int64_t>& run) {
                                 // Crossings are counted afresh for each run, since every run is
                                 // an outline of its own.
                                 t.inside = false;
                                 for (size_t j = 1; j < run.size(); ++j) t.edge(A(run[j - 1]), B(run[j - 1]), A(run[j]), B(run[j]));
                                 const int64_t f = run.front(), l = run.back();
                                 // The curve is closed through the base: out from the last row,
                                 // along the base, and back to the first row. With base 0 and rows
                                 // (2,1) and (2,3), the point (1,2) lies above only the closing
                                 // edge at b = 1, so it is inside. A missing base joins the last
                                 // row directly to the first.
                                 if (!missing(base)) {
                                     t.edge(A(l), B(l), base, B(l));
                                     t.edge(base, B(l), base, B(f));
                                     t.edge(base, B(f), A(f), B(f));
                                 } else {
                                     t.edge(A(l), B(l), A(f), B(f));
                                 }
                                 return t.inside;
                             });
        ans = in ? "1" : "0";
    } else if (q == "inrarea" || q == "inpolyarea") {
        const bool poly = q == "inpolyarea";
        if (!read_args(cur, poly ? "vvvvnniii" : "vvvnniii", a)) return err_rc(198);
        // The polygon form has a separate b variable for each curve, while the other shares one,
        // so every argument after the first moves up by one place.
        const int o = poly ? 1 : 0;
        const int a1 = static_cast<int>(a[0]), b1 = static_cast<int>(poly ? a[1] : a[2]);
        const int a2 = static_cast<int>(a[1 + o]), b2 = static_cast<int>(poly ? a[3] : a[2]);
        const bool cmiss = a[5 + o] != 0, la = a[6 + o] != 0, lb = a[7 + o] != 0;
        poly_test t{la ? lg(a[3 + o]) : a[3 + o], lb ? lg(a[4 + o]) : a[4 + o]};
        auto A1 = [&](int64_t r) { return val(a1, r, la); };
        auto A2 = [&](int64_t r) { return val(a2, r, la); };
        auto B1 = [&](int64_t r) { return val(b1, r, lb); };
        auto B2 = [&](int64_t r) { return val(b2, r, lb); };
        const bool in = runs(
            N, cmiss, [&](int64_t r) { return !missing(A1(r)) && !missing(A2(r)) && !missing(B1(r)) && !missing(B2(r)); },
            [&](const std::vector<int64_t>& run) {
                t.inside = false;
                for (size_t j = 1; j < run.size(); ++j) {
                    t.edge(A1(run[j - 1]), B1(run[j - 1]), A1(run[j]), B1(run[j]));
                    t.edge(A2(run[j - 1]), B2(run[j - 1]), A2(run[j]), B2(run[j]));
                }
                const int64_t f = run.front(), l = run.back();
                // Joining the two curves at their last and first rows closes the outline. Both
                // curves can be walked forwards because the order and direction of edges do not
                // affect the crossing count.
                t.edge(A1(l), B1(l), A2(l), B2(l));
                t.edge(A1(f), B1(f), A2(f), B2(f));
                return t.inside;
            });
        ans = in ? "1" : "0";
    } else {
        return err_rc(198);
    }
    // The values read above carry no status of their own, so a row fault is reported here in place
    // of an answer, and dest stays the empty string set by serset_macro.
    if (serset_io_rc()) return serset_io_fail();
    put_answer(dest, ans);
    return 0;
}

}  // namespace

double serset_seg_dist(double px, double py, double ax, double ay, double bx, double by)
{
    if (missing(ax) || missing(ay) || missing(bx) || missing(by)) return MV_SYS;
    const double dx = bx - ax, dy = by - ay;
    const double L = dx * dx + dy * dy;
    // t is where the point's perpendicular meets the segment, from 0 at a to 1 at b. For (0,0) to
    // (10,0), the point (5,3) has t = 0.5 and distance 3, while (12,0) has t = 1.2 and gives
    // MV_SYS, as nothing beyond the ends counts. A segment of zero length uses t = 0 and gives the
    // distance to that single point.
    const double t = L == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / L;
    if (t < 0 || t > 1) return MV_SYS;
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

int32_t serset_macro(tok_cursor* cur, char* dest)
{
    // Cleared first, so every failing return leaves an empty answer.
    dest[0] = 0;
    const char* w = tok_next(cur, tok_delims_std);
    const std::string q = w ? w : "";
    static const char* known[] = {"varnames", "min",    "max",      "N",       "k",         "id",
                                  "varnum",   "type",   "format",   "onpoints", "onlines",  "onpclines",
                                  "inarea",   "inrarea", "inpolyarea"};
    bool found = false;
    // The name is checked before the serset, so an unknown question does not produce the message
    // about no serset being in use.
    for (const char* k : known) found = found || q == k;
    if (!found) return err_rc(198);
    if (serset_current_id() < 0) {
        out_error("no serset in use\n");
        return 198;
    }
    const serset_hdr& h = serset_header();
    if (q == "id") {
        put_answer(dest, std::to_string(serset_current_id()));
        return 0;
    }
    if (q == "varnames" || q == "N" || q == "k") {
        if (!query_at_end(cur)) return err_rc(198);
        std::string s;
        if (q == "N") s = std::to_string(h.N);
        else if (q == "k") s = std::to_string(h.k);
        else
            for (int i = 0; i < h.k; ++i) {
                if (i) s += ' ';
                s += h.name[i];
            }
        put_answer(dest, s);
        return 0;
    }
    if (q == "min" || q == "max" || q == "varnum" || q == "type" || q == "format") {
        const char* t = tok_next(cur, query_var_delims());
        if (!t || !*t) return err_rc(198);
        const int32_t i = serset_var_lookup(t, 1);
        // A negative lookup result is a return code with its sign turned, so -198 would be
        // returned as 198. It is tested before the trailing text, and a bad variable is therefore
        // reported first.
        if (i < 0) return i == -1 ? 1 : -i;
        if (!query_at_end(cur)) return err_rc(198);
        std::string s;
        if (q == "varnum") {
            s = std::to_string(i + 1);
        } else if (q == "type") {
            s = dm_stype_name(h.type[i]);
        } else if (q == "format") {
            s = h.format[i];
        } else {
            // Always a '.' as the decimal point here.
            const uint8_t dp = set_dp_comma;
            set_dp_comma = 0;
            s = fmt_num("%18.0g", q == "min" ? h.minimum[i] : h.maximum[i]);
            set_dp_comma = dp;
            s.erase(0, s.find_first_not_of(' '));
        }
        put_answer(dest, s);
        return 0;
    }
    return hit_tests(q, cur, dest);
}
