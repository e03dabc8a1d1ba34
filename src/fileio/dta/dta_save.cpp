// The .dta writer: the sections of a file in order, written under a
// temporary name and put in place when complete.
#include "fileio/dta/dta_save.h"

#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/files.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_data.h"

namespace {

// Moves the hidden estimation-sample variable "(e)" to the last position;
// returns the number of the other variables.
uint32_t esample_last(dsadf* ds)
{
    uint32_t e = 0;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0) e = v;
    if (!e) return ds_K;
    if (e != ds_K) ds_move_var(ds, e, ds_K, nullptr, 0);
    return ds_K - 1;
}

// Release 116 files keep their long-string section after the value labels,
// empty: they cannot hold strLs.
int32_t refuse_strl_116(const dsadf* ds, uint32_t K)
{
    bool any = false;
    for (uint32_t v = 1; v <= K && !any; ++v) any = ds_var_type(ds, v) == ST_STRL;
    if (!any) return 0;
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text("data cannot be saved in old format\n");
    for (const char* line : {"{p 4 4 2}", "Data contain strL variables and", ".dta format 116 cannot hold them.",
                             "Either {bf:drop} the variables or save", "in a newer format.", "{p_end}"}) {
        out_ovtx(line);
        out_ovtx("\n");
    }
    return 459;
}

// The sort list as far as it names saved variables.
std::vector<int16_t> saved_sortlist(uint32_t K)
{
    std::vector<int16_t> srt(static_cast<size_t>(K) + 1, 0);
    const int16_t* s = ds_srt;
    for (uint32_t i = 0; s && i < K && s[i] > 0 && static_cast<uint32_t>(s[i]) <= K; ++i) srt[i] = s[i];
    return srt;
}

// The sections of the file in order; the first failure ends the writing.
int32_t write_sections(io_bfile* f, dta_hdr* h, const dsadf* ds, uint32_t K, const dta_save_opts& o)
{
    const auto k = static_cast<int32_t>(K);
    if (int32_t rc = dta_write_header(f, h, 1)) return rc;
    if (int32_t rc = dta_write_types(f, h, k, ds_typ)) return rc;
    if (int32_t rc = dta_write_varnames(f, h, ds_nam, k)) return rc;
    const std::vector<int16_t> srt = saved_sortlist(K);
    if (int32_t rc = dta_write_sortlist(f, h, srt.data(), k)) return rc;
    if (int32_t rc = dta_write_formats(f, h, ds_fmt, k)) return rc;
    if (int32_t rc = dta_write_vlnames(f, h, ds_lbl, k)) return rc;
    if (int32_t rc = dta_write_varlabels(f, h, k, 0)) return rc;
    if (int32_t rc = dta_write_chars(f, h, 0)) return rc;
    const int64_t width = K ? ds_var_offset(ds, K) + ds_type_width(ds_var_type(ds, K)) : 0;
    if (int32_t rc = dta_write_data_strls(f, h, k, width)) return rc;
    if (int32_t rc = dta_write_vlabels(f, h, o.orphans, !o.value_labels)) return rc;
    if (h->release == 116)
        if (int32_t rc = dta_write_strls_empty(f, h)) return rc;
    // What is buffered goes out now, so that a full disk is reported as
    // such and not as the map's rewrite failing.
    if (io_bf_flush(f) < 0) return dta_msg_write_error();
    return dta_write_end(f, h);
}

}  // namespace

int32_t dta_save(const char* path, const dta_save_opts& opts, char* timestamp)
{
    dsadf* ds = ds_current;
    if (!ds) return err_rc(111);
    const int release = opts.release ? opts.release : DTA_RELEASE_DEFAULT;
    const uint32_t K = opts.all ? ds_K : esample_last(ds);
    if (release == 116)
        if (int32_t rc = refuse_strl_116(ds, K)) return rc;

    dta_hdr h;
    const int32_t rc = dta_create_file(path, opts.replace, [&](io_bfile* f) {
        dta_hdr_init_write(&h);
        h.release = static_cast<uint8_t>(release);
        h.K = static_cast<int16_t>(K);
        h.N = static_cast<int32_t>(ds_N);
        return write_sections(f, &h, ds, K, opts);
    });
    if (rc) return rc;

    file_error(697, path);
    // The data in memory are unchanged since this save; they were not
    // replaced, so nothing that shows them starts again (the Data Editor
    // keeps its current cell through a save, a snapshot or a preserve).
    // The Variables pane is refreshed after the command.
    ds_change_count = 0;
    ds_order_changed = 1;
    ds_dataset_saved = 1;
    memcpy(timestamp, h.timestamp, DTA_TIMESTAMP_SIZE);
    return 0;
}
