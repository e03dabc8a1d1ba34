/*
 * Checks and changes the memory settings of a dataset: the floor and ceiling on its memory, the
 * segment size, the variable limit and the niceness. The setters for the floor, the ceiling and
 * the segment size refuse while there is data, pass the proposed values through ds_check_memory
 * together with the settings that stay, and only then resize or restart the segments. The settings
 * live in ds->tune and the segments in ds->obs, but the ceiling is the global max_memory. Zero
 * means no limit for both floor and ceiling.
 */
#include "data/memsettings.h"

#include <cinttypes>
#include <cstdio>

#include "core/errors.h"
#include "core/output.h"
#include "data/segments.h"

namespace {

constexpr uint64_t SEG_SIZE_LOW = 1048576;           // 1m
constexpr uint64_t SEG_SIZE_HIGH = 34359738368ULL;   // 32g
// Stricter than SEG_SIZE_HIGH, which ds_check_memory applies; only ds_set_segmentsize uses it.
constexpr uint64_t SEG_SIZE_SET_MAX = 3221225472ULL;  // 3g: the most set segmentsize takes
constexpr uint32_t KMAX_LOW = DS_KMAX_LOW;
constexpr uint32_t KMAX_HIGH = DS_KMAX_HIGH;

bool noisy(const dsadf* ds) { return ds->status.noisy != 0; }
bool started(const dsadf* ds) { return ds->status.state == DS_STARTED; }
// Either one is enough: a dataset without observations still counts as having data when lrec is
// set.
bool has_data(const dsadf* ds) { return ds->obs.N_ != 0 || ds->obs.lrec != 0; }

// Writes a byte count in size notation as markup.
void size_out(uint64_t bytes)
{
    char b[32];
    out_ovtx(ds_size_text(b, bytes));
}

// This and the next two paragraphs set no output level of their own; they rely on the error level
// that ds_check_memory holds while it calls them.
void segment_size_paragraph(const dsadf* ds, uint64_t asked)
{
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Orvel allocates memory for storing your data in units of\n");
    out_ovtx("{bf:segmentsize}; see help {help memory}.\n");
    out_ovtx("You just attempted to set {bf:segmentsize} to\n");
    size_out(asked);
    out_ovtx(".\n");
    out_ovtx("This version of Orvel requires that {bf:segmentsize}\n");
    out_ovtx("be between\n");
    size_out(SEG_SIZE_LOW);
    out_ovtx(" and\n");
    size_out(SEG_SIZE_HIGH);
    out_ovtx(", inclusive.\n");
    out_ovtx("The current value of {bf:segmentsize} is\n");
    size_out(ds->obs.segment_size);
    out_ovtx(" and the recommended value is\n");
    size_out(ds->tune.seg.seg_size_suggested);
    out_ovtx(".\n");
    out_ovtx("{p_end}\n");
}

void min_above_max_paragraph(const dsadf* ds)
{
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("{bf:min_memory} and {bf:max_memory} are limits you\n");
    out_ovtx("can set; see help {help memory}.\n");
    out_ovtx("The defaults are {bf:0} and {bf:.} (missing value),\n");
    out_ovtx("meaning zero and as much memory as the operating system\n");
    out_ovtx("will supply. The current values are\n");
    size_out(ds->tune.dta.memory_min);
    out_ovtx(" and\n");
    if (max_memory) {
        size_out(max_memory);
        out_ovtx(".\n");
    } else {
        out_ovtx("{bf:.} (missing value).\n");
    }
    out_ovtx("{p_end}\n");
}

void max_below_segments_paragraph(const dsadf* ds)
{
    const bool prealloc = ds->tune.seg.preallocate != 0;
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Orvel allocates memory for storing your data in units of\n");
    out_ovtx("{bf:segmentsize}.  {bf:max_memory} specifies the maximum\n");
    out_ovtx("amount of memory that Orvel can use for your data.\n");
    out_ovtx("See help {help memory}.\n");
    out_ovtx("Clearly, {bf:segmentsize} must be <= {bf:max_memory}.\n");
    if (prealloc) {
        out_ovtx("For efficiency reasons, Orvel allocates one\n");
        out_ovtx("extra segment, so\n");
        out_ovtx("2*{bf:segmentsize} must be <= {bf:max_memory}.\n");
    }
    if (max_memory) {
        out_ovtx("{bf:max_memory} is currently\n");
        size_out(max_memory);
        out_ovtx(".\n");
        out_ovtx("Thus, {bf:segmentsize} needs to be less than\n");
        out_ovtx("half of that, or\n");
        size_out(max_memory / 2);
        out_ovtx(".\n");
    } else {
        out_ovtx("{bf:segmentsize} is currently\n");
        size_out(ds->obs.segment_size);
        out_ovtx(".\n");
        out_ovtx("Thus, {bf:max_memory} must be >=\n");
        size_out(2 * ds->obs.segment_size);
        out_ovtx(".\n");
    }
    out_ovtx("{p_end}\n");
}

// One failing line of the tuning checks: plain text at the error level.
int32_t tune_fail(const dsadf* ds, const char* line)
{
    // The message depends on noisy, the return code does not: a quiet check still fails with 198.
    if (noisy(ds)) {
        out_level_scope lv(OUT_ERROR);
        out_text(line);
    }
    return 198;
}

// The observation map after a change of the segments; the fatal message
// (with the setter's subcode) when it cannot follow.
int32_t map_update(dsadf* ds, int subcode, int32_t rc)
{
    // A failed map outranks the setter's own result: 9666 replaces whatever rc was. Otherwise rc
    // passes through, so a setter can end with this call even after a failure of its own.
    if (ds_fsa_update(ds)) {
        ds_fatal_track(ds, subcode);
        return 9666;
    }
    return rc;
}

// The recovery paragraph of a segment-size change that went wrong.
void recovery_explanation(const dsadf* ds)
{
    // Opens and closes no paragraph, so the caller must put it between its own {p} and {p_end}.
    // The size it prints is the one the last restart of ds_set_segmentsize uses.
    out_ovtx("Orvel attempted to set what you suggested but that was\n");
    out_ovtx("not possible for the reasons given above.\n");
    out_ovtx("Orvel restored the previous settings but\n");
    out_ovtx("the operating system then refused to provide the memory\n");
    out_ovtx("it had previously allocated to Orvel.\n");
    out_ovtx("Orvel then requested its minimum settings, namely\n");
    out_ovtxf("{bf:segmentsize}=%" PRIu64 "\n", ds->tune.seg.seg_size_min);
    out_ovtx("and {bf:min_memory}=0.\n");
}

}  // namespace

