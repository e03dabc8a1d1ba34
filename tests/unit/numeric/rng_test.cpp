/*
 * Checks the random-number generators by drawing from them and comparing each value with small
 * reference recurrences, with known outputs, or with the same generator run again from a restored
 * state. The generators keep their state globally, and the settings set_version, set_userversion,
 * set_rng and set_old_seed steer them, so a test fixes settings first, then seeds or installs a
 * state, then draws. State texts serve both as a subject of their own and as the snapshots by
 * which block fills are held equal to single draws. The KISS64 check at the end stands outside the
 * fixture and depends on that generator's starting state.
 */
#include "numeric/rng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "core/missing.h"
#include "core/settings.h"

namespace {

// The generators written out again, independently of the engine, from
// their textbook recurrences.
struct ref_kiss {
    // Tests overwrite x alone with the seed; y, z and w keep these initial words, so a seed
    // reaches the other three in no way.
    uint32_t x = 123456789u, y = 521288629u, z = 362436069u, w = 2262615u;
    // Unsigned arithmetic wraps modulo 2^32, as the recurrence requires. The three shifts of y
    // must run in this order. In z and w the low 16 bits are the value and the high 16 the carry
    // into the next step.
    uint32_t next()
    {
        x = 69069u * x + 1234567u;
        y ^= y << 13;
        y ^= y >> 17;
        y ^= y << 5;
        z = 65184u * (z & 65535u) + (z >> 16);
        w = 63663u * (w & 65535u) + (w >> 16);
        return (w << 16) + x + y + z;
    }
};

struct ref_mt {
    uint64_t mt[312];
    // 313 marks a generator that was never seeded. init() must run before next(), since the words
    // hold nothing until then.
    int mti = 313;
    void init(uint64_t seed)
    {
        mt[0] = seed;
        // The loop leaves mti at 312, meaning the block is used up, so the first next() renews the
        // words before giving one out.
        for (mti = 1; mti < 312; mti++) mt[mti] = 6364136223846793005ULL * (mt[mti - 1] ^ (mt[mti - 1] >> 62)) + mti;
    }
    uint64_t next()
    {
        static const uint64_t mag01[2] = {0ULL, 0xB5026F5AA96619E9ULL};
        if (mti >= 312) {
            int i;
            uint64_t x;
            // Each new word joins the top 33 bits of one word to the low 31 of its successor.
            // Words 0 to 155 are mixed with the still old words 156 places ahead.
            for (i = 0; i < 156; i++) {
                x = (mt[i] & 0xFFFFFFFF80000000ULL) | (mt[i + 1] & 0x7FFFFFFFULL);
                mt[i] = mt[i + 156] ^ (x >> 1) ^ mag01[x & 1];
            }
            // From here the partner lies 156 places back and is already renewed, so the words must
            // be rewritten in rising order.
            for (; i < 311; i++) {
                x = (mt[i] & 0xFFFFFFFF80000000ULL) | (mt[i + 1] & 0x7FFFFFFFULL);
                mt[i] = mt[i - 156] ^ (x >> 1) ^ mag01[x & 1];
            }
            // The last word wraps round: its successor is word 0 and its partner word 155, both
            // from the new block.
            x = (mt[311] & 0xFFFFFFFF80000000ULL) | (mt[0] & 0x7FFFFFFFULL);
            mt[311] = mt[155] ^ (x >> 1) ^ mag01[x & 1];
            mti = 0;
        }
        uint64_t x = mt[mti++];
        // The tempering works on a copy, so the stored word that feeds the next renewal stays as
        // it was.
        x ^= (x >> 29) & 0x5555555555555555ULL;
        x ^= (x << 17) & 0x71D67FFFEDA60000ULL;
        x ^= (x << 37) & 0xFFF7EEE000000000ULL;
        x ^= (x >> 43);
        return x;
    }
};

class RngTest : public ::testing::Test {
protected:
    // The settings are put in place before rng_startup, and the test then begins with generators
    // that have not been seeded.
    void SetUp() override
    {
        saved_version = set_version;
        saved_user = set_userversion;
        saved_rng = set_rng;
        set_version = set_userversion = 1800;
        set_rng = 1;
        rng_startup(1800);
    }
    // The settings go back first, because the restart is given the restored version.
    void TearDown() override
    {
        set_version = saved_version;
        set_userversion = saved_user;
        set_rng = saved_rng;
        rng_startup(set_version);
    }
    int16_t saved_version = 0, saved_user = 0;
    int32_t saved_rng = 0;
};

std::string kiss_text()
{
    // 41 characters and the terminator. The returned std::string is built before the local buffer
    // goes away.
    char buf[42];
    return rng_kiss32_state_str(buf);
}

std::string mt_text()
{
    // The buffer is static and overwritten by each call; returning a std::string gives callers a
    // copy that stays put.
    static char buf[RNG_MT64_STATE_LEN + 1];
    return rng_mt64_state_str(buf);
}

TEST_F(RngTest, Kiss32FollowsItsRecurrenceAfterSeeding)
{
    for (int32_t seed : {123456789, 42, -42, 0, 2147483647}) {
        rng_kiss32_seed(seed);
        ref_kiss r;
        // A negative seed counts by its magnitude, so -42 starts like 42. Subtracting in unsigned
        // arithmetic avoids signed overflow.
        r.x = seed < 0 ? 0u - static_cast<uint32_t>(seed) : static_cast<uint32_t>(seed);
        // Seeding discards 100 outputs, except for 123456789, the generator's own initial x, which
        // starts at the first output.
        if (seed != 123456789)
            for (int i = 0; i < 100; ++i) r.next();
        for (int i = 0; i < 1000; ++i) {
            const uint32_t o = r.next();
            ASSERT_EQ(rng_kiss32_next(), o) << "seed " << seed << " draw " << i;
        }
    }
    rng_kiss32_seed(7);
    ref_kiss r;
    r.x = 7;
    for (int i = 0; i < 100; ++i) r.next();
    EXPECT_EQ(rng_uniform(1), r.next() * 0x1p-32);
    // Had kind 0 drawn from KISS32, it would have given exactly this next reference output, as
    // both stood at the same place.
    EXPECT_NE(rng_uniform(0), r.next() * 0x1p-32) << "kind 0 under default and version 18 is MT64";
}

TEST_F(RngTest, Mt64MatchesThePublishedGenerator)
{
    // The published generator's first output for seed 5489.
    rng_mt64_seed(5489);
    EXPECT_EQ(rng_mt64_next(), 14514284786278117030ULL);
    for (int32_t seed : {123456789, 1, 0, -77}) {
        rng_mt64_seed(seed);
        ref_mt r;
        // The seed is widened to 64 bits before it is negated, so -77 seeds like 77.
        r.init(static_cast<uint64_t>(seed < 0 ? -static_cast<int64_t>(seed) : seed));
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng_mt64_next(), r.next()) << "seed " << seed << " draw " << i;
    }
    // Never seeded: the first draw seeds with 123456789.
    rng_startup(1800);
    ref_mt r;
    r.init(123456789);
    const uint64_t first = r.next();
    // The top 52 bits plus one half, scaled by 2^-52, keep the result strictly between 0 and 1:
    // the least value is 2^-53, the greatest 1 - 2^-53.
    EXPECT_EQ(rng_uniform(0), ((first >> 12) + 0.5) * 0x1p-52);
}

