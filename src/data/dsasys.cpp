/*
 * Prints the state of the dataset store as plain text, mirrors some of the numbers as r() scalars,
 * and changes layout and limits by hand. The report functions stop at the first write that returns
 * a break code and pass that code up. The two layout controls check the request against the
 * observation count, the record length and the segment size, hand it to the store, and then call
 * ds_fsa_update whatever the outcome. A restart gives up the data before it tries the new segment
 * size.
 */
#include "data/dsasys.h"

#include <sys/time.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/results.h"
#include "data/memsettings.h"
#include "data/segments.h"

namespace {

// The largest limit ds_sys_set_Nmax accepts, itself included; it fits in 32 bits, so the cast
// there loses nothing.
constexpr uint32_t NMAX_HIGH = 2147483621;

// Stops a report at the first interrupted write.
#define DSA_OUT(call)                           \
    do {                                        \
        if (int32_t brk_ = (call)) return brk_; \
    } while (0)

// Returns a literal for a known event and writes buf only for an unknown one (99 gives "other
// 99"), so buf must live as long as the result is used.
const char* event_name(int32_t event, char* buf, size_t size)
{
    switch (event) {
    case DSH_HIST_ON: return "hist_on";
    case DSH_HIST_OFF: return "hist_off";
    case DSH_INIT: return "init";
    case DSH_START_BEGINS: return "start begins";
    case DSH_START_OK: return "start successful";
    case DSH_NOISY: return "dsa reset noisy";
    case DSH_DROP_OPEN: return "drop open";
    case DSH_DROP: return "drop";
    case DSH_DROP_CLOSE: return "drop close";
    case DSH_TRUNCATE_S: return "truncate S";
    case DSH_ADD_S_UPTO: return "Add S up to";
    case DSH_ADD_S_NECS: return "Add S necs";
    case DSH_ADD_S_DES: return "Add S des";
    case DSH_ADJ_WIDTH: return "adj width";
    case DSH_ADJ_S: return "adj S";
    case DSH_SHUTDOWN: return "shutdown";
    default: snprintf(buf, size, "other %d", event); return buf;
    }
}

// The value travels as a double: a 64-bit count above 2^53 may be posted rounded although the
// printed text shows every digit.
void post(const char* name, double value) { res_r_post_scalar(name, RES_ORDINARY, value); }

// An integer with thousands separators, as wide as it needs.
const char* commas(char* buf, uint64_t value)
{
    return fmt_ulong_commas_rjust(buf, 0, static_cast<unsigned long>(value));
}

// A value in %20.0gc without its leading blanks.
const char* gtext(char* buf, size_t size, double value)
{
    const char* t = fmt_num("%20.0gc", value);
    while (*t == ' ') ++t;
    // Copied into the caller's buffer so that the text does not depend on the storage fmt_num
    // returned.
    snprintf(buf, size, "%s", t);
    return buf;
}

double seconds_since(const sttimedf& t)
{
    timeval now;
    gettimeofday(&now, nullptr);
    // Whole milliseconds on both sides, and their difference may be negative: from 10 s 900 ms to
    // 12 s 100 ms is 2 + (-800)/1000 = 1.2. This is wall-clock time, so setting the system clock
    // shifts the result.
    return static_cast<double>(now.tv_sec - t.secs) + (now.tv_usec / 1000 - t.msecs) / 1000.0;
}

int32_t report_tune(dsadf* ds)
{
    const dsastunedf& t = ds->tune;
    char a[100], b[100];
    DSA_OUT(out_text("  tune:\n"));
    DSA_OUT(out_textf("    memory_min=%" PRIu64 "  memory_min_S=%" PRId64 "\n", t.dta.memory_min,
                      static_cast<int64_t>(t.dta.memory_min_S)));
    // The byte limit is read from the global max_memory, the segment limit beside it from the
    // tuning record.
    DSA_OUT(out_textf("    memory_max=%" PRIu64 "  memory_max_S=%" PRId64 "\n", max_memory,
                      static_cast<int64_t>(t.dta.memory_max_S)));
    DSA_OUT(out_textf("       K_max=%u  _N_max=%s\n", t.dta.K_max, commas(a, t.dta.N_max)));
    DSA_OUT(out_textf("    niceness=%" PRId64 "  waitsecs=%s\n", t.dta.niceness, gtext(b, sizeof b, t.dta.waitsecs)));
    DSA_OUT(out_textf("    up_trigger=%" PRId64 "%%  up_target=%" PRId64 "%%  dn_target=%" PRId64 "%%\n",
                      t.dta.up_trigger, t.dta.up_target, t.dta.dn_target));
    DSA_OUT(out_textf("    seg_size_min=%" PRIu64 "  suggested=%" PRIu64 "  preallocate=%d\n", t.seg.seg_size_min,
                      t.seg.seg_size_suggested, t.seg.preallocate));
    DSA_OUT(out_textf("    width_max=%" PRIu64 "  suggested=%" PRIu64 "  free_big=%" PRIu64 "\n", t.wid.width_max,
                      t.wid.width_suggested, t.wid.free_big));
    // Posted after the last line of this part, so a Break while it prints leaves these r() scalars
    // unset.
    post("N_max", t.dta.N_max);
    post("K_max", t.dta.K_max);
    post("niceness", static_cast<double>(t.dta.niceness));
    post("waitsecs", t.dta.waitsecs);
    return 0;
}

int32_t report_tab(const char* label, const dsatabtunedf& t)
{
    return out_textf("    %s min=%" PRIu64 "  init=%" PRIu64 "  max=%" PRIu64 "  incr_amt=%" PRIu64
                     "  decr_thresh=%" PRIu64 "\n",
                     label, t.min, t.init, t.max, t.incr_amt, t.decr_thresh);
}

int32_t report_table(dsadf* ds)
{
    const dsavarinfodf& v = ds->var;
    const unsigned K = v.K;
    DSA_OUT(out_text("  table:\n"));
    DSA_OUT(report_tab("var", ds->tune.vartab));
    DSA_OUT(out_textf("        off n=%u  na=%" PRId64 "\n", K, v.off.na));
    DSA_OUT(out_textf("        typ n=%u  na=%" PRId64 "\n", K, v.typ.na));
    DSA_OUT(out_textf("        nam n=%u  na=%" PRId64 "  elsize=%d\n", K, v.nam.na, DS_NAME_SIZE));
    DSA_OUT(out_textf("        fmt n=%u  na=%" PRId64 "  elsize=%d\n", K, v.fmt.na, DS_FMT_SIZE));
    // lbl holds the names of the attached value labels, not label texts, hence the element size of
    // a name.
    DSA_OUT(out_textf("        lbl n=%u  na=%" PRId64 "  elsize=%d\n", K, v.lbl.na, DS_NAME_SIZE));
    DSA_OUT(out_textf("        srt n=%u  na=%" PRId64 "\n", K + 1, v.srt.na));
    DSA_OUT(report_tab("seg", ds->tune.segtab));
    DSA_OUT(out_textf("            S=%" PRId64 "  na=%" PRId64 "\n", ds->obs.segtab.S, ds->obs.segtab.na));
    return 0;
}

int32_t report_data(dsadf* ds)
{
    const dsaobsdf& o = ds->obs;
    const dsahistorydf& h = ds->hist;
    char a[100], b[100];
    DSA_OUT(out_text("  data:\n"));
    DSA_OUT(out_textf("    _N_=%s  K=%u  lrec=%" PRIu64 "\n", commas(a, o.N_), ds->var.K, o.lrec));
    DSA_OUT(out_textf("    width=%" PRIu64 "  n_per_S=%s\n", o.width, commas(b, o.n_per_S)));
    // Segments' worth of observations at the present width: 2500 observations at 1000 per segment
    // show as 2.50. The test avoids dividing by zero when no record fits or none is laid out.
    const double used = o.n_per_S ? static_cast<double>(o.N_) / o.n_per_S : 0.0;
    DSA_OUT(out_textf("    S=%u  (S_used=%9.2f)  segment_size=%" PRIu64 "\n", static_cast<unsigned>(o.segtab.S), used,
                      o.segment_size));
    post("segment_size", static_cast<double>(o.segment_size));
    post("memory_max", static_cast<double>(max_memory));
    post("S", static_cast<double>(o.segtab.S));
    post("width", static_cast<double>(o.width));
    post("lrec", static_cast<double>(o.lrec));
    post("n_per_seg", o.n_per_S);
    post("_N_", o.N_);
    post("n_repart_wide", static_cast<double>(h.repart_wider_s));
    post("n_repart_long", static_cast<double>(h.repart_longer_s));
    // Successful repartitions only, in both directions; the failed ones appear in ds_hist_report.
    post("n_repart", static_cast<double>(h.repart_wider_s + h.repart_longer_s));
    DSA_OUT(out_textf("    fsa blocks=%lu\n", static_cast<unsigned long>(ds->fsa.fsa_blocks)));
    post("fsa_blocks", ds->fsa.fsa_blocks);
    return 0;
}

int32_t report_downsize(dsadf* ds)
{
    char a[100];
    DSA_OUT(out_text("  downsize:\n"));
    DSA_OUT(out_textf("    pending=%d", ds->down.pending));
    // The start time is read only while a downsize is pending. The line is still open here; the
    // final newline closes it in both cases.
    if (ds->down.pending) DSA_OUT(out_textf("  secs=%s", gtext(a, sizeof a, seconds_since(ds->down.since))));
    return out_text("\n");
}

int32_t fail_198(const char* text)
{
    // The scope puts the output level back on return. The result of the write is ignored, so the
    // caller gets 198 even if the message was interrupted.
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    return 198;
}

// Called with the layout change as its second argument, so that change has finished before
// ds_fsa_update runs. The update runs after a failure too, and the code of the layout change wins:
// its own code is returned only when rc is 0.
int32_t map_then(dsadf* ds, int32_t rc)
{
    const int32_t m = ds_fsa_update(ds);
    return rc ? rc : m;
}

}  // namespace

