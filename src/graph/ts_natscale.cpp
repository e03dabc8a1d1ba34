/*
 * Finds well-placed labels for a date range by trying many candidate scales and keeping the one
 * with the lowest penalty. For each label count and each unit from the requested one up to years,
 * the range is converted to that unit, its ends are shifted a little, and the result is scored
 * against the original range. The winner is then expressed in the requested unit again. A missing
 * second list entry marks a trial as evenly spaced, so code that writes list has to keep that
 * marker right.
 */
#include "graph/ts_natscale.h"

#include <cmath>
#include <utility>

#include "core/missing.h"
#include "data/dates.h"
#include "graph/natscale.h"

namespace {

// Each unit is twice the finer one before it, so doubling steps to the next coarser unit and <
// compares coarseness.
enum : int { TS_D = 1, TS_W = 2, TS_M = 4, TS_Q = 8, TS_H = 16, TS_Y = 32 };

double ts_day_of(int unit, double v)
{
    switch (unit) {
    case TS_W: return dt_dofw(v);
    case TS_M: return dt_dofm(v);
    case TS_Q: return dt_dofq(v);
    case TS_H: return dt_dofh(v);
    // Years go through half-years counted from 1960: 1961 becomes half-year 2.
    case TS_Y: return dt_dofh(2 * (v - 1960));
    default: return v;
    }
}

// Years are not handled here and would come back as days; stat_ts_convert deals with them before
// calling.
double ts_period_of(int unit, double day)
{
    switch (unit) {
    case TS_W: return dt_wofd(day);
    case TS_M: return dt_mofd(day);
    case TS_Q: return dt_qofd(day);
    case TS_H: return dt_hofd(day);
    default: return day;
    }
}

// |x - y| truncated to an integer, as every distance of the penalty is.
double tdist(double x, double y) { return std::trunc(std::fabs(x - y)); }

void ts_fill_missing(double* list)
{
    for (int i = 0; i < STAT_TS_LIST; ++i) list[i] = MV_SYS;
}

// The month (modulo m) of a period count, negatives lowered by one first.
int64_t ts_mod(double x, int m)
{
    auto v = static_cast<int64_t>(x);
    if (v < 0) v -= 1;
    return v % m;
}

}  // namespace

double stat_ts_convert(int from, int to, double value)
{
    if (from == to) return value;
    const double day = ts_day_of(from, value);
    if (to == TS_D) return day;
    // The division is in floating point, so the second half of a year keeps its .5: half-year 3
    // gives 1961.5.
    if (to == TS_Y) return dt_hofd(day) / 2 + 1960;
    double p = ts_period_of(to, day);
    if (from < to && day != 0) {
        // a and b are the first days of this period and the next, so day 15 of a 30-day period,
        // counted from 0, adds 0.5.
        const double a = ts_day_of(to, p), b = ts_day_of(to, p + 1);
        p += (day - a) / (b - a);
    }
    return p;
}

void stat_ts_trial_to_unit(stat_ts_trial* t, int unit)
{
    const int old = t->unit;
    const double old_lo = t->lo;
    const double old_step = t->list[0];
    const bool old_spaced = t->list[1] >= MV_SYS;
    double old_list[STAT_TS_LIST];
    // The old labels are copied because the code below overwrites list while still needing them.
    for (int i = 0; i < STAT_TS_LIST; ++i) old_list[i] = t->list[i];
    t->lo = std::floor(stat_ts_convert(old, unit, t->lo));
    t->hi = std::floor(stat_ts_convert(old, unit, t->hi));
    t->span = tdist(t->hi, t->lo);
    // Going to a finer daily or weekly unit, even steps do not stay even, as months differ in
    // length, so each label is converted and listed. Otherwise one step over the new span is
    // enough.
    if (unit > old || (unit != TS_D && unit != TS_W)) {
        t->list[0] = t->span / (t->n - 1);
        t->list[1] = MV_SYS;
    } else {
        ts_fill_missing(t->list);
        for (int i = 0; i < t->n && i < STAT_TS_LIST; ++i) {
            const double v = old_spaced ? old_lo + i * old_step : old_list[i];
            t->list[i] = stat_ts_convert(old, unit, v);
        }
    }
    t->unit = static_cast<uint8_t>(unit);
}