TEST_F(RngTest, Mt64SeedingEdges)
{
    rng_mt64_seed(5);
    const std::string five = mt_text();
    rng_mt64_seed(-5);
    EXPECT_EQ(mt_text(), five);
    rng_mt64_seed(0);
    const std::string zero = mt_text();
    rng_mt64_seed(1);
    EXPECT_NE(mt_text(), zero);
    // The magnitude of INT32_MIN does not fit in 32 bits. The first word shows the seed
    // sign-extended to 64 bits instead, ffffffff80000000.
    rng_mt64_seed(INT32_MIN);
    const std::string most_negative = mt_text();
    EXPECT_EQ(most_negative.substr(0, 19), "XAAffffffff80000000");
    // Three leading characters and 312 words of 16 digits make 3 + 4992 = 4995. There follow four
    // digits of kind and eight of index, where hexadecimal 138 is 312.
    EXPECT_EQ(most_negative.substr(4995, 12), "000100000138") << "mark 1, index 312";
}

TEST_F(RngTest, Kiss32StateTextRoundTripsAndRejectsDamage)
{
    rng_kiss32_seed(123456789);
    const std::string initial = kiss_text();
    // The text is X, then x, y, z and w at eight digits each, then the four-digit code: 075bcd15
    // is 123456789. Four check digits bring it to 1 + 32 + 4 + 4 = 41 characters.
    EXPECT_EQ(initial.substr(0, 37), "X075bcd151f123bb5159a55e5002286570005");
    ASSERT_EQ(initial.size(), 41u);
    rng_kiss32_seed(99);
    ASSERT_NE(kiss_text(), initial);
    ASSERT_EQ(rng_kiss32_set_state(initial.c_str()), 0);
    EXPECT_EQ(kiss_text(), initial);

    // The older 37-character form installs code 1.
    std::string old = initial.substr(0, 33);
    char check[5];
    // The check covers the characters before it, here 33 because this form has no code field. The
    // last argument counts bytes, so 2 gives four digits.
    rng_hex_bytes(check, rng_state_check(old.c_str(), 33), 2);
    old.append(check, 4);
    ASSERT_EQ(rng_kiss32_set_state(old.c_str()), 0);
    EXPECT_EQ(rng_kiss32_code(), 1);
    EXPECT_EQ(kiss_text().substr(33, 4), "0001");

    // This text carries a correct check over its 37 characters, so it is the unknown code 6 that
    // must get it refused.
    std::string code6 = initial.substr(0, 33) + "0006";
    rng_hex_bytes(check, rng_state_check(code6.c_str(), 37), 2);
    code6.append(check, 4);
    std::string upper = initial;
    upper[2] = 'A';
    std::string badcheck = initial;
    badcheck[40] = badcheck[40] == '0' ? '1' : '0';
    // One snapshot serves the whole loop: a refused text must leave the state untouched, with
    // nothing partly installed.
    const std::string before = kiss_text();
    for (const std::string& bad : {code6, upper, badcheck, std::string("Xzz"), std::string(""), "Y" + initial.substr(1)}) {
        EXPECT_EQ(rng_kiss32_set_state(bad.c_str()), 1) << bad;
        EXPECT_EQ(kiss_text(), before) << "a rejected text changed the state: " << bad;
    }
}

