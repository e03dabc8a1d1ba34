// The text translators: the source is read in blocks, rendered by a private
// stream, cut into pages and written line by line into a staged target that
// replaces the old file only when every byte was written.
#include "graph/cmd/translate_text.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"
#include "graph/tr_pager.h"
#include "graph/tr_settings.h"
#include "graph/tr_text.h"
#include "interp/options.h"
#include "interp/syntax.h"

namespace {

int32_t tr_opt_flag(syn_block* sb, const char* name, int min, uint8_t* flag)
{
    char w[256];
    w[0] = 0;
    syn_opt_words(sb, name, min, w, sizeof w, 1);
    if (!sb->last_found) return 0;
    if (strcmp(w, "on") == 0) *flag = 1;
    else if (strcmp(w, "off") == 0) *flag = 0;
    else return err_required("on or off");
    return 0;
}

void tr_opt_text_field(syn_block* sb, const char* name, int min, char* dst)
{
    char w[246];
    w[0] = 0;
    syn_opt_words(sb, name, min, w, sizeof w, 1);
    if (sb->last_found) str_lcopy(dst, w, 48);
}

int32_t tr_opt_range(syn_block* sb, const char* name, int min, int32_t* v, int32_t lo, int32_t hi, bool check)
{
    const int32_t o = syn_opt_int(sb, name, min, INT32_MIN);
    if (o != INT32_MIN) *v = o;
    return check ? syn_check_range(name, *v, lo, hi) : 0;
}

}  // namespace

int32_t tr_opt_text(trtextdf* w, syn_block* sb)
{
    if (int32_t rc = tr_opt_flag(sb, "cmdnumber", 4, &w->cmdnumber)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "header", 6, &w->header)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "logo", 4, &w->logo)) return rc;
    tr_opt_text_field(sb, "headertext", 7, w->headertext);
    tr_opt_text_field(sb, "projecttext", 7, w->projecttext);
    tr_opt_text_field(sb, "user", 4, w->user);
    if (int32_t rc = tr_opt_range(sb, "linesize", 4, &w->linesize, 40, 255, true)) return rc;
    if (int32_t rc = tr_opt_range(sb, "lmargin", 2, &w->lmargin, 0, w->linesize, true)) return rc;
    tr_opt_range(sb, "pagelines", 4, &w->pagelines, 0, 0, false);
    return syn_opts_leftover(sb);
}

int32_t tr_drv_text(int32_t kind, const char* src, const char* target, bool replace, syn_block* sb)
{
    trtextdf work = *tr_text_record(kind);
    if (int32_t rc = tr_opt_text(&work, sb)) return rc;
    int32_t rc = 0;
    io_bfile* in = io_bf_open(src, FO_READ, 65536, 1, &rc);
    if (!in) return rc;
    io_bfile* out = io_bf_open(target, replace ? (FO_WRITE | FO_REPLACE) : static_cast<uint32_t>(FO_WRITE), 65536, 1,
                               &rc);
    if (!out) {
        io_bf_close(in);
        return rc;
    }
    out->erase_on_failure = 1;
    io_bf_set_noisy(out, 0);
    out_stream* s = out_stream_new(0);
    if (!s) {
        io_bf_close(in);
        out->failed = 1;
        io_bf_close(out);
        return 9813;
    }
    out_stream_set_underline(s, 1);
    out_stream_set_more(s, 0);
    tr_text_out sink;
    sink.set = &work;
    sink.f = out;
    auto st = std::make_unique<pinfodf>();
    str_lcopy(st->hdr.headertext, work.headertext, sizeof st->hdr.headertext);
    str_lcopy(st->hdr.user, work.user, sizeof st->hdr.user);
    str_lcopy(st->hdr.projecttext, work.projecttext, sizeof st->hdr.projecttext);
    tr_page_begin(s, st.get(), tr_text_line_sink, &sink, work.linesize, work.pagelines,
                  work.lmargin, 0, work.logo);
    uint8_t pending_cr;
    out_stream_crlf_reset(&pending_cr);
    // A block with the carry of the previous one before it.
    char block[512 + 4];
    int ncarry = 0;
    char carry[4];
    char last = '\n';
    const bool markup = true;
    for (;;) {
        if (break_flag) {
            rc = 1;
            break;
        }
        memcpy(block, carry, static_cast<size_t>(ncarry));
        const int64_t n = io_bf_read(in, block + ncarry, 512);
        if (n < 0) {
            rc = static_cast<int32_t>(-n);
            break;
        }
        if (n == 0) {
            if (ncarry) out_stream_text(&pending_cr, s, block, ncarry);
            break;
        }
        const long len = static_cast<long>(n) + ncarry;
        last = block[len - 1];
        tr_text_feed_chunk(&pending_cr, s, block, len, carry, &ncarry, markup);
        if (sink.rc) break;
    }
    // A last line without its line end still counts as a line.
    if (rc == 0 && !sink.rc && last != '\n' && last != '\r') out_stream_text(&pending_cr, s, "\n", 1);
    out_stream_free(s);
    tr_page_free(st.get());
    io_bf_close(in);
    int err = 0;
    if (rc == 0) rc = sink.rc;
    if (rc == 0) {
        errno = 0;
        const int64_t f = io_bf_flush(out);
        err = errno;
        if (f < 0) rc = static_cast<int32_t>(-f);
    }
    if (rc) {
        out->failed = 1;
        io_bf_close(out);
        if (rc == 1) return rc;
        return file_error(err == ENOSPC || err == EDQUOT ? 699 : 693, target);
    }
    errno = 0;
    if ((rc = io_bf_close(out)) != 0)
        return file_error(errno == ENOSPC || errno == EDQUOT ? 699 : 693, target);
    out_level_scope lv(OUT_TEXT);
    out_textf("(file %s written in %s format)\n", target, kind == TR_OVTX2LOG ? ".log" : ".txt");
    return 0;
}