int32_t ds_hist_report(dsadf* ds, int detail, int post_results)
{
    const dsahistorydf& h = ds->hist;
    out_level_scope lv(OUT_TEXT);
    auto line = [](const char* what, uint64_t a, uint64_t b) {
        return out_textf("    %s = %" PRId64 "  %" PRId64 "  %" PRId64 "\n", what, static_cast<int64_t>(a),
                         static_cast<int64_t>(b), static_cast<int64_t>(a + b));
    };
    DSA_OUT(out_text("\n"));
    DSA_OUT(out_text("  history, summary:\n"));
    DSA_OUT(line("success repart (wider, longer, total)", h.repart_wider_s, h.repart_longer_s));
    DSA_OUT(line("fail    repart (wider, longer, total)", h.repart_wider_f, h.repart_longer_f));
    DSA_OUT(line("success adjS   (incr,  decr,   total)", h.adjS_incr_s, h.adjS_decr_s));
    DSA_OUT(line("fail    adjS   (incr,  decr,   total)", h.adjS_incr_f, h.adjS_decr_f));
    // Posted before the detail listing, so a Break in that long listing does not lose the
    // counters.
    if (post_results) {
        post("repart_wider_s", static_cast<double>(h.repart_wider_s));
        post("repart_longer_s", static_cast<double>(h.repart_longer_s));
        post("repart_wider_f", static_cast<double>(h.repart_wider_f));
        post("repart_longer_f", static_cast<double>(h.repart_longer_f));
        post("adjS_incr_s", static_cast<double>(h.adjS_incr_s));
        post("adjS_decr_s", static_cast<double>(h.adjS_decr_s));
        post("adjS_incr_f", static_cast<double>(h.adjS_incr_f));
        post("adjS_decr_f", static_cast<double>(h.adjS_decr_f));
    }
    if (!detail) return 0;
    DSA_OUT(out_text("\n"));
    DSA_OUT(out_text("  history, detail:\n"));
    // From the next slot round the ring: the oldest entry first whether or
    // not the ring has wrapped (the slots not yet used are empty).
    for (int i = 0; i < DS_HIST_RING; ++i) {
        // With next at 3 the slots are read as 3, 4 and so on to the last, then 0, 1, 2; the
        // modulo keeps the index inside the ring.
        const sys_hist_tab_df& e = h.ring[(h.next + i) % DS_HIST_RING];
        if (e.event == 0) continue;
        char name[32];
        DSA_OUT(out_textf("    %" PRId64 ". %s %" PRId64 " (S=%" PRId64 " _No_=%" PRId64 " w=%" PRId64
                          " l=%" PRId64 ")\n",
                          static_cast<int64_t>(e.seq), event_name(e.event, name, sizeof name),
                          static_cast<int64_t>(e.value), e.S, static_cast<int64_t>(e.N), static_cast<int64_t>(e.width),
                          static_cast<int64_t>(e.lrec)));
    }
    return 0;
}