// Judges proposed values without storing any of them, so a setter can call it before it changes
// anything. The two counts are written only when every test has passed, and either pointer may be
// null.
int32_t ds_check_memory(dsadf* ds, int32_t* min_S, int32_t* max_S, uint64_t min_memory, uint64_t max_mem,
                        uint64_t segsize)
{
    const uint64_t a = min_memory, b = max_mem, c = segsize;
    const bool show = noisy(ds);
    out_level_scope lv(OUT_ERROR);
    // This test has to come first: it rules out a segment size of zero, by which the code below
    // divides.
    if (c < SEG_SIZE_LOW || c > SEG_SIZE_HIGH) {
        if (show) {
            out_ovtx(c < SEG_SIZE_LOW ? "{bf:segmentsize} >= " : "{bf:segmentsize} <= ");
            size_out(c < SEG_SIZE_LOW ? SEG_SIZE_LOW : SEG_SIZE_HIGH);
            out_ovtx(" required\n");
            // The long explanations quote current settings, so they are added only for a dataset
            // that has been started.
            if (started(ds)) segment_size_paragraph(ds, c);
        }
        return 198;
    }
    // Zero on either side means no limit, so the two are compared only when both are set.
    if (a && b && b < a) {
        if (show) {
            out_ovtx("{bf:min_memory} <= {bf:max_memory} required\n");
            if (started(ds)) min_above_max_paragraph(ds);
        }
        return 198;
    }
    // With preallocation one segment is kept spare, so the ceiling must hold two. At a segment
    // size of 32m, a ceiling of 48m passes without preallocation and fails with it.
    const uint64_t f = ds->tune.seg.preallocate ? 2 : 1;
    if (b && b < f * c) {
        if (show) {
            out_ovtx("{bf:max_memory} >= ");
            if (f == 2) out_ovtx("2*");
            out_ovtx("{bf:segmentsize} required\n");
            if (started(ds)) max_below_segments_paragraph(ds);
        }
        return 198;
    }
    // Keeps the quotient within DS_MAX_SEGMENTS, so the count stored in *min_S below needs no cap.
    if (a && a / c > static_cast<uint64_t>(DS_MAX_SEGMENTS)) {
        if (show) out_ovtxf("{bf:min_memory}/{bf:segmentsize} <= %d required\n", static_cast<int>(DS_MAX_SEGMENTS));
        return 198;
    }
    // The floor is rounded down to whole segments, but never below one: 100m in segments of 32m
    // gives 3, and 10m gives 1.
    if (min_S) {
        const uint64_t n = a ? a / c : 1;
        *min_S = static_cast<int32_t>(n < 1 ? 1 : n);
    }
    // No ceiling gives 0. Otherwise the test above has made b / c at least f, so the subtraction
    // cannot wrap: 128m in segments of 32m gives 4 - 2 + 1 = 3 with preallocation and 4 without.
    if (max_S) {
        // The segments left for data under the ceiling: the spare segment
        // takes one of them. Without it a ceiling of one segment allows one
        // (never none: the dataset always keeps a segment).
        const uint64_t n = b ? b / c - f + 1 : 0;
        *max_S = static_cast<int32_t>(n > static_cast<uint64_t>(DS_MAX_SEGMENTS) ? DS_MAX_SEGMENTS : n);
    }
    return 0;
}