TEST_F(RngTest, Mt64StateTextRoundTripsAndRejectsDamage)
{
    rng_mt64_seed(2024);
    // Ten draws put the index at 10, inside the block, so the round trip has to carry the position
    // as well as the words.
    for (int i = 0; i < 10; ++i) rng_mt64_next();
    const std::string saved = mt_text();
    const uint64_t a = rng_mt64_next(), b = rng_mt64_next();
    ASSERT_EQ(rng_mt64_set_state(saved.c_str()), 0);
    EXPECT_EQ(rng_mt64_next(), a);
    EXPECT_EQ(rng_mt64_next(), b);

    // The saved text with the kind and the index replaced, its check value
    // made right again.
    auto edited = [&](uint16_t kind, uint32_t index) {
        std::string t = saved;
        rng_hex_bytes(&t[4995], kind, 2);
        rng_hex_bytes(&t[4999], index, 4);
        char check[5];
        // The check is worked out last, over the 5007 characters already edited. A refusal then
        // comes from the kind or the index, not from a stale check.
        rng_hex_bytes(check, rng_state_check(t.c_str(), 5007), 2);
        t.replace(5007, 4, check, 4);
        return t;
    };
    // An index beyond the words (and past the never-seeded 313) would read
    // past them; a kind other than 1 is another format.
    std::string badcheck = saved;
    badcheck[5010] = badcheck[5010] == '0' ? '1' : '0';
    for (const std::string& bad : {edited(1, 400), edited(1, 314), edited(0, 5), edited(2, 5), badcheck,
                                   saved.substr(0, 5010)})
        EXPECT_EQ(rng_mt64_set_state(bad.c_str()), 1);

    // A fresh generator's text (never seeded, index 313) is taken back, and
    // the next draw seeds first, as the first draw of the session did.
    rng_startup(1800);
    const std::string fresh = mt_text();
    EXPECT_EQ(fresh.substr(4995, 12), "0001" "00000139");
    const uint64_t first = rng_mt64_next();
    rng_mt64_next();
    // Two draws have moved the generator on. Installing the fresh text has to bring back the
    // unseeded mark too, or the next draw would not repeat the first.
    ASSERT_EQ(rng_mt64_set_state(fresh.c_str()), 0);
    EXPECT_EQ(rng_mt64_next(), first);
}