int32_t ds_sys_report(dsadf* ds, int part)
{
    out_level_scope lv(OUT_TEXT);
    switch (part) {
    case DS_SYS_TUNE: return report_tune(ds);
    case DS_SYS_TABLE: return report_table(ds);
    case DS_SYS_DATA: return report_data(ds);
    case DS_SYS_DOWNSIZE: return report_downsize(ds);
    // DS_SYS_ALL and any value without a case of its own print the four parts in this order.
    default:
        DSA_OUT(report_tune(ds));
        DSA_OUT(report_table(ds));
        DSA_OUT(report_data(ds));
        return report_downsize(ds);
    }
}

int32_t ds_sys_restart(dsadf* ds, bool given, int64_t size)
{
    // Read before the new size overwrites it, since it is what the second attempt falls back to.
    const uint64_t old_size = ds->tune.seg.seg_size_suggested;
    ds_release(ds);
    if (given) ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, static_cast<uint64_t>(size));
    const int32_t rc = ds_start(ds);
    if (rc) {
        // A second start is tried only when a new size was given; otherwise the settings are the
        // ones that just failed. The function returns the code of the first start even when the
        // second one works, so a nonzero result can go with a dataset that is running again, but
        // empty.
        bool again = false;
        if (given) {
            ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, old_size);
            again = ds_start(ds) == 0;
        }
        if (again) {
            out_level_scope lv(OUT_TEXT);
            out_text("(restarted with original value)\n");
        } else {
            out_level_scope lv(OUT_ERROR);
            out_text("COULD NOT RESTART!\n");
        }
    }
    return rc;
}