// Checks the growth settings of one table; s is the table's name as the messages show it. The
// first rule broken ends the check.
int32_t ds_check_tab(dsadf* ds, const dsatabtunedf* t, const char* s)
{
    char line[256];
    if (t->min == 0 || t->min >= t->max) {
        snprintf(line, sizeof line, "0 <= %s_min <= %s_max required\n", s, s);
        return tune_fail(ds, line);
    }
    if (t->init < t->min || t->init > t->max) {
        snprintf(line, sizeof line, "%s_min <= %s_init <= %s_max required\n", s, s, s);
        return tune_fail(ds, line);
    }
    // The increment must be smaller than the whole range: with min 10 and max 100 it may be 1 to
    // 89. The first test has made max greater than min, so the difference is positive.
    if (t->incr_amt == 0 || t->incr_amt >= t->max - t->min) {
        snprintf(line, sizeof line, "1 <= %s_incr_amt <= %s_max-%s-min) required\n", s, s, s);
        return tune_fail(ds, line);
    }
    if (t->decr_thresh == 0) {
        snprintf(line, sizeof line, "%s_decr_threshold > 1 required\n", s);
        return tune_fail(ds, line);
    }
    return 0;
}

// Checks all tuning settings against each other and stops at the first failure. The ceiling comes
// from the global max_memory, the rest from ds->tune, and the segment size checked is the
// suggested one, not the one in use.
int32_t ds_check_tune(dsadf* ds)
{
    const dsastunedf& t = ds->tune;
    if (int32_t rc = ds_check_memory(ds, nullptr, nullptr, t.dta.memory_min, max_memory, t.seg.seg_size_suggested))
        return rc;
    char line[128];
    if (t.dta.K_max < KMAX_LOW || t.dta.K_max > KMAX_HIGH) {
        snprintf(line, sizeof line, "%u <= K_max <= %u required\n", KMAX_LOW, KMAX_HIGH);
        return tune_fail(ds, line);
    }
    if (t.dta.N_max > DS_NMAX_HIGH) return tune_fail(ds, "_N_max < 2,147,483,621 required\n");
    // This and the next test keep the order up_trigger >= up_target >= dn_target; equal values
    // pass.
    if (t.dta.up_trigger < t.dta.up_target) return tune_fail(ds, "pfull_up_trigger >= pfull_up_target required\n");
    if (t.dta.up_target < t.dta.dn_target) return tune_fail(ds, "pfull_dn_trigger <= pfull_up_target required\n");
    // ds_set_niceness uses the value as an index into wait_by_niceness, so the range here and
    // there must stay the same.
    if (t.dta.niceness < 0 || t.dta.niceness > 10) return tune_fail(ds, "0 <= niceness <= 10 required\n");
    if (int32_t rc = ds_check_tab(ds, &t.vartab, "vartab")) return rc;
    if (int32_t rc = ds_check_tab(ds, &t.segtab, "segtab")) return rc;
    // Together with the next test this keeps seg_size_min >= width_max >= free_big.
    if (t.seg.seg_size_min < t.wid.width_max) return tune_fail(ds, "segsize_min >= width_max required\n");
    if (t.wid.width_max < t.wid.free_big) return tune_fail(ds, "width_free_big < width_max required\n");
    if (t.wid.width_max < 800) {
        snprintf(line, sizeof line, "width_max >= %ld required\n", 800L);
        return tune_fail(ds, line);
    }
    return 0;
}