double stat_ts_penalty(double lo0, double hi0, const stat_ts_trial& t, int32_t d, int unit, double l, double h)
{
    const double a = d;
    const double f = tdist(a, t.n);
    // Squared distance plus a small surcharge: 3 labels too many or too few cost 9.1. The shifts
    // of the two ends are charged alike.
    double p = f * f + (f > 0 ? 0.1 : 0);
    if (t.lo != l) {
        const double e = tdist(l, t.lo);
        p += e * e + (e > 0 ? 0.1 : 0);
    }
    if (t.hi != h) {
        const double e = tdist(h, t.hi);
        p += e * e + (e > 0 ? 0.1 : 0);
    }
    const double S = tdist(hi0, lo0);
    const double L1 = stat_ts_convert(t.unit, unit, t.lo), H1 = stat_ts_convert(t.unit, unit, t.hi);
    // An end may miss the range by a tenth of it for free: with S 100, a miss of 10 costs nothing
    // and one of 11 adds 11.
    if (tdist(L1, lo0) > 0.1 * S) p += tdist(L1, lo0);
    if (tdist(H1, hi0) > 0.1 * S) p += tdist(H1, hi0);
    const double step = t.list[0];
    // A step with a fraction is priced so high that whole steps win almost regardless of the other
    // terms.
    if ((step - std::trunc(step)) * 100 > 0) p += 57000;
    // More labels than whole positions: 0 to 4 has 5 places, so 6 labels are charged.
    if (t.n >= (t.hi - t.lo) + 2) p += 2000;

    // K estimates how many units of the trial the range covers; left missing, it adds nothing. 365
    // days in months give about 12.2, and with 5 labels wanted the distance 7 costs ceil(13.3), or
    // 14.
    double K = MV_SYS, extra = 0;
    const int u = t.unit;
    switch (unit) {
    case TS_D:
        if (t.n > 200) extra += 5000;
        K = u == TS_D ? S : u == TS_W ? S / 7 : u == TS_M ? S / 30 : u == TS_Q ? S / 61 : u == TS_H ? S / 182 : S / 365;
        break;
    case TS_W:
        K = u == TS_W ? S : u == TS_M ? S * 0.25 : u == TS_Q ? S / 13 : u == TS_H ? S / 26 : u == TS_Y ? S / 52 : MV_SYS;
        break;
    case TS_M:
        if (u == TS_M) {
            K = S;
            if (ts_mod(L1, 12) != ts_mod(H1, 12)) extra += a < 13 ? 2 : 0.1;
        } else {
            K = u == TS_Q ? S / 3 : u == TS_H ? S / 6 : u == TS_Y ? S / 12 : MV_SYS;
        }
        break;
    case TS_Q:
        if (u == TS_Q || u == TS_H) {
            K = u == TS_Q ? S : S / 6;
            if (ts_mod(L1, 4) != ts_mod(H1, 4)) extra += t.n < 5 ? 5 : 0.1;
        } else if (u == TS_Y) {
            K = S / 12;
        }
        break;
    case TS_H:
        if (u == TS_H) {
            K = S;
            auto par = [](double x) { return static_cast<int64_t>(x < 0 ? -(x + 1) : x) % 2; };
            if (par(L1) != par(H1)) extra += 1;
        } else if (u == TS_Y) {
            K = S / 12;
        }
        break;
    case TS_Y:
        if (u == TS_Y) K = S;
        break;
    default:
        extra += 10000;
        break;
    }
    if (K < MV_SYS) p += std::ceil(1.9 * tdist(K, a));
    return p + extra;
}