int32_t ds_sys_set_S(dsadf* ds, int64_t n)
{
    if (n == 0) return fail_198("_dsasys: S=0 not allowed\n");
    const dsaobsdf& o = ds->obs;
    // Records per segment at the tightest packing, by record length and not by the present width;
    // lrec counts as at least 1 so that a dataset without variables does not divide by zero. With
    // segments of 1000000 bytes, lrec 100 and 25000 observations, per is 10000: 2 segments are
    // refused, 3 pass.
    const int64_t per = static_cast<int64_t>(o.segment_size / (o.lrec > 1 ? o.lrec : 1));
    // At least one record must fit, which also turns away a negative n on an empty dataset.
    const int64_t need = o.N_ > 1 ? o.N_ : 1;
    // Compared as doubles because a huge n times per could overflow 64 bits.
    if (static_cast<double>(n) * static_cast<double>(per) < static_cast<double>(need))
        return fail_198("_dsasys: data will not fit\n");
    return map_then(ds, ds_adj_S(ds, n));
}

int32_t ds_sys_set_width(dsadf* ds, int64_t n)
{
    const dsaobsdf& o = ds->obs;
    // The sign is tested before the cast, which would turn a negative n into a huge width. Passing
    // this test also means that the division below has a nonzero divisor.
    if (n <= 0 || static_cast<uint64_t>(n) > o.segment_size) return fail_198("_dsasys: width out of range\n");
    const uint64_t w = static_cast<uint64_t>(n);
    // Records do not cross segments, so the rest of the integer division is lost space: 1000-byte
    // segments at width 300 hold 3 records each, and 4 segments hold 12, so 13 observations are
    // refused.
    if (w < (o.lrec > 1 ? o.lrec : 1) || (o.segment_size / w) * static_cast<uint64_t>(o.segtab.S) < o.N_)
        return fail_198("_dsasys: data will not fit\n");
    return map_then(ds, ds_repart(ds, w));
}

int32_t ds_sys_set_Kmax(dsadf* ds, int64_t n)
{
    if (n < DS_KMAX_LOW || n > DS_KMAX_HIGH || n < static_cast<int64_t>(ds->var.K)) return err_rc(198);
    ds->tune.dta.K_max = static_cast<uint32_t>(n);
    // ds_maxvar mirrors the limit of the current dataset; changing another dataset must leave it
    // alone.
    if (ds->status.is_current) ds_maxvar = ds->tune.dta.K_max;
    return 0;
}

int32_t ds_sys_set_Nmax(dsadf* ds, int64_t n)
{
    // Tested before the range, so a bad number on a dataset that holds anything gives 4, not 198.
    if (ds->var.K || ds->obs.N_) return err_rc(4);
    if (n <= 0 || n > NMAX_HIGH) return err_rc(198);
    ds->tune.dta.N_max = static_cast<uint32_t>(n);
    return 0;
}

int32_t ds_sys_probe(dsadf* ds)
{
    const int64_t most = ds_probe_S(ds);
    if (break_flag) return 1;  // a count cut short by Break is no answer
    out_level_scope lv(OUT_TEXT);
    // Posted before the print, so r() has the answer even if the output is interrupted.
    post("segment_size", static_cast<double>(ds->obs.segment_size));
    post("S_max", static_cast<double>(most));
    return out_textf("%" PRId64 "\n", most);
}

int32_t ds_sys_syntax()
{
    static const char* const lines[] = {
        "Syntax:\n",
        "    _dsasys query   [ tune | table | data ]\n",
        "    _dsasys history [ detail ]\n",
        "    _dsasys fsa\n",
        "     (no _dsasys fsaswitch this compile)\n",
        "    _dsasys fsarebuild\n",
        "    _dsasys fsaspeed <rpt>\n",
        "\n",
        "    _dsasys downsize\n",
        "\n",
        "    _dsasys S #\n",
        "    _dsasys width #\n",
        "    _dsasys memory_max #\n",
        "    _dsays probe\n",
        "    _dsasys niceness #\n",
        "    _dsasys Kmax #\n",
        "    _dsasys Nmax #\n",
        "\n",
        "    _dsasys restart [#_segment_size]\n",
    };
    out_level_scope lv(OUT_TEXT);
    out_text("\n");
    // An interrupted write only ends the listing; the return code stays 198.
    for (const char* line : lines)
        if (out_text(line)) break;
    return 198;
}