// Works with data in memory too, since it only records a limit. That is why the number of existing
// variables is a lower bound as well: with 6000 variables a limit of 5000 is refused even where
// KMAX_LOW would allow it. n is compared in 64 bits before it is narrowed.
int32_t ds_set_maxvar(dsadf* ds, int64_t n)
{
    const uint32_t K = ds->var.K;
    if (n >= KMAX_LOW && n <= KMAX_HIGH && n >= static_cast<int64_t>(K)) {
        ds->tune.dta.K_max = static_cast<uint32_t>(n);
        // The global ds_maxvar mirrors the limit of the current dataset only; a change to another
        // dataset must leave it alone.
        if (ds->status.is_current) ds_maxvar = ds->tune.dta.K_max;
        return 0;
    }
    if (noisy(ds)) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("{bf:set maxvar} out of range\n");
        out_ovtx("{p 4 4 2}\n");
        // When n breaks both bounds, the existing variables are given as the reason.
        if (n < static_cast<int64_t>(K)) {
            out_ovtxf("%d variables already exist.\n", static_cast<int>(K));
        } else {
            out_ovtx("{bf:maxvar} must be between\n");
            out_ovtxf("%u and %u\n", KMAX_LOW, KMAX_HIGH);
        }
        out_ovtx("{p_end}\n");
    }
    return 198;
}

int32_t ds_set_niceness(dsadf* ds, int64_t n)
{
    // Must come before the table lookup below, which n indexes.
    if (n < 0 || n > 10) {
        if (noisy(ds)) {
            out_level_scope lv(OUT_ERROR);
            out_ovtx("{bf:niceness} out of range\n");
            out_ovtx("{p 4 4 2}\n");
            out_ovtx("{bf:niceness} must be between 0 and 10\n");
            out_ovtx("{p_end}\n");
        }
        return 198;
    }
    dsadtatunedf& dta = ds->tune.dta;
    dta.niceness = n;
    // waitsecs is a copy of the table's entry, so it has to be set along with niceness or it would
    // keep the old level's wait.
    dta.waitsecs = dta.wait_by_niceness[n];
    ds->down.pending = 0;
    ds_hist_add(ds, DSH_NICENESS, static_cast<uint64_t>(n));
    return 0;
}

// The new floor takes effect at once: the dataset is given exactly the segments the floor asks
// for, more or fewer than it has now.
int32_t ds_set_min_memory(dsadf* ds, uint64_t bytes)
{
    if (has_data(ds)) return noisy(ds) ? err_rc(4) : 4;
    int32_t min_S = 1;
    if (int32_t rc = ds_check_memory(ds, &min_S, nullptr, bytes, max_memory, ds->obs.segment_size)) return rc;

    dsadtatunedf& dta = ds->tune.dta;
    int32_t rc = 0;
    // Without a floor one segment remains, the least a dataset keeps; this path adds no history
    // entry.
    if (bytes == 0) {
        dta.memory_min = 0;
        dta.memory_min_S = 1;
        ds_truncate_S(ds, 1);
    } else {
        // At a segment size of 32m a floor of 100m means 3 segments: a dataset with 5 is cut back,
        // one with 1 has to grow. Only growing can set rc.
        if (min_S < ds->obs.segtab.S)
            ds_truncate_S(ds, min_S);
        else if (min_S > ds->obs.segtab.S)
            rc = ds_add_S(ds, min_S);
        if (rc) {
            if (noisy(ds)) {
                out_level_scope lv(OUT_ERROR);
                out_ovtx("{bf:min_memory} not reset\n");
            }
        } else {
            // Recorded only once the segments are there, so after a refusal the old floor still
            // stands.
            dta.memory_min = bytes;
            dta.memory_min_S = min_S;
            ds_hist_add(ds, DSH_MIN_MEMORY, bytes);
        }
    }
    // Runs after a failed request as well, and then hands back the code of that failure.
    return map_update(ds, 1, rc);
}

int32_t ds_set_max_memory(dsadf* ds, uint64_t bytes)
{
    if (has_data(ds)) return noisy(ds) ? err_rc(4) : 4;
    // With the spare segment a ceiling of one segment leaves no room for
    // data: check it as 1 byte so that the check refuses it.
    uint64_t checked = bytes;
    // Zero is left out because it means no ceiling; turned into 1 it would be refused.
    if (ds->tune.seg.preallocate && bytes != 0 && bytes <= ds->obs.segment_size) checked = 1;
    int32_t max_S = 0;
    if (int32_t rc = ds_check_memory(ds, nullptr, &max_S, ds->tune.dta.memory_min, checked, ds->obs.segment_size))
        return rc;

    dsadtatunedf& dta = ds->tune.dta;
    // Cleared first, so lifting the ceiling needs nothing more than trimming the segments to the
    // floor.
    max_memory = 0;
    dta.memory_max_S = 0;
    if (bytes != 0) {
        ds_truncate_S(ds, max_S);
        // Here checked equals bytes: a value of 1 cannot get past ds_check_memory, whose smallest
        // segment size is 1m.
        max_memory = checked;
        dta.memory_max_S = max_S;
        ds_hist_add(ds, DSH_MAX_MEMORY, checked);
    } else {
        ds_truncate_S(ds, dta.memory_min_S);
    }
    return map_update(ds, 2, 0);
}

