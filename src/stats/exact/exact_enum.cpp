/*
 * Builds the joint distribution of the statistics by dynamic programming over the observations.
 * stat_exact_enumerate totals the data, then for each observation moves the condvars' remaining
 * counts past it and calls step, which tries the possible response counts k on each node of the
 * current generation. admissible drops sums that can no longer meet the totals, and find_or_add
 * merges equal ones, whose coefficients step adds up. The counts must move before step runs,
 * because admissible reads them as what lies after the observation.
 */
#include "stats/exact/exact_enum.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "numeric/gamma.h"

namespace {

constexpr double TINY = 2.2250738585072014e-308;  // 2^-1022
const double BIG = std::nextafter(MV_SYS, 0.0);  // the largest double below .

// One attainable vector of partial sums. key is the rounded sum of the absolute statistics (plus
// gy under conditioning), a quick first test in matches; gy counts responses within the current
// group, ay over all groups.
struct node {
    double coef, key, gy, ay;
    size_t stats;  // offset into the generation's statistics
};

// Nodes refer to stats by offset and buckets to nodes by index, so both vectors may move as they
// grow. blocks is only a unit of account for the memory limit.
struct generation {
    std::vector<node> nodes;
    std::vector<double> stats;
    std::unordered_map<uint64_t, std::vector<int32_t>> buckets;
    uint64_t blocks = 0;  // blocks in use
    void clear()
    {
        nodes.clear();
        stats.clear();
        buckets.clear();
        blocks = 0;
    }
};

struct engine {
    const exact_settings& st;
    const exact_data& d;
    int32_t ns;
    int32_t e_eps;
    generation gen[2];
    std::vector<exact_condvar> cv;
    int32_t nbinary = 0;
    // state of the current observation
    int gstate = 0;
    // gY and gN are the current group's response and weight totals, gcum its weight up to and
    // including this observation. gstate is 0 without group totals, 1 within a group, 2 where one
    // starts.
    double gY = 0, gN = 0, gcum = 0, sy = 0, N = 0, cumN = 0;
    std::vector<double> T;
    double maxcoef = 0;
    // Error code of find_or_add and fact, whose return values cannot carry one; step looks here
    // after calling them.
    int32_t rc = 0;
    uint64_t bytes = 0;
    // Holds ln(k + 1) at k for logistic models but k! itself for Poisson ones, so log_term belongs
    // to the first and fact to the second.
    std::vector<double> logtab;

    engine(const exact_settings& s, const exact_data& dd) : st(s), d(dd), ns(dd.nstats)
    {
        e_eps = std::ilogb(s.eps);
    }