// Every generator's state at once: the KISS32 and MT64 texts and the
// oldest generator's seed.
struct all_state {
    std::string kiss, mt;
    int32_t old;
    static all_state now() { return {kiss_text(), mt_text(), set_old_seed}; }
    // The function returns void because the ASSERT macros require it. A failure there leaves
    // install() but does not by itself stop the calling test.
    void install() const
    {
        ASSERT_EQ(rng_kiss32_set_state(kiss.c_str()), 0);
        ASSERT_EQ(rng_mt64_set_state(mt.c_str()), 0);
        set_old_seed = old;
    }
    bool operator==(const all_state&) const = default;
};

// A KISS32 state text whose next output is 0: y, z and w from their
// initial words, and x the one word that the step takes to the value that
// cancels the others.
std::string kiss_state_before_zero(int code)
{
    ref_kiss r;
    ref_kiss after = r;
    after.next();
    // The output is the sum (w << 16) + x + y + z modulo 2^32, so the stepped x must be the
    // negative of the rest. The steps of y, z and w do not involve x, which is why any x serves to
    // find them.
    const uint32_t want_x = 0u - ((after.w << 16) + after.y + after.z);
    uint32_t inv = 69069u;  // the inverse of 69069 modulo 2^32, by Newton's steps
    // An odd number is its own inverse modulo 8, giving 3 correct bits at the start. Each step
    // doubles them, 6, 12, 24, 48, so five steps more than cover 32 bits.
    for (int i = 0; i < 5; ++i) inv *= 2u - 69069u * inv;
    // Undoes x = 69069 x + 1234567: the constant comes off first, then the multiplier is divided
    // out by its inverse.
    const uint32_t x = inv * (want_x - 1234567u);
    char t[42];
    t[0] = 'X';
    rng_hex_bytes(t + 1, x, 4);
    rng_hex_bytes(t + 9, r.y, 4);
    rng_hex_bytes(t + 17, r.z, 4);
    rng_hex_bytes(t + 25, r.w, 4);
    rng_hex_bytes(t + 33, static_cast<uint16_t>(code), 2);
    rng_hex_bytes(t + 37, rng_state_check(t, 37), 2);
    t[41] = '\0';
    return t;
}

// A block fill is a run of single draws done faster: the same values and the
// same state afterwards, for every generator, whether a fill starts or ends
// inside MT64's 312 words, spans several refills, or alternates with single
// draws.
TEST_F(RngTest, FillsGiveTheValuesAndStateOfSingleDraws)
{
    // The explicit kinds 1 and 2 are paired with the setting that would choose the other
    // generator, so the kind must win. Under user version 310 the oldest generator serves even
    // kind 2.
    struct {
        const char* name;
        int16_t user;
        int32_t setting;
        int kind;
    } gens[] = {{"oldest", 310, 3, 2},          {"kiss32 by setting", 1800, 2, 0}, {"kiss32", 1800, 3, 1},
                {"kiss32 code 1", 1800, 3, 1},  {"mt64", 1800, 2, 2},              {"mt64 by default", 1800, 1, 0}};
    // Fill lengths, 0 standing for one single draw.
    const int64_t runs[] = {1, 0, 311, 1, 312, 0, 0, 313, 5, 624, 0, 1000, 7, 937, 0, 2};
    // FRESH leaves the generators as rng_startup does, SEEDED gives them known seeds, and MIDWAY
    // draws 100 more values first.
    enum { FRESH, SEEDED, MIDWAY };
    for (const auto& g : gens)
        for (int start : {FRESH, SEEDED, MIDWAY}) {
            const std::string what = std::string(g.name) + (start == FRESH ? ", fresh" : start == SEEDED ? ", seeded" : ", midway");
            set_userversion = g.user;
            set_rng = g.setting;
            rng_startup(1800);
            if (start != FRESH) {
                rng_mt64_seed(4242);
                rng_kiss32_seed(4242);
                set_old_seed = 4243;
            }
            if (std::string(g.name) == "kiss32 code 1") {
                // The next output is 0, which code 1 keeps, so single draws and fills must both
                // deliver it. This replaces the seeded KISS32 state; in the midway case the 100
                // draws below run past the zero.
                ASSERT_EQ(rng_kiss32_set_state(kiss_state_before_zero(1).c_str()), 0);
            }
            if (start == MIDWAY)
                for (int i = 0; i < 100; ++i) rng_uniform(g.kind);
            const all_state before = all_state::now();

            std::vector<double> want;
            std::vector<all_state> want_states;
            for (int64_t n : runs) {
                // A length of 0 still counts as one draw. In a seeded MT64 the runs 1, 0 and 311
                // make 313 draws, so the third ends one word into the second block.
                for (int64_t i = 0; i < std::max<int64_t>(n, 1); ++i) want.push_back(rng_uniform(g.kind));
                want_states.push_back(all_state::now());
            }
            before.install();
            // No uniform draw is negative, so a slot that a fill leaves unwritten stays visible as
            // -1.
            std::vector<double> got(want.size(), -1.0);
            size_t at = 0;
            for (size_t r = 0; r < std::size(runs); ++r) {
                if (runs[r] == 0) got[at++] = rng_uniform(g.kind);
                else rng_uniform_fill(g.kind, got.data() + at, runs[r]), at += static_cast<size_t>(runs[r]);
                // Comparing after each run shows which one went wrong, and catches a fill that
                // gives the right values but leaves the generator in the wrong place.
                ASSERT_TRUE(all_state::now() == want_states[r]) << what << ": state after run " << r;
            }
            ASSERT_EQ(at, want.size());
            for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << what << ": draw " << i;
            rng_uniform_fill(g.kind, got.data(), 0);
            EXPECT_TRUE(all_state::now() == want_states.back()) << what << ": an empty fill draws nothing";
        }
}