// Segments of another size need a restart of the dataset, so this releases it and tries up to
// three starts: with the new size, with the old one, and with the smallest one and no floor. Only
// the first gives 0.
int32_t ds_set_segmentsize(dsadf* ds, uint64_t bytes)
{
    // Restarting the dataset discards its data.
    if (has_data(ds)) return noisy(ds) ? err_rc(4) : 4;
    if (bytes > SEG_SIZE_SET_MAX) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("{bf:set} {bf:segmentsize} > 3g not allowed\n");
        return 198;
    }
    // Has to come before ds_release: a size refused here leaves the dataset running as it was.
    if (int32_t rc = ds_check_memory(ds, nullptr, nullptr, ds->tune.dta.memory_min, max_memory, bytes)) return rc;

    const uint64_t old_size = ds->tune.seg.seg_size_suggested;
    ds_release(ds);
    ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, bytes);
    // The first two attempts are silent because a failure can still be made good. Each way out
    // from here must put the old noisy setting back.
    const bool was_noisy = ds_set_noisy(ds, false);
    const int32_t first = ds_start(ds);
    if (first == 0) {
        ds_set_noisy(ds, was_noisy);
        return 0;
    }

    ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, old_size);
    if (ds_start(ds) == 0) {
        ds_set_noisy(ds, was_noisy);
        // The old size works again, but the request failed, so the caller gets the code of the
        // first attempt.
        return first;
    }

    // The last resort gives up the floor too, because a floor kept from before could ask for more
    // than the system now provides. Messages are switched back on ahead of this start.
    ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, ds->tune.seg.seg_size_min);
    ds->tune.dta.memory_min = 0;
    ds->tune.dta.memory_min_S = 1;
    ds_set_noisy(ds, was_noisy);
    const int32_t last = ds_start(ds);

    out_level_scope lv(OUT_ERROR);
    if (last) {
        out_ovtx("{p 0 4 2}\n");
        out_ovtx("YOU MUST -{bf:exit}- ORVEL NOW{break}\n");
        recovery_explanation(ds);
        out_ovtx("The operating system refused again.\n");
        out_ovtx("{p_end}\n");
        out_ovtx("\n");
        out_ovtx("{p 4 4 2}\n");
        out_ovtx("DO NOT ATTEMPT TO CONTINUE TO USE THIS INSTANCE OF ORVEL.\n");
        out_ovtx("We do not know why your operating system refused to\n");
        out_ovtx("provide memory that it previously provided.  At the\n");
        out_ovtx("last step, Orvel did not ask for much.");
        out_ovtx("{p_end}\n");
    } else {
        out_ovtx("{p 0 4 2}\n");
        out_ovtx("that went badly, but Orvel is limping along{break}\n");
        recovery_explanation(ds);
        out_ovtx("That worked!\n");
        out_ovtx("{p_end}\n");
        out_ovtx("\n");
        out_ovtx("{p 4 4 2}\n");
        out_ovtx("Orvel is healthy, but the {bf:segmentsize} setting is\n");
        out_ovtx("hardly optimal.  You should -{bf:exit}- Orvel and\n");
        out_ovtx("launch Orvel again.\n");
        out_ovtx("{p_end}\n");
    }
    // Returned even when the last start worked, since the dataset then runs with neither the
    // requested size nor the old settings.
    return 913;
}

// The ceiling is global, so the answer is the same for every dataset; 0 means none.
uint64_t ds_get_max_memory(const dsadf* ds)
{
    (void)ds;
    return max_memory;
}

// The floor as it was asked for, not rounded to segments: 100m stays 100m even where it led to 3
// segments of 32m.
uint64_t ds_get_min_memory(const dsadf* ds) { return ds->tune.dta.memory_min; }

int64_t ds_get_niceness(const dsadf* ds) { return ds->tune.dta.niceness; }

// The size in use, which can differ from the suggested size in ds->tune.
uint64_t ds_get_segmentsize(const dsadf* ds) { return ds->obs.segment_size; }

// Counts whole segments whether filled or not: an empty dataset with one segment of 32m reports
// 32m.
uint64_t ds_get_memory_in_use(const dsadf* ds) { return ds->obs.segtab.S * ds->obs.segment_size; }
