// Standard normal deviates by a rectangle-wedge-tail decomposition of the
// half-normal density (Marsaglia, MacLaren and Bray): 64 boxes over strips
// of width 1/8 up to 3.875 and Marsaglia's exact tail beyond. Raw generator
// bits pick the sign and the box, one uniform places the value in it; the
// wedges and the tail draw more. The sequence drawn from a seed depends on
// every entry of the tables, so they are fixed here digit for digit.
#include "numeric/variates.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/missing.h"
#include "core/settings.h"
#include "numeric/rng.h"

namespace {

// Acceptance thresholds of the first map (box 0 always takes it: 0.125u).
constexpr double NV_P[64] = {
    0.0, 0.844724120355528, 0.6217009867662424, 0.7558700540153123,
    0.23696983029195817, 0.940229590553144, 0.2973535154714907, 0.8430987520048363,
    0.8451220303623262, 0.3039521097395871, 0.243802995994592, 0.7329442276829976,
    0.8108672892551441, 0.5189824855487387, 0.8994195867729229, 1.0,
    0.8638554642110088, 0.6675357641014177, 0.5078344293706786, 0.38035041327862074,
    0.2804528078970966, 0.20358690554930292, 0.14549700002545685, 0.10236992497157693,
    0.0709095745910081, 0.04835612856318006, 0.03246476891679628, 0.02145790197584607,
    0.01396292312073211, 0.00894498435571467, 0.00564153091787911, 0.00350290620423377,
    0.03308978713846145, 0.08122704031419214, 0.12563894477810233, 0.16441968073624746,
    0.19608174188665028, 0.21964769951767504, 0.2346911650610597, 0.24132586958856805,
    0.24014797730378223, 0.23214179792971024, 0.21856232105380347, 0.20080916790287295,
    0.18030570717636984, 0.1583945853553288, 0.13625735938806183, 0.11486195237551056,
    0.0949378998640763, 0.07697629618504798, 0.06124927431258625, 0.04784284265806577,
    0.03669686568443153, 0.02764669635317396, 0.02046217040231749, 0.01488107607342735,
    0.01063558119959891, 0.00747126394305985, 0.00515926130296832, 0.00350259690992244,
    0.00233800484803496, 0.00153458948921613, 0.00099052553332399, 0.0068239807681465,
};
// Slopes of the second map, strips 0 to 31.
constexpr double NV_Q[32] = {
    0.0, 0.1479773064221132, 0.20106128615008875, 0.16537234057094657,
    0.5274933093634494, 0.13294625191115456, 0.4203750535849461, 0.14826258454630348,
    0.14790763405659793, 0.4112489961234174, 0.5127090398953618, 0.17054503641450763,
    0.15415592866598918, 0.2408559122526708, 0.13897851663259234, 0.125,
    0.144700132346986, 0.18725588458659564, 0.24614321670727052, 0.328644312286925,
    0.4457077856958553, 0.6139884078631402, 0.8591242429612254, 1.2210617526066012,
    1.7628084884301505, 2.5849877505532795, 3.850327729741788, 5.825359820391822,
    8.952280186546352, 13.974311751606523, 22.157106257071217, 35.68465517258767,
};
// Offsets and slopes of the first map.
constexpr double NV_Y[64] = {
    0.0, -0.5550187851854823, 0.04457354995065688, -0.01202239649797088,
    0.461179478921746, -1.3413358492406182, 0.6971011522118727, 0.20332054972658353,
    0.31791297340461777, 1.070414655731183, 1.209699159957124, 1.0319329782109272,
    0.9640884130634194, 1.4901342025090325, 0.6322132984004392, 1.75,
    -0.6681418796986168, -0.12598029051801846, -0.0039795700056085, 0.17327308420976112,
    0.20127963617690892, 0.34304627727622294, 0.35371613674413793, 0.6107444163498622,
    0.6154598125419556, 0.8686483423559789, 0.9958057381434511, 0.9972589449627188,
    1.1232299191064747, 1.2488717850908233, 1.3742908077050062, 1.4995605975388635,
    -0.00427777402419472, 0.11394897816458795, 0.2320384633973923, 0.35040336982788184,
    -0.03048844517271236, 0.08981593964323648, 0.46166724557025, 0.21023887926399704,
    0.5854942853788073, 0.33720952688533307, -0.03496157258320082, 0.09359179938039061,
    0.47250412306836, 0.7264743396075043, 0.23028096666451375, 0.6087790906339732,
    0.36188793014178, 0.8645755255435347, -0.0081556893428412, 0.11871915099713883,
    0.49523814669842936, 0.7464459039413086, 0.24738879783607723, 0.9981117665451353,
    0.6236562609037812, 0.374059062011048, 0.8743517478348186, 1.1245606364729275,
    -0.00029293549060156, 0.12480788149080309, 0.4998760615441294, 0.7491411415705768,
};
constexpr double NV_Z[64] = {
    0.125, 0.8050187851854823, 0.3304264500493431, 0.5120223964979709,
    0.163820521078254, 2.091335849240618, 0.17789884778812726, 0.7966794502734165,
    0.8070870265953822, 0.17958534426881698, 0.16530084004287598, 0.4680670217890727,
    0.6609115869365806, 0.2598657974909675, 1.2427867015995608, 0.0,
    0.9181418796986168, 0.37598029051801846, 0.2539795700056085, 0.20172691579023888,
    0.17372036382309108, 0.15695372272377708, 0.1462838632558621, 0.13925558365013777,
    0.1345401874580444, 0.1313516576440211, 0.12919426185654892, 0.12774105503728114,
    0.1267700808935253, 0.1261282149091768, 0.1257091922949938, 0.1254394024611365,
    0.1292777740241947, 0.13605102183541204, 0.1429615366026077, 0.14959663017211816,
    0.15548844517271235, 0.16018406035676352, 0.16333275442974998, 0.16476112073600296,
    0.16450571462119265, 0.16279047311466693, 0.15996157258320082, 0.1564082006196094,
    0.15249587693164002, 0.14852566039249573, 0.14471903333548625, 0.14122090936602688,
    0.13811206985822, 0.13542447445646533, 0.1331556893428412, 0.13128084900286116,
    0.12976185330157064, 0.1285540960586914, 0.12761120216392277, 0.12688823345486466,
    0.1263437390962188, 0.125940937988952, 0.1256482521651814, 0.12543936352707258,
    0.12529293549060155, 0.12519211850919693, 0.1251239384558706, 0.12585885842942326,
};
// Quick-acceptance bounds of the wedges: the first set for KISS32
// behaviour codes 1 and 3, the second otherwise.
constexpr double NV_D_OLD[32] = {
    0.0, 0.5019582212126683, 0.758858131275454, 0.8498233885062395,
    0.899367957070911, 0.9323954231664314, 0.9572076537396617, 0.9773631764448686,
    0.9946417747580057, 0.9980728531202765, 0.9947291337849318, 0.9916712112620804,
    0.9888252273936892, 0.9861409753623365, 0.9835831398433964, 0.9803206197020079,
    0.9778162036338723, 0.9753801886155229, 0.9730010652320481, 0.9706698251704412,
    0.968379319873901, 0.9661238069050326, 0.9638986229034114, 0.9616999437525701,
    0.9595246059791432, 0.9573699718891527, 0.9552338264351352, 0.9531142974321434,
    0.9510097931790079, 0.948918953209316, 0.9468406090556795, 0.9447737527274271,
};
constexpr double NV_D_NEW[32] = {
    0.0, 0.501958221212668, 0.758858131275454, 0.84982338850624,
    0.899367957070911, 0.932395423166431, 0.957207653739662, 0.977363176444869,
    0.994641774758006, 0.998067306197711, 0.994600138999605, 0.991401699639362,
    0.988417728629846, 0.985598626125566, 0.98290833729031, 0.980320511437088,
    0.977815529014286, 0.9753785055427, 0.972997953927934, 0.970664872398931,
    0.968372110024533, 0.966113916651759, 0.963885617854006, 0.961683376268292,
    0.959504013714276, 0.957344876790894, 0.955203734047959, 0.953078696409857,
    0.950968154942649, 0.948870731710702, 0.946785240620457, 0.944710655961409,
};
// Wedge slopes.
constexpr double NV_E[32] = {
    0.0, 64.0, 32.0, 21.333333333333332,
    16.0, 12.8, 10.666666666666666, 9.142857142857144,
    8.0, 7.040476220653794, 6.249207356775373, 5.608903840848162,
    5.080183297941503, 4.636265703027819, 4.25830584399938, 3.932657179300356,
    3.6491948474446505, 3.400248491255745, 3.1799009709399213, 2.9835145215692385,
    2.80740270826317, 2.6485983944888467, 2.5046864633947443, 2.3736811467896466,
    2.2539346743831823, 2.1440682946417553, 2.042919526032115, 1.9495013513803356,
    1.8629703152804964, 1.7826013378390437, 1.7077676510481015, 1.6379246821023652,
};

constexpr double NV_STRIP = 0.125;
constexpr double NV_TAIL = 3.875, NV_TAIL_SQ = 15.015625;
constexpr int NV_TRIES = 100;

constexpr uint64_t NV_SIGN = uint64_t{1} << 63;

// Left end of strip j (1 to 32): (j - 1)/8; strip 0 starts at 0 too.
inline double nv_left(int j) { return j <= 0 ? 0.0 : (j - 1) * NV_STRIP; }

// The sign as the sign bit of a double, and the box.
struct nv_bits {
    uint64_t sign;
    int box;
};

// What the method reads beside the generator, fixed for a whole fill: the
// wedge bounds of the KISS32 code in force (whichever generator draws) and
// whether the last wedge's right end counts (not for older user versions).
struct nv_env {
    const double* d;
    bool last_wedge_flat;
    static nv_env now()
    {
        const int code = rng_kiss32_code();
        return {(code == 1 || code == 3) ? NV_D_OLD : NV_D_NEW, set_userversion < 1401};
    }
};

// The sources a deviate draws from. start(left) comes before each deviate
// (left: the deviates still to draw, this one included); bits() and
// first_uniform() make the draws of the first map, uniform<STILL>() those
// of the wedges and the tail, told how many draws of its try follow it.

// Single draws from the generator, each as it is needed: the path of short
// fills and of the oldest generator (whose uniforms come from another
// stream than the bits).
struct nv_single {
    int kind;
    void start(int64_t) {}
    nv_bits bits() const
    {
        if (rng_kind_is_mt64(kind)) {
            const uint64_t a = rng_mt64_next(), b = rng_mt64_next();
            return {a & NV_SIGN, static_cast<int>(b >> 58)};
        }
        if (rng_kiss32_code() == 1) {
            const uint32_t w = rng_kiss32_next();
            return {uint64_t{w & 1u} << 63, static_cast<int>((w >> 1) & 63u)};
        }
        rng_kiss32_next();
        const uint32_t a = rng_kiss32_next(), b = rng_kiss32_next();
        return {uint64_t{a >> 31} << 63, static_cast<int>(b >> 26)};
    }
    double first_uniform() const { return rng_uniform(kind); }
    template <int STILL>
    double uniform() const
    {
        return rng_uniform(kind);
    }
};

// Raw words of one generator taken from its bulk fill in blocks, never more
// than the rest of the fill is sure to draw: every deviate draws at least
// `min` words (those of its first map), so the words in the buffer are all
// used before the fill ends and the generator stands where single draws
// leave it. start() tops the buffer up to a first map's words, which are
// then read without a check.
template <class W, void (*FILL)(W*, int64_t)>
struct nv_words {
    static constexpr int CAP = 1024;
    W buf[CAP];
    int pos = 0, len = 0, min;
    int64_t after = 0;  // deviates after the current one
    explicit nv_words(int m) : min(m) {}
    void start(int64_t left)
    {
        after = left - 1;
        if (len - pos < min) top_up(left);
    }
    void top_up(int64_t left)
    {
        const int keep = len - pos;
        for (int i = 0; i < keep; ++i) buf[i] = buf[pos + i];
        const int64_t want = min * left - keep;
        const int add = want < CAP - keep ? static_cast<int>(want) : CAP - keep;
        FILL(buf + keep, add);
        pos = 0;
        len = keep + add;
    }
    // One of the first map's words, which start() made ready.
    W next() { return buf[pos++]; }
    // A word of a wedge or the tail, STILL more of its try to follow.
    template <int STILL>
    W word()
    {
        if (pos == len) {
            const int64_t want = 1 + STILL + min * after;
            len = want < CAP ? static_cast<int>(want) : CAP;
            FILL(buf, len);
            pos = 0;
        }
        return buf[pos++];
    }
};

// MT64: two words for the bits, one per uniform, as rng_mt64_uniform makes it.
struct nv_mt64 : nv_words<uint64_t, rng_mt64_next_fill> {
    nv_mt64() : nv_words(3) {}
    static double unit(uint64_t w) { return (static_cast<double>(w >> 12) + 0.5) * 0x1p-52; }
    nv_bits bits()
    {
        const uint64_t a = next(), b = next();
        return {a & NV_SIGN, static_cast<int>(b >> 58)};
    }
    double first_uniform() { return unit(next()); }
    template <int STILL>
    double uniform()
    {
        return unit(word<STILL>());
    }
};

// KISS32: one word for the bits under code 1, three otherwise (the first
// unused); a uniform skips zero words under code 5, as rng_kiss32_uniform.
struct nv_kiss32 : nv_words<uint32_t, rng_kiss32_next_fill> {
    bool code1, skip_zero;
    explicit nv_kiss32(int code) : nv_words(code == 1 ? 2 : 4), code1(code == 1), skip_zero(code == 5) {}
    nv_bits bits()
    {
        if (code1) {
            const uint32_t w = next();
            return {uint64_t{w & 1u} << 63, static_cast<int>((w >> 1) & 63u)};
        }
        next();
        const uint32_t a = next(), b = next();
        return {uint64_t{a >> 31} << 63, static_cast<int>(b >> 26)};
    }
    double first_uniform()
    {
        uint32_t o = next();
        if (skip_zero)
            while (o == 0) o = word<0>();
        return o * 0x1p-32;
    }
    template <int STILL>
    double uniform()
    {
        uint32_t o = word<STILL>();
        if (skip_zero)
            while (o == 0) o = word<STILL>();
        return o * 0x1p-32;
    }
};

template <class G>
double nv_tail(G& g)
{
    for (int k = 0; k < NV_TRIES; ++k) {
        const double u1 = g.template uniform<1>(), u2 = g.template uniform<0>();
        const double x = std::sqrt(NV_TAIL_SQ - 2.0 * std::log(u2));
        if (u1 * x < NV_TAIL) return x;
    }
    return MV_SYS;
}

template <class G>
double nv_wedge(G& g, const nv_env& e, int j)
{
    const double d = e.d[j];
    const double right = nv_left(j + 1);
    const double h = (j == 31 && e.last_wedge_flat) ? 0.0 : right * right;
    for (int k = 0; k < NV_TRIES; ++k) {
        double a = g.template uniform<1>(), b = g.template uniform<0>();
        if (a > b) std::swap(a, b);
        const double x = nv_left(j) + NV_STRIP * a;
        if (b <= d) return x;
        if (b <= a + (std::exp((h - x * x) / 2.0) - 1.0) * NV_E[j]) return x;
    }
    return MV_SYS;
}

// The two linear maps of a box in one table, so that a deviate that leaves
// at either takes no unpredictable branch: entries 0 to 63 are the first
// map's offsets and slopes (Y, Z), entries 64 to 95 the second map's (the
// strip's left end and Q) for the strips 0 to 31.
struct nv_maps {
    double offset[96], slope[96];
    constexpr nv_maps() : offset(), slope()
    {
        for (int t = 0; t < 64; ++t) {
            offset[t] = NV_Y[t];
            slope[t] = NV_Z[t];
        }
        for (int t = 0; t < 32; ++t) {
            offset[64 + t] = t <= 0 ? 0.0 : (t - 1) * NV_STRIP;
            slope[64 + t] = NV_Q[t];
        }
    }
};
constexpr nv_maps NV_MAPS;

#if defined(__GNUC__)
#define NV_INLINE inline __attribute__((always_inline))
#define NV_NOINLINE __attribute__((noinline))
// Hides a value from the optimiser, so that a choice made by a conditional
// move is not turned back into a branch that the data cannot predict.
#define NV_OPAQUE(v) asm("" : "+r"(v))
#else
#define NV_INLINE inline
#define NV_NOINLINE
#define NV_OPAQUE(v)
#endif

// A wedge's or the tail's deviate (box t of 32 to 63), without its sign.
template <class G>
NV_NOINLINE double nv_slow(G& g, const nv_env& e, int t)
{
    return t == 63 ? nv_tail(g) : nv_wedge(g, e, t - 31);
}

template <class G>
NV_INLINE double nv_deviate(G& g, const nv_env& e)
{
    const nv_bits r = g.bits();
    const int t = r.box;
    const double u = g.first_uniform();
    // k past the maps' entries: the wedge or tail of box t (about one
    // deviate in 16).
    int k = t + (u >= NV_P[t] ? 0 : 64);
    NV_OPAQUE(k);
    double x;
    if (k < 96) [[likely]] {
        x = NV_MAPS.offset[k] + u * NV_MAPS.slope[k];
    } else {
        x = nv_slow(g, e, t);
        // A tail or wedge that never accepted gives . without its sign.
        if (x == MV_SYS) return x;
    }
    // The sign bit set as a negation sets it, without a branch.
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits ^= r.sign;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// n deviates at the stride, scaled and shifted when ADJUST.
template <bool ADJUST, class G>
void nv_run(G& g, int64_t n, double* cells, int64_t stride, double m, double s)
{
    const nv_env e = nv_env::now();
    const bool scale = std::fabs(s - 1.0) > 0x1p-42, shift = m != 0.0;
    for (int64_t j = 0; j < n; ++j) {
        g.start(n - j);
        double x = nv_deviate(g, e);
        if (ADJUST && x != MV_SYS) {
            if (scale) x *= s;
            if (shift) x += m;
            if (!std::isfinite(x) || x >= MV_SYS) x = MV_SYS;
        }
        cells[j * stride] = x;
    }
}

// Standard deviates need no adjustment: they are finite and far below the
// missing values.
template <class G>
void nv_fill(G& g, int64_t n, double* cells, int64_t stride, double m, double s)
{
    if (std::fabs(s - 1.0) > 0x1p-42 || m != 0.0) nv_run<true>(g, n, cells, stride, m, s);
    else nv_run<false>(g, n, cells, stride, m, s);
}

// Fills shorter than this draw one word at a time: a block's refills would
// cost more than they save.
constexpr int64_t NV_BLOCK_MIN = 8;

}  // namespace

double rv_std_normal(int kind)
{
    nv_single g{kind};
    return nv_deviate(g, nv_env::now());
}

namespace {

// Parameters that draw nothing: . for a negative or missing s or a missing
// m, m itself for s below 2^-1022. False when the cells are filled so.
bool nv_screen(int64_t n, double* cells, int64_t stride, double m, double s)
{
    if (mv_is_missing(m) || std::isnan(m) || m < -0x1.fffffffffffffp+1022 || mv_is_missing(s) || !(s >= 0.0) ||
        std::isinf(s)) {
        for (int64_t j = 0; j < n; ++j) cells[j * stride] = MV_SYS;
        return false;
    }
    if (s < 0x1p-1022) {
        for (int64_t j = 0; j < n; ++j) cells[j * stride] = m;
        return false;
    }
    return true;
}

}  // namespace

void rv_normal(int64_t n, double* cells, int64_t stride, int kind, double m, double s)
{
    if (!nv_screen(n, cells, stride, m, s)) return;
    const rng_source src = n < NV_BLOCK_MIN ? RNG_SRC_OLD : rng_uniform_source(kind);
    if (src == RNG_SRC_MT64) {
        nv_mt64 g;
        nv_fill(g, n, cells, stride, m, s);
    } else if (src == RNG_SRC_KISS32) {
        nv_kiss32 g(rng_kiss32_code());
        nv_fill(g, n, cells, stride, m, s);
    } else {
        nv_single g{kind};
        nv_fill(g, n, cells, stride, m, s);
    }
}

void rv_normal_single(int64_t n, double* cells, int64_t stride, int kind, double m, double s)
{
    if (!nv_screen(n, cells, stride, m, s)) return;
    nv_single g{kind};
    nv_fill(g, n, cells, stride, m, s);
}
