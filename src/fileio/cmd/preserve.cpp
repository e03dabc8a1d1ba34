// preserve and restore: the copy written with the dataset writer, its
// header in the named-object store, and the reload that never leaves the
// user without data.
#include "fileio/cmd/preserve.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/window_title.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/hooks.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_save.h"
#include "fileio/reload.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/exec_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr int32_t OBJ_PRESERVE = 16;
constexpr size_t PRESERVE_DATE_FIELD = 18;
// Payload: changed (int32), saved twice (two bytes), date (18 bytes), then
// the name and its NUL.
constexpr size_t PRESERVE_NAME_AT = 4 + 2 + PRESERVE_DATE_FIELD;

std::string marker_name(int64_t marker) { return std::to_string(marker); }

void header_free(int64_t marker)
{
    if (void* p = obj_find_plain(marker_name(marker).c_str(), OBJ_PRESERVE)) obj_free(p);
}

}  // namespace

std::string preserve_global(const char* name)
{
    const char* text = mac_find(name);
    return text ? std::string(text) : std::string();
}

void preserve_names_set(const std::string& name, const std::string& date)
{
    mac_drop("S_FN");
    mac_drop("S_FNDATE");
    if (!name.empty()) mac_set("S_FN", name.c_str());
    gui_set_dataset_name(name.c_str());
    gui_refresh_title(0);
    if (!date.empty()) mac_set("S_FNDATE", date.c_str());
}

void preserve_file_name(char* dst, int64_t marker) { util_tmpfile_name(dst, '_', marker + 1); }

int32_t preserve_header_read(preserve_header* out, int64_t marker, bool reset_names)
{
    int32_t len = 0;
    const auto* p = static_cast<const char*>(obj_find(marker_name(marker).c_str(), OBJ_PRESERVE, &len));
    if (!p) return 9999;
    memcpy(&out->changed, p, 4);
    out->saved = p[4] != 0;
    out->date.assign(p + 6, strnlen(p + 6, PRESERVE_DATE_FIELD - 1));
    out->name = p + PRESERVE_NAME_AT;
    if (reset_names) preserve_names_set(out->name, out->date);
    return 0;
}

void preserve_header_drop()
{
    if (exec_preserve_marker != -1) header_free(exec_preserve_marker);
}

int32_t preserve_save(bool data)
{
    if (exec_preserve_marker != -1) return err_rc(621);
    const int64_t marker = util_tmpfile_counter();
    const int32_t changed = ds_change_count;
    std::string date = preserve_global("S_FNDATE");
    if (date.size() > PRESERVE_DATE_FIELD - 1) date.resize(PRESERVE_DATE_FIELD - 1);
    const std::string name = preserve_global("S_FN");

    const std::string key = marker_name(marker);
    header_free(marker);
    const size_t size = PRESERVE_NAME_AT + name.size() + 1;
    auto* p = static_cast<char*>(obj_new(key.c_str(), OBJ_PRESERVE, static_cast<int32_t>(size), static_cast<int64_t>(size)));
    if (!p) return err_rc(950);
    memset(p, 0, size);
    memcpy(p, &changed, 4);
    p[4] = p[5] = data ? 1 : 0;
    memcpy(p + 6, date.c_str(), date.size());
    memcpy(p + PRESERVE_NAME_AT, name.c_str(), name.size() + 1);

    char path[4300];
    util_tmpfile_new(path);
    int32_t rc = 0;
    if (data) {
        // Everything comes back: every value-label set, and the hidden
        // estimation-sample variable.
        dta_save_opts opts;
        opts.replace = true;
        opts.orphans = true;
        opts.all = true;
        char timestamp[DTA_TIMESTAMP_SIZE];
        const uint8_t threshold = out_threshold;
        out_threshold = OUT_ERROR;
        rc = dta_save(path, opts, timestamp);
        out_threshold = threshold;
        // An internal copy: never one of the recent files.
        if (rc == 0) gui_recent_files_add(path, -2);
    }

    exec_preserve_marker = marker;
    preserve_header h;
    preserve_header_read(&h, marker, true);
    ds_change_count = changed;
    if (rc) {
        header_free(marker);
        exec_preserve_marker = -1;
        return rc;
    }
    if (data) ds_note_vars_copy(marker, DS_COPY_TAKEN);
    return 0;
}

int32_t restore_run(int mode, bool not_, bool keep, int32_t& var_mark)
{
    if (mode != 0) {
        not_ = (mode & 2) != 0;
        keep = (mode & 4) != 0;
    }
    const int64_t marker = exec_preserve_marker;
    if (marker == -1) return err_rc(622);

    // What a failed reload puts back.
    const std::string name_now = preserve_global("S_FN");
    const std::string date_now = preserve_global("S_FNDATE");
    const int32_t changed_now = ds_change_count;

    preserve_header h;
    if (int32_t rc = preserve_header_read(&h, marker, !not_)) return err_rc(rc);
    int32_t rc = 0;
    char path[4300];
    preserve_file_name(path, marker);
    bool back = false;
    if (!not_) {
        if (h.saved) {
            // The data in memory stay until the copy is read whole: a
            // reload that fails twice leaves them, the copy and the
            // marker as they were, so that the user can free memory and
            // restore again.
            const uint8_t threshold = out_threshold;
            out_threshold = 5;
            var_mark = 0;
            rc = fio_reload(path, 2);
            out_threshold = threshold;
            if (rc == 0) gui_recent_files_add(path, -2);
            var_mark = static_cast<int32_t>(ds_K);
            if (rc) {
                preserve_names_set(name_now, date_now);
                ds_change_count = changed_now;
                out_level_scope lv(OUT_ERROR);
                out_ovtx("unable to restore data due to insufficient memory; try {cmd:discard} first\n");
                // The copy is more than the limits now allow: what raises them.
                dm_limit_more_note(rc);
                out_flush();
                return rc;
            }
            // What stood on the copy's variables stands on them again.
            ds_note_vars_copy(marker, keep ? DS_COPY_BACK_KEPT : DS_COPY_BACK);
            back = true;
        }
        preserve_header_read(&h, marker, true);
        ds_change_count = h.changed;
    }
    if (!keep) {
        if (!back) ds_note_vars_copy(marker, DS_COPY_FORGOTTEN);
        if (h.saved) unlink(path);
        header_free(marker);
        exec_preserve_marker = -1;
    }
    return rc;
}

int32_t restore_at_level_end(int32_t& var_mark) { return restore_run(1, false, false, var_mark); }

int32_t cmd_preserve(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    const bool changed = syn_opt_onoff(b, "changed", 2, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return preserve_save(!changed);
}

int32_t cmd_restore(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    const bool not_ = syn_opt_onoff(b, "not", 3, 0) == 1;
    // preserve is not looked for beside not, so both together are an
    // unknown option.
    const bool keep = !not_ && syn_opt_onoff(b, "preserve", 4, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return restore_run(0, not_, keep, ctx.var_mark);
}