    // Rounds v to about eps relative, so that close values share a key.
    double round_rel(double v) const
    {
        if (v == 0 || v == std::floor(v)) return v;
        // For v = 5.3 and eps = 2^-26 the exponent is 2, so u is 2^-24 and v goes to the nearest
        // multiple of it.
        const double u = std::ldexp(1.0, std::ilogb(v) + e_eps);
        return std::floor(v / u + 0.5) * u;
    }
    uint64_t hash_value(double v, uint64_t h) const
    {
        if (v == 0) return h;
        double c = v;
        if (std::fabs(v) < 2147483620) {
            const double r = std::floor(v + 0.5);
            // A value within eps of an integer, relative to it, hashes as that integer:
            // 2.9999999999 and 3 agree at the default eps.
            c = st.eps * std::fabs(r) >= std::fabs(r - v) ? r : round_rel(v);
        } else {
            c = round_rel(v);
        }
        uint64_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        h ^= bits + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        return h;
    }
    uint64_t hash_stats(const double* p, double gy) const
    {
        uint64_t h = 0;
        for (int32_t j = 0; j < ns; ++j) h = hash_value(p[j], h);
        if (st.ngroups >= 1) h = hash_value(gy, h);
        return h;
    }
    // The tolerance is relative, so a stored 0 matches only an exact 0; step therefore has to
    // clear the residue of cancelled sums.
    bool matches(const generation& g, const node& n, const double* p, double gy, double key) const
    {
        if (std::fabs(key) * st.eps < std::fabs(key - n.key)) return false;
        if (st.ngroups >= 1 && std::fabs(n.gy) * st.eps < std::fabs(n.gy - gy)) return false;
        const double* s = g.stats.data() + n.stats;
        for (int32_t j = 0; j < ns; ++j)
            if (std::fabs(s[j]) * st.eps < std::fabs(s[j] - p[j])) return false;
        return true;
    }
    int32_t memory_limit()
    {
        out_ovtxf("{error}{p}exceeded memory limit of %7.1fM bytes; use the {help riravazovo##memory:memory()} option to "
                  "increase the memory limit{p_end}\n",
                  static_cast<double>(st.memory) / 1048576.0);
        return 499;
    }
    // The node of (p, gy) in g, made when new.
    node* find_or_add(generation& g, const double* p, double gy, double ay, double key)
    {
        // The pointer returned holds only until the next node is added to g, which may move the
        // vector; step is done with it by then. Null comes with rc set.
        std::vector<int32_t>& b = g.buckets[hash_stats(p, gy)];
        for (int32_t k : b)
            if (matches(g, g.nodes[static_cast<size_t>(k)], p, gy, key)) return &g.nodes[static_cast<size_t>(k)];
        const uint64_t bs = static_cast<uint64_t>(st.block_size);
        // Also true for the first node, when both sides are 0. A block of 8192 nodes with 3
        // statistics is charged (56 + 24) * 8192 = 655360 bytes, so the default limit allows 16
        // blocks for both generations together.
        if (g.nodes.size() == g.blocks * bs) {
            if (g.blocks >= 8192) {
                rc = -909;
                return nullptr;
            }
            const uint64_t block_bytes = (56 + 8 * static_cast<uint64_t>(ns)) * bs;
            if (bytes + block_bytes > st.memory) {
                rc = memory_limit();
                return nullptr;
            }
            bytes += block_bytes;
            ++g.blocks;
        }
        b.push_back(static_cast<int32_t>(g.nodes.size()));
        g.nodes.push_back({0, key, gy, ay, g.stats.size()});
        g.stats.insert(g.stats.end(), p, p + ns);
        return &g.nodes.back();
    }
    void release(generation& g)
    {
        const uint64_t block_bytes = (56 + 8 * static_cast<uint64_t>(ns)) * static_cast<uint64_t>(st.block_size);
        bytes -= std::min(bytes, g.blocks * block_bytes);
        g.clear();
    }
    double ln_fact(int64_t k) const { return num_lngamma(static_cast<double>(k) + 1); }
    double log_term(int64_t k) const  // ln(k + 1) from the table, or directly
    {
        if (k >= 1 && static_cast<size_t>(k) < logtab.size()) return logtab[static_cast<size_t>(k)];
        return std::log(static_cast<double>(k) + 1);
    }
    // Gives k! for Poisson weights, from the table when k lies in it. A result above BIG sets rc
    // to 459 and returns 0, so the caller must test rc before dividing by it.
    double fact(int64_t k)
    {
        if (static_cast<size_t>(k) < logtab.size()) return logtab[static_cast<size_t>(k)];
        const double l = ln_fact(k);
        if (l > std::log(BIG)) {
            out_ovtxf("{error}{p}total number of events (%12.8g) is too large for an exact Poisson model{p_end}\n", gY);
            rc = 459;
            return 0;
        }
        if (l < std::log(TINY)) return 0;
        return std::exp(l);
    }