// The direct fills of each generator (the matrix language's uniform() calls
// them whatever the version), and KISS32's zero: dropped under code 5, kept
// under the older codes.
TEST_F(RngTest, GeneratorFillsAndKiss32Zero)
{
    set_userversion = 310;  // the oldest generator would serve rng_uniform
    rng_mt64_seed(99);
    rng_kiss32_seed(99);
    std::vector<double> want(700), got(700);
    for (double& u : want) u = rng_mt64_uniform();
    rng_mt64_seed(99);
    rng_mt64_uniform_fill(got.data(), 700);
    EXPECT_EQ(got, want);
    // KISS32 still stands where the seeding above left it, since the MT64 draws in between must
    // not move it.
    for (double& u : want) u = rng_kiss32_uniform();
    rng_kiss32_seed(99);
    rng_kiss32_uniform_fill(got.data(), 700);
    EXPECT_EQ(got, want);
    set_old_seed = 1001;
    for (double& u : want) u = rng_old_uniform();
    set_old_seed = 1001;
    rng_old_uniform_fill(got.data(), 700);
    EXPECT_EQ(got, want);

    for (int code : {1, 5}) {
        const std::string zero = kiss_state_before_zero(code);
        ASSERT_EQ(rng_kiss32_set_state(zero.c_str()), 0);
        ref_kiss r;
        // Characters 1 to 8 of the text are x in hexadecimal. The reference already has the y, z
        // and w that the text was built from.
        r.x = static_cast<uint32_t>(std::stoul(zero.substr(1, 8), nullptr, 16));
        ASSERT_EQ(r.next(), 0u);
        const double second = r.next() * 0x1p-32, third = r.next() * 0x1p-32;
        double u[2];
        rng_kiss32_uniform_fill(u, 2);
        // Code 5 skips the zero and fills with the second and third outputs; code 1 gives 0 and
        // then the second.
        if (code == 5) {
            EXPECT_TRUE(u[0] == second && u[1] == third);
        } else {
            EXPECT_TRUE(u[0] == 0.0 && u[1] == second);
        }
    }
}

