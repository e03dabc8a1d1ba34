// The save command and the .dta writer it drives.
#include "fileio/dta/save.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_data.h"
#include "fileio/dta/use.h"
#include "interp/dispatch.h"
#include "interp/macro.h"
#include "interp/options.h"
#include "interp/syntax.h"

namespace {

// Moves the hidden estimation-sample variable "(e)" to the last position;
// returns the number of the other variables.
uint32_t esample_last(dsadf* ds)
{
    uint32_t e = 0;
    for (uint32_t v = 1; v <= ds->var.K; ++v)
        if (strcmp(ds->var.nam.p + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0) e = v;
    if (!e) return ds->var.K;
    if (e != ds->var.K) ds_move_var(ds, e, ds->var.K, nullptr, 0);
    return ds->var.K - 1;
}

// Release 116 files keep their long-string section after the value labels,
// empty: they cannot hold strLs.
int32_t refuse_strl_116(const dsadf* ds, uint32_t K)
{
    bool any = false;
    for (uint32_t v = 1; v <= K && !any; ++v) any = ds->var.typ.p[v - 1] == ST_STRL;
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
std::vector<int16_t> saved_sortlist(const dsadf* ds, uint32_t K)
{
    std::vector<int16_t> srt(static_cast<size_t>(K) + 1, 0);
    const int16_t* s = ds->var.srt.p;
    for (uint32_t i = 0; s && i < K && s[i] > 0 && static_cast<uint32_t>(s[i]) <= K; ++i) srt[i] = s[i];
    return srt;
}

// The sections of the file in order; the first failure ends the writing.
int32_t write_sections(io_bfile* f, dta_hdr* h, dsadf* ds, uint32_t K, int label, int orphans)
{
    const auto k = static_cast<int32_t>(K);
    if (int32_t rc = dta_write_header(f, h, 1)) return rc;
    if (int32_t rc = dta_write_types(f, h, k, ds->var.typ.p)) return rc;
    if (int32_t rc = dta_write_varnames(f, h, ds->var.nam.p, k)) return rc;
    const std::vector<int16_t> srt = saved_sortlist(ds, K);
    if (int32_t rc = dta_write_sortlist(f, h, srt.data(), k)) return rc;
    if (int32_t rc = dta_write_formats(f, h, ds->var.fmt.p, k)) return rc;
    if (int32_t rc = dta_write_vlnames(f, h, ds->var.lbl.p, k)) return rc;
    if (int32_t rc = dta_write_varlabels(f, h, k, 0)) return rc;
    if (int32_t rc = dta_write_chars(f, h, 0)) return rc;
    const int64_t width = K ? ds->var.off.p[K - 1] + ds_type_width(ds->var.typ.p[K - 1]) : 0;
    if (int32_t rc = dta_write_data_strls(f, h, k, width)) return rc;
    if (int32_t rc = dta_write_vlabels(f, h, orphans, !label)) return rc;
    if (h->release == 116)
        if (int32_t rc = dta_write_strls_empty(f, h)) return rc;
    // What is buffered goes out now, so that a full disk is reported as
    // such and not as the map's rewrite failing.
    if (io_bf_flush(f) < 0) return dta_msg_write_error();
    return dta_write_end(f, h);
}

}  // namespace

int32_t dta_save_file(int replace, int label, int orphans, int release, int all)
{
    dsadf* ds = ds_current;
    if (!ds) return err_rc(111);
    if (release == 0) release = DTA_RELEASE_DEFAULT;
    const uint32_t K = all ? ds->var.K : esample_last(ds);
    if (release == 116)
        if (int32_t rc = refuse_strl_116(ds, K)) return rc;

    char path[PATH_MAX_ORVEL];
    dta_path_with_ext(cmd_dispatch_block.using_fn, "dta", 1, path);
    int32_t rc = 0;
    const uint32_t mode = FO_WRITE | (replace ? static_cast<uint32_t>(FO_REPLACE) : 0u);
    io_bfile* f = io_bf_open(path, mode, IO_BUFSIZE_DATA, 1, &rc);
    if (!f) return rc ? rc : 603;
    f->erase_on_failure = 1;

    dta_hdr h;
    dta_hdr_init_write(&h);
    h.release = static_cast<uint8_t>(release);
    h.K = static_cast<int16_t>(K);
    h.N = static_cast<int32_t>(ds_N);
    rc = write_sections(f, &h, ds, K, label, orphans);
    if (rc) {
        io_bf_set_noisy(f, 0);
        f->failed = 1;
        io_bf_close(f);
        return rc;
    }
    // Closing writes what is buffered and only then puts the file in place.
    if ((rc = io_bf_close(f))) {
        if (rc == 693) dta_msg_write_error();
        return rc;
    }

    file_error(697, path);
    dm_note_new_data();
    mac_set("S_FN", path);
    gui_refresh_title(0);
    mac_set("S_FNDATE", h.timestamp);
    return 0;
}

int32_t cmd_save()
{
    tok_cursor* cur = &cmd_cursor;
    syn_block* b = &cmd_dispatch_block;

    // "save, replace" saves under the name the dataset was last used or
    // saved with.
    tok_state start;
    tok_state_save(cur, &start);
    const std::string first = tok_next(cur, tok_delims_std);
    tok_state_restore(cur, &start);
    int32_t fn_len = 0;
    const char* fn = mac_find_len("S_FN", &fn_len);
    const bool from_fn = first == "," && fn && fn_len - 1 >= 1 && fn_len - 1 <= PATH_MAX_ORVEL - 1;
    std::string name = from_fn ? std::string(fn) : std::string();

    b->sp_vl = b->sp_if = b->sp_in = b->sp_wt = b->sp_exp = SYN_REFUSED;
    b->sp_opts = SYN_OPTIONAL;
    b->sp_using = from_fn ? SYN_REFUSED : SYN_REQUIRED;
    if (!from_fn) tok_push_text(cur, "using");
    if (int32_t rc = syn_parse(cur, b)) return rc;
    if (from_fn) str_lcopy(b->using_fn, name.c_str(), sizeof b->using_fn);

    const int replace = syn_opt_onoff(b, "replace", 7, 0);
    const int label = syn_opt_onoff(b, "label", 1, 1);
    const int orphans = label ? syn_opt_onoff(b, "orphans", 1, 0) : 0;
    const int32_t release = syn_opt_int(b, "dtaformat", 9, DTA_RELEASE_DEFAULT);
    const int all = syn_opt_onoff(b, "all", 3, 0);
    const int emptyok = syn_opt_onoff(b, "emptyok", 5, 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = dta_check_write_release(release)) return rc;
    if (!emptyok && ds_K == 0) return err_rc(111);
    if (ds_N == 0) {
        out_level_scope lv(OUT_TEXT);
        out_text("(note: dataset contains 0 observations)\n");
    }
    return dta_save_file(replace, label, orphans, release, all);
}