    // Bounds what the later observations can add and rejects a partial sum that cannot reach the
    // totals. The tests look at one or two statistics at a time, so a node that passes may still
    // die later; eps widens each bound against rounding.
    bool admissible(const double* p, double gy, double ay) const
    {
        const double eps = st.eps;
        const double rem = sy - ay;
        double cap1 = 1, cap2 = 1, cap3 = 1;
        if (st.poisson) {
            // A logistic unit of weight takes at most one response, hence caps of 1. One Poisson
            // observation may take all that is left overall (cap1) or in the group (cap2), and a
            // past one up to the whole total (cap3).
            cap1 = rem;
            cap2 = gY - gy;
            cap3 = sy;
        }
        if (st.ngroups >= 1) {
            // With gY = 5, gN = 10 and gcum = 8 a logistic node needs gy of at least 5 - 2 = 3.
            // Once gcum reaches gN only gy = gY passes, so step can restart gy at 0 for the next
            // group.
            if (!(std::max(0.0, gY - cap2 * (gN - gcum)) - eps <= gy && gy <= std::min(gY, gcum * cap3) + eps)) return false;
            for (const exact_condvar& c : cv) {
                if (!c.binary) continue;
                const size_t ci = static_cast<size_t>(&c - cv.data());
                const double s = p[c.index], t = T[static_cast<size_t>(c.index)];
                // A condvar's own entries cnt10[ci] and cnt11[ci] hold the weight still to come
                // with x = 0 and x = 1. In a logistic model with rem = 4 and 3 zeros left, at
                // least 1 response must fall on a one.
                if (!(std::max(0.0, rem - c.cnt10[ci] * cap1) + s - eps <= t && t <= s + std::min(rem, c.cnt11[ci] * cap1) + eps))
                    return false;
            }
        }
        for (size_t ci = 0; ci < cv.size(); ++ci) {
            const exact_condvar& c = cv[ci];
            const double s = p[c.index], t = T[static_cast<size_t>(c.index)];
            if (!c.binary) {
                // Without group totals the number of later responses is open, so only the negative
                // and positive parts of w x limit the sum. With them exactly rem responses follow,
                // each adding between min and max.
                if (gstate == 0) {
                    if (!(s + c.neg * cap1 - eps <= t && t <= s + c.pos * cap1 + eps)) return false;
                } else {
                    if (!(s + c.min * rem - eps <= t && t <= s + c.max * rem + eps)) return false;
                }
                continue;
            }
            if (!(std::max(0.0, t - (c.total - c.cum) * cap1) - eps <= s && s <= std::min(t, c.cum * cap3) + eps)) return false;
            // D responses must still fall where this condvar is 1. Those that the observations
            // with the other condvar at 0 (cnt10) cannot absorb raise the other sum too.
            const double D = t - s;
            for (size_t mi = 0; mi < cv.size(); ++mi) {
                if (mi == ci) continue;
                const exact_condvar& m = cv[mi];
                const double sm = p[m.index], tm = T[static_cast<size_t>(m.index)];
                if (m.binary) {
                    if (!(sm + std::max(0.0, D - c.cnt10[mi] * cap1) - eps <= tm &&
                          tm <= sm + std::min(D, c.cnt11[mi] * cap1) + c.cnt01[mi] * cap1 + eps))
                        return false;
                } else if (gstate != 0) {
                    // Here the cross entries hold extremes of the other variable, not counts: min1
                    // and cnt11 its least and greatest value where this condvar is 1, cnt01 and
                    // cnt10 the same where it is 0.
                    if (!(sm + c.cnt01[mi] * (rem - D) + c.min1[mi] * D - eps <= tm &&
                          tm <= sm + c.cnt10[mi] * (rem - D) + c.cnt11[mi] * D + eps))
                        return false;
                }
            }
        }
        return true;
    }