int32_t stat_tsnatscale(int32_t n, double* lowest, double* highest, int unit, double* list, double lo, double hi)
{
    const int32_t d = n <= 0 ? 5 : (n > 10000 ? 10000 : n);
    ts_fill_missing(list);
    // With one end missing or no width there is nothing to divide: the result is one label at the
    // known end, or at 0 if both are missing, with step 0.
    if (lo >= MV_SYS || hi >= MV_SYS || lo == hi) {
        list[0] = 0;
        const double v = lo < MV_SYS ? lo : (hi < MV_SYS ? hi : 0.0);
        *lowest = *highest = v;
        return 1;
    }
    if (lo > hi) std::swap(lo, hi);
    if (unit == TS_Y) {
        stat_scale s;
        const int32_t k = stat_natscale(d, lo, hi, &s);
        // A step below one year falls through to the search.
        if (s.step >= 1) {
            *lowest = s.min;
            *highest = s.max;
            list[0] = s.step;
            return k;
        }
    }
    stat_ts_trial best, trial;
    best.pen = MV_SYS;
    best.unit = static_cast<uint8_t>(unit);
    best.lo = lo;
    best.hi = hi;
    best.n = 1;
    ts_fill_missing(best.list);
    ts_fill_missing(trial.list);
    for (int32_t g = 2; g <= d + 4 && g < STAT_TS_LIST; ++g) {
        for (int u = unit; u <= TS_Y; u *= 2) {
            // The trial is rebuilt for each unit, since the conversion and the scoring loops
            // change it.
            trial.unit = static_cast<uint8_t>(unit);
            trial.lo = lo;
            trial.hi = hi;
            trial.span = tdist(hi, lo);
            trial.n = g;
            ts_fill_missing(trial.list);
            trial.list[0] = trial.span / (g - 1);
            stat_ts_trial_to_unit(&trial, u);
            // Kept before the ends are shifted, as the penalty measures the shift from them.
            const double l = trial.lo, h = trial.hi;
            if (u == TS_Y) {
                stat_scale s;
                trial.n = stat_natscale(g, trial.lo, trial.hi, &s);
                trial.lo = s.min;
                trial.hi = s.max;
                ts_fill_missing(trial.list);
                trial.list[0] = s.step;
                trial.span = tdist(trial.hi, trial.lo);
                trial.pen = stat_ts_penalty(lo, hi, trial, d, unit, l, h);
                // With <=, a later candidate wins a tie.
                if (trial.pen <= best.pen) best = trial;
                break;
            }
            ts_fill_missing(trial.list);
            // l and h are whole after the floor, so L and H each take six values, from 3 below to
            // 2 above: 36 pairs.
            for (double L = l - 3; L < l + 3; ++L)
                for (double H = h - 3; H < h + 3; ++H) {
                    trial.lo = L;
                    trial.hi = H;
                    trial.n = g;
                    trial.span = tdist(H, L);
                    trial.list[0] = trial.span / (g - 1);
                    trial.list[1] = MV_SYS;
                    trial.pen = stat_ts_penalty(lo, hi, trial, d, unit, l, h);
                    if (trial.pen <= best.pen) best = trial;
                }
        }
    }
    if (best.unit == unit) {
        if (unit == TS_D && best.list[1] >= MV_SYS) {
            // The step is read first because the loop overwrites list[0] with the first label.
            const double step = best.list[0];
            for (int j = 0; j < best.n && j < STAT_TS_LIST - 1; ++j) best.list[j] = best.lo + j * step;
            if (best.n < STAT_TS_LIST) best.list[best.n] = MV_SYS;
        }
    } else {
        stat_ts_trial_to_unit(&best, unit);
    }
    *lowest = best.lo;
    *highest = best.hi;
    for (int i = 0; i < STAT_TS_LIST; ++i) list[i] = best.list[i];
    return best.n;
}