// The raw-word fills that block kernels draw from: the words of as many
// single calls and the state they leave, whether a fill starts fresh (MT64
// seeds itself first), inside MT64's 312 words or at their end, runs over
// several renewals, or alternates with single calls.
TEST_F(RngTest, RawFillsGiveTheWordsAndStateOfSingleCalls)
{
    const int64_t runs[] = {1, 0, 3, 311, 0, 312, 313, 5, 624, 0, 1000, 937, 4, 2};
    for (bool seeded : {false, true}) {
        rng_startup(1800);
        if (seeded) rng_mt64_seed(4242), rng_kiss32_seed(4242);
        const all_state before = all_state::now();
        std::vector<uint64_t> want_mt;
        std::vector<uint32_t> want_kiss;
        std::vector<all_state> want_states;
        for (int64_t n : runs) {
            for (int64_t i = 0; i < std::max<int64_t>(n, 1); ++i) {
                // The two generators share no state, so drawing them in turn here must match
                // filling one after the other below.
                want_mt.push_back(rng_mt64_next());
                want_kiss.push_back(rng_kiss32_next());
            }
            want_states.push_back(all_state::now());
        }
        before.install();
        std::vector<uint64_t> got_mt(want_mt.size());
        std::vector<uint32_t> got_kiss(want_kiss.size());
        size_t at = 0;
        for (size_t r = 0; r < std::size(runs); ++r) {
            if (runs[r] == 0) {
                got_mt[at] = rng_mt64_next();
                got_kiss[at++] = rng_kiss32_next();
            } else {
                rng_mt64_next_fill(got_mt.data() + at, runs[r]);
                rng_kiss32_next_fill(got_kiss.data() + at, runs[r]);
                at += static_cast<size_t>(runs[r]);
            }
            ASSERT_TRUE(all_state::now() == want_states[r]) << (seeded ? "seeded" : "fresh") << ": state after run " << r;
        }
        EXPECT_EQ(got_mt, want_mt);
        EXPECT_EQ(got_kiss, want_kiss);
        rng_mt64_next_fill(got_mt.data(), 0);
        rng_kiss32_next_fill(got_kiss.data(), 0);
        EXPECT_TRUE(all_state::now() == want_states.back()) << "an empty fill draws nothing";
    }
}

TEST_F(RngTest, UniformIntervalAndIntegers)
{
    // Equal, reversed or missing bounds give a missing result. So does a width of 2^-52, while
    // 2^-51 is accepted; the interval from -1e300 to 1e300 is still finite in width.
    struct {
        double a, b;
        bool missing;
    } cases[] = {
        {1, 1, true},           {2, 1, true},          {MV_SYS, 1, true},  {0, 0x1p-52, true},
        {0, 1, false},          {-1e300, 1e300, false}, {0, 0x1p-51, false},
    };
    for (const auto& c : cases) EXPECT_EQ(mv_is_missing(rng_uniform_ab(2, c.a, c.b)), c.missing) << c.a << "," << c.b;

    // runiform(0, 1) gives what runiform() would from the same state.
    rng_mt64_seed(3);
    const double u = rng_uniform(0);
    rng_mt64_seed(3);
    EXPECT_EQ(rng_uniform_ab(0, 0, 1), u);

    // Bounds up to 2^53 in magnitude are accepted. 2^53 + 2 is the next double above that, where
    // doubles no longer hold each integer, and it gives a missing value.
    struct {
        double a, b, result;  // result: the value, or MV_SYS, or 0 for "in range"
    } ints[] = {
        {3, 3, 3}, {5, 4, MV_SYS}, {0, 0x1p53, 0}, {-0x1p54, 0, MV_SYS}, {0, 0x1p53 + 2, MV_SYS}, {MV_SYS, 3, MV_SYS},
    };
    for (const auto& c : ints) {
        const double r = rng_uniformint(2, c.a, c.b);
        if (c.result == 0) EXPECT_TRUE(r >= c.a && r <= c.b);
        else EXPECT_EQ(r, c.result) << c.a << "," << c.b;
    }
    for (int kind : {1, 2}) {
        bool seen[4] = {};
        for (int i = 0; i < 300; ++i) {
            // Both bounds drop their fractions, 1.5 to 1 and 3.7 to 3, so 1 can come out although
            // it lies below the lower bound given.
            const double r = rng_uniformint(kind, 1.5, 3.7);
            ASSERT_TRUE(r == 1 || r == 2 || r == 3) << r;
            seen[static_cast<int>(r)] = true;
        }
        EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    }
}