    // The children of every node of prev for observation i, into next.
    int32_t step(size_t i, generation& prev, generation& next)
    {
        const double wi = d.w[i], ei = d.e[i];
        const double* xi = d.x.data() + i * static_cast<size_t>(ns);
        std::vector<double> p(static_cast<size_t>(ns));
        for (size_t n = 0; n < prev.nodes.size(); ++n) {
            const node nd = prev.nodes[n];
            const double P = nd.coef;
            std::memcpy(p.data(), prev.stats.data() + nd.stats, sizeof(double) * static_cast<size_t>(ns));
            double gy = 0, ay = 0;
            if (st.ngroups >= 1) {
                gy = gstate == 1 ? nd.gy : 0;
                ay = nd.ay;
            }
            // A Poisson observation can take up to what its group still lacks, a logistic one up
            // to its weight: weight 3 tries k = 0 to 3.
            const int64_t kmax = st.poisson ? static_cast<int64_t>(gY - gy) : static_cast<int64_t>(wi);
            const double lnf = !st.poisson && kmax >= 2 ? ln_fact(kmax) : 0;
            double K = 1, E = 1, lk = 0, lrest = lnf;
            for (int64_t k = 0; k <= kmax; ++k) {
                // A k that fails is skipped without ending the loop, as a greater k may meet the
                // lower bounds.
                if (admissible(p.data(), gy, ay)) {
                    // The lookup of the observed vector at the end of stat_exact_enumerate forms
                    // its key from the same sum; the two must change together.
                    double t = 0;
                    for (double v : p) t += std::fabs(v);
                    if (st.ngroups >= 1) t += gy;
                    const double key = round_rel(t);
                    node* c = find_or_add(next, p.data(), gy, ay, key);
                    if (!c) return rc ? rc : 498;
                    if (!st.poisson) {
                        c->coef += P * K;
                        if (P >= MV_SYS || !std::isfinite(c->coef)) {
                            out_ovtx("{error}{p}frequency counter overflowed; computations cannot continue{p_end}\n");
                            return 459;
                        }
                        maxcoef = std::max(maxcoef, c->coef);
                    } else {
                        double F = fact(k);
                        if (rc) return rc;
                        if (ei != 0) {
                            F /= E;
                            if (F >= MV_SYS || !std::isfinite(F)) {
                                out_ovtxf("{error}{p}frequency counter overflowed when dividing by scaled exposure %12.4g raised to the power of %d{p_end}\n",
                                          ei, static_cast<int>(k));
                                return 459;
                            }
                            if (F <= TINY) {
                                out_ovtxf("{error}{p}frequency counter underflowed when dividing by scaled exposure %12.4g raised to the power of %d{p_end}\n",
                                          ei, static_cast<int>(k));
                                return 459;
                            }
                        }
                        // F is k!/e^k, so the parent is multiplied by e^k/k!, which is 8/6 for e =
                        // 2 and k = 3. A parent of 0 is the root and counts as 1.
                        c->coef = P == 0 ? 1 / F : c->coef + P / F;
                    }
                }
                // Leaves before the next factor is formed, so a power of the exposure that no
                // child uses cannot raise an overflow error.
                if (k == kmax) break;
                for (int32_t j = 0; j < ns; ++j) {
                    p[static_cast<size_t>(j)] += xi[j];
                    // A sum that cancels can leave a tiny residue, which would neither hash nor
                    // match as 0 and would split one node into two.
                    if (p[static_cast<size_t>(j)] != 0 && std::fabs(p[static_cast<size_t>(j)]) < std::fabs(xi[j]) * st.eps)
                        p[static_cast<size_t>(j)] = 0;
                }
                if (st.ngroups >= 1) {
                    ay += 1;
                    gy += 1;
                }
                if (!st.poisson) {
                    // For kmax = 4 the factors K run 1, 4, 6, 4, 1. The logs of the two lower
                    // factorials are updated term by term; the last factor is set to 1 outright,
                    // free of rounding.
                    if (k < kmax - 1) {
                        lk += log_term(k);  // ln((k + 1)!)
                        lrest -= log_term(kmax - k - 1);  // ln((kmax - k - 1)!)
                        K = std::exp(lnf - lk - lrest);
                        if (K >= MV_SYS) {
                            out_ovtx("{error}{p}frequency counter overflowed; computations cannot continue{p_end}\n");
                            return 459;
                        }
                    } else {
                        K = 1;
                    }
                } else if (ei != 0) {
                    E *= ei;
                    if (E >= MV_SYS || !std::isfinite(E)) {
                        out_ovtxf("{error}{p}relative weights overflowed; scaled exposure %12.4g raised to the power of %d{p_end}\n",
                                  ei, static_cast<int>(k + 1));
                        return 459;
                    }
                    if (E <= TINY) {
                        out_ovtxf("{error}{p}relative weights underflowed; scaled exposure %12.4g raised to the power of %d{p_end}\n",
                                  ei, static_cast<int>(k + 1));
                        return 459;
                    }
                }
            }
            util_poll_tick();
            if (break_flag) return break_flag;
        }
        return 0;
    }
};

}  // namespace