// KISS32's 64-bit word for the integer draws: six outputs, two bits of
// each word taken from the second and third outputs' comparisons.
TEST_F(RngTest, Kiss32IntegersCombineSixOutputs)
{
    for (int32_t seed : {9, 31337}) {
        rng_kiss32_seed(seed);
        ref_kiss r;
        r.x = static_cast<uint32_t>(seed);
        for (int i = 0; i < 100; ++i) r.next();
        for (int draw = 0; draw < 50; ++draw) {
            double want;
            for (;;) {
                uint64_t word[2];
                // The high half is built first, from three outputs, then the low half from three
                // more; swapping them would change the result.
                for (uint64_t& h : word) {
                    const uint32_t o1 = r.next(), o2 = r.next(), o3 = r.next();
                    // The two lowest bits of the first output are cleared and replaced: bit 1 is
                    // set if the second output exceeds 2^31, bit 0 if the third does.
                    h = (o1 & 0xFFFFFFFCu) + (o2 > 2147483648u ? 2 : 0) + (o3 > 2147483648u ? 1 : 0);
                }
                const uint64_t d = ((word[0] << 32) | word[1]) >> (64 - 3);  // 1000 to 1005: 6 values, e = 3
                // Three bits give 0 to 7. The values 6 and 7 are thrown away and six new outputs
                // drawn, which keeps the six results equally likely and the reference in step.
                if (d <= 5) {
                    want = 1000.0 + static_cast<double>(d);
                    break;
                }
            }
            ASSERT_EQ(rng_uniformint(1, 1000, 1005.9), want) << "seed " << seed << " draw " << draw;
        }
    }
}

TEST_F(RngTest, KindFollowsSettingAndVersion)
{
    struct {
        int16_t user;
        int32_t setting;
        int generator;  // 0 oldest, 1 KISS32, 2 MT64
    } cases[] = {{1300, 1, 1}, {1400, 1, 2}, {1300, 3, 2}, {1800, 2, 1}, {310, 1, 0}, {310, 3, 0}};
    for (const auto& c : cases) {
        set_userversion = c.user;
        set_rng = c.setting;
        // All three generators are put back to the same start before each of the two draws, so the
        // expected value does not depend on which one served the first.
        rng_kiss32_seed(11);
        rng_mt64_seed(11);
        set_old_seed = 1001;
        const double got = rng_uniform(0);
        set_old_seed = 1001;
        rng_kiss32_seed(11);
        rng_mt64_seed(11);
        const double want = c.generator == 0 ? rng_old_uniform() : c.generator == 1 ? rng_kiss32_uniform() : rng_mt64_uniform();
        EXPECT_EQ(got, want) << c.user << " " << c.setting;
    }
    // The last case ran the oldest generator once from 1001, so this is its second draw and the
    // multiplier appears twice. Wrapping at 2^32 does no harm, as the mask keeps just the low 31
    // bits.
    EXPECT_EQ(rng_old_uniform(), ((1001u * 69069u * 69069u) & 0x7FFFFFFFu) * 0x1p-31);
}

TEST_F(RngTest, BehaviourCodesByVersion)
{
    // The way back from a code gives one version standing for it, not the version asked about:
    // 1201 has code 4, which returns 1210. Version 1111, just past 1110, already gets code 5 and
    // so returns 1400.
    struct {
        int version, code, back;
    } cases[] = {{1000, 1, 1110}, {1110, 1, 1110}, {1111, 5, 1400}, {1120, 2, 1120}, {1200, 3, 1200},
                 {1201, 4, 1210}, {1399, 4, 1210}, {1400, 5, 1400}};
    for (const auto& c : cases) {
        EXPECT_EQ(rng_kiss32_code_of_version(c.version), c.code) << c.version;
        EXPECT_EQ(rng_kiss32_version_of_code(c.code), c.back);
    }
    set_version = 1200;
    // Seeding is the moment at which the code is taken from set_version, so the version has to be
    // set before it.
    rng_kiss32_seed(1);
    EXPECT_EQ(rng_kiss32_code(), 3);
    set_version = 1800;
    EXPECT_EQ(rng_kiss32_code(), 3) << "a version change alone keeps the code";
}

}  // namespace

// The 64-bit KISS generator against the check values published with it:
// the first raw outputs from the example state and the 100000000th.
#include "numeric/rng_kiss64.h"

// Nothing here seeds the generator, so no other draw from it may come first in the same process.
TEST(Kiss64, PublishedOutputs)
{
    EXPECT_EQ(rng_kiss64_next(), 8932985056925012148ULL);
    EXPECT_EQ(rng_kiss64_next(), 5710300428094272059ULL);
    EXPECT_EQ(rng_kiss64_next(), 18342510866933518593ULL);
    uint64_t v = 0;
    // Three outputs are already taken, so counting from 3 makes the last pass yield the
    // 100000000th.
    for (int i = 3; i < 100000000; ++i) v = rng_kiss64_next();
    EXPECT_EQ(v, 1666297717051644203ULL);
}