int32_t stat_exact_enumerate(const exact_settings& st, const exact_data& d, exact_result* r)
{
    engine en(st, d);
    const int32_t ns = d.nstats;
    const size_t n = d.w.size();
    en.T.assign(static_cast<size_t>(ns), 0);
    // The data pass: totals overall and by group.
    double maxw = 0;
    // With two groups or more g starts at -1 and becomes 0 at the first start flag, so the first
    // observation must carry new_group. The main loop counts groups the same way.
    int32_t g = st.ngroups >= 2 ? -1 : 0;
    std::vector<double> gsy(static_cast<size_t>(std::max(1, st.ngroups)), 0), gn(gsy.size(), 0);
    en.cv.resize(d.cond.size());
    const size_t nc = d.cond.size();
    for (size_t c = 0; c < nc; ++c) {
        en.cv[c].index = d.cond[c];
        en.cv[c].cnt11.assign(nc, 0);
        en.cv[c].cnt10.assign(nc, 0);
        en.cv[c].cnt01.assign(nc, 0);
        en.cv[c].min1.assign(nc, 0);
    }
    auto xv = [&](size_t i, int32_t j) { return d.x[i * static_cast<size_t>(ns) + static_cast<size_t>(j)]; };
    for (size_t i = 0; i < n; ++i) {
        const double w = d.w[i], v = d.y[i] * w;
        maxw = std::max(maxw, w);
        en.N += w;
        if (!std::isfinite(en.N) || en.N >= MV_SYS) {
            out_ovtx("{error}sum of the frequency weights overflowed\n");
            return 459;
        }
        en.sy += v;
        if (!std::isfinite(en.sy) || en.sy >= MV_SYS) {
            out_ovtx("{error}dependent variable sum overflowed\n");
            return 459;
        }
        if (st.ngroups >= 2 && d.new_group[i]) {
            if (++g >= st.ngroups) return 498;
        }
        if (st.ngroups >= 1) {
            gsy[static_cast<size_t>(g)] += v;
            gn[static_cast<size_t>(g)] += w;
        }
        for (int32_t j = 0; j < ns; ++j) en.T[static_cast<size_t>(j)] += xv(i, j) * v;
        for (exact_condvar& c : en.cv) {
            const double x = xv(i, c.index);
            // One value that is not 0 or 1 within eps makes the condvar non-binary for good. The
            // answer is known only after the last observation, so the cross counts need a second
            // pass.
            c.binary = c.binary && (std::fabs(x - 1) <= st.eps || std::fabs(x) <= st.eps);
            const double wx = w * x;
            c.total += wx;
            c.pos += (wx + std::fabs(wx)) / 2;
            c.neg += (wx - std::fabs(wx)) / 2;
        }
    }
    double maxgsy = en.sy;
    if (st.ngroups >= 1) {
        maxgsy = 0;
        for (double v : gsy) maxgsy = std::max(maxgsy, v);
    }
    for (const exact_condvar& c : en.cv) en.nbinary += c.binary;
    const bool conditioning = st.ngroups >= 1;
    if (en.nbinary >= 2 || (en.nbinary == 1 && conditioning))
        for (size_t i = 0; i < n; ++i)
            for (size_t c = 0; c < nc; ++c) {
                if (!en.cv[c].binary) continue;
                const double w = d.w[i], v = w * xv(i, en.cv[c].index);
                if (conditioning) {
                    en.cv[c].cnt11[c] += v;
                    en.cv[c].cnt10[c] += w - v;
                }
                for (size_t m = 0; m < nc; ++m) {
                    if (m == c || !en.cv[m].binary) continue;
                    const double xm = xv(i, en.cv[m].index);
                    en.cv[c].cnt10[m] += (1 - xm) * v;
                    en.cv[c].cnt11[m] += v * xm;
                    en.cv[c].cnt01[m] += xm * (w - v);
                }
            }
    if (st.poisson && num_lngamma(1 + maxgsy) > std::log(BIG)) {
        out_ovtxf("{error}{p}total number of events, %12.8g, is too large for an exact Poisson model{p_end}\n", maxgsy);
        return 459;
    }
    // Poisson models need factorials up to maxgsy, logistic ones ln(k + 1) up to k = maxw - 1.
    // Past 100 entries fact and log_term compute directly.
    const size_t L = static_cast<size_t>(std::min<double>(st.poisson ? maxgsy + 1 : maxw, 100));
    en.logtab.assign(L, 0);
    if (st.poisson) {
        double lf = 0;
        for (size_t k = 0; k < L; ++k) {
            if (k >= 2) lf += std::log(static_cast<double>(k));
            en.logtab[k] = k < 2 ? 1 : std::exp(lf);
        }
    } else {
        for (size_t k = 1; k < L; ++k) en.logtab[k] = std::log(static_cast<double>(k) + 1);
    }
    // The root.
    size_t cur = 0;
    {
        std::vector<double> zero(static_cast<size_t>(ns), 0);
        node* root = en.find_or_add(en.gen[cur], zero.data(), 0, 0, 0);
        if (!root) return en.rc ? en.rc : 498;
        // The Poisson 0 is a mark that step reads as a factor of 1. A logistic count starts at
        // TINY instead of 1, which leaves nearly the whole exponent range before it overflows.
        root->coef = st.poisson ? 0 : TINY;
    }
    if (st.log && !st.poisson) {
        out_newline();
        out_ovtx("{text}Enumerating sample-space combinations:\n");
    }
    const bool nonbinary = [&] {
        for (const exact_condvar& c : en.cv)
            if (!c.binary) return true;
        return false;
    }();
    g = st.ngroups >= 2 ? -1 : 0;
    if (st.ngroups == 1) {
        en.gY = gsy[0];
        en.gN = gn[0];
    }
    for (size_t i = 0; i < n; ++i) {
        const double wi = d.w[i];
        en.cumN += wi;
        en.gstate = conditioning ? 1 : 0;
        if (st.ngroups >= 2 && d.new_group[i]) {
            if (++g >= st.ngroups) return 498;
            en.gstate = 2;
            en.gY = gsy[static_cast<size_t>(g)];
            en.gN = gn[static_cast<size_t>(g)];
            en.gcum = 0;
        }
        if (conditioning) en.gcum += wi;
        for (size_t c = 0; c < nc; ++c) {
            exact_condvar& cr = en.cv[c];
            const double x = xv(i, cr.index), v = x * wi;
            // The extremes restart from opposite ends, ready for the scan over the later
            // observations. Without conditioning they stay there, and admissible does not read
            // them.
            if (!cr.binary) {
                cr.max = -BIG;
                cr.min = BIG;
            }
            cr.cum += v;
            cr.pos -= (v + std::fabs(v)) / 2;
            cr.neg -= (v - std::fabs(v)) / 2;
            if (cr.binary) {
                if (conditioning) {
                    cr.cnt11[c] -= v;
                    cr.cnt10[c] -= wi - v;
                }
                for (size_t m = 0; m < nc; ++m) {
                    if (m == c) continue;
                    if (en.cv[m].binary) {
                        const double xm = xv(i, en.cv[m].index);
                        cr.cnt11[m] -= v * xm;
                        cr.cnt10[m] -= (1 - xm) * v;
                        cr.cnt01[m] -= xm * (wi - v);
                    } else if (conditioning) {
                        cr.cnt11[m] = cr.cnt10[m] = -BIG;
                        cr.min1[m] = cr.cnt01[m] = BIG;
                    }
                }
            }
        }
        // An extreme cannot be reduced like a sum when an observation leaves, so these are found
        // anew for each i, at a cost that grows with the square of n.
        if (conditioning && nonbinary) {
            // The bounds over the later observations.
            for (size_t j = i + 1; j < n; ++j)
                for (size_t c = 0; c < nc; ++c) {
                    exact_condvar& cr = en.cv[c];
                    if (!cr.binary) {
                        const double x = xv(j, cr.index);
                        cr.max = std::max(cr.max, x);
                        cr.min = std::min(cr.min, x);
                        continue;
                    }
                    const bool one = std::fabs(xv(j, cr.index) - 1) <= st.eps;
                    for (size_t m = 0; m < nc; ++m) {
                        if (m == c || en.cv[m].binary) continue;
                        const double xm = xv(j, en.cv[m].index);
                        if (one) {
                            cr.cnt11[m] = std::max(cr.cnt11[m], xm);
                            cr.min1[m] = std::min(cr.min1[m], xm);
                        } else {
                            cr.cnt10[m] = std::max(cr.cnt10[m], xm);
                            cr.cnt01[m] = std::min(cr.cnt01[m], xm);
                        }
                    }
                }
            // A class with no later observation keeps its BIG or -BIG, which would swamp the
            // products in admissible; it becomes 0.
            auto settle = [](double* v) {
                if (*v == BIG || *v == -BIG) *v = 0;
            };
            for (exact_condvar& cr : en.cv) {
                settle(&cr.max);
                settle(&cr.min);
                for (size_t m = 0; m < nc; ++m) {
                    settle(&cr.cnt11[m]);
                    settle(&cr.cnt10[m]);
                    settle(&cr.cnt01[m]);
                    settle(&cr.min1[m]);
                }
            }
        }
        // The older generation is given back before step fills it again, so its blocks no longer
        // count against the memory limit.
        const size_t next = 1 - cur;
        en.release(en.gen[next]);
        const int32_t rc = en.step(i, en.gen[cur], en.gen[next]);
        if (rc == 909 || rc == -909) {
            out_ovtxf("{error}out of memory on observation %d, number of enumerations %d\n", d.obs_no[i],
                      static_cast<int>(en.gen[next].nodes.size()));
        }
        if (rc) return rc;
        cur = next;
        if (st.log) {
            char buf[32];
            out_ovtxf("{text}observation %s:{col 18}enumerations = %10d\n", str_rjust_int_commas(buf, 1, d.obs_no[i]),
                      static_cast<int>(en.gen[cur].nodes.size()));
        }
    }
    const generation& fin = en.gen[cur];
    r->coef.resize(fin.nodes.size());
    r->stats = fin.stats;
    r->T = en.T;
    r->N = en.N;
    r->sy = en.sy;
    r->maxcoef = en.maxcoef;
    r->gsy = gsy;
    r->gn = gn;
    // While no logistic coefficient exceeds 1, multiplying by 2^1022 and rounding restores whole
    // counts: a node reached in 6 ways holds 6 * TINY and becomes 6. Otherwise the coefficients
    // stay multiples of TINY and scaled is false. Poisson coefficients are left as they are.
    const double s = !st.poisson && en.maxcoef <= 1 ? 1 / TINY : 0;
    r->scaled = s != 0;
    for (size_t k = 0; k < fin.nodes.size(); ++k) {
        const double c = fin.nodes[k].coef;
        r->coef[k] = s != 0 ? std::floor(c * s + 0.5) : c;
        // node statistics are at fin.nodes[k].stats; fin.stats keeps them in node order
    }
    // The observed vector.
    const double q0 = st.ngroups >= 2 ? gsy.back() : st.ngroups == 1 ? gsy[0] : 0;
    double t = q0;
    for (double v : en.T) t += std::fabs(v);
    const double key = en.round_rel(t);
    auto it = fin.buckets.find(en.hash_stats(en.T.data(), q0));
    // An observed vector without a node gives 498, also when pruning has left no nodes at all.
    // Otherwise n_obs is taken from r->coef and shares its scale.
    if (it == fin.buckets.end()) return 498;
    for (int32_t k : it->second)
        if (en.matches(fin, fin.nodes[static_cast<size_t>(k)], en.T.data(), q0, key)) {
            r->n_obs = r->coef[static_cast<size_t>(k)];
            return 0;
        }
    return 498;
}
