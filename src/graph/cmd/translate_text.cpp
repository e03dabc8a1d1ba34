// The text translators: the source is read in blocks, rendered by a private
// stream, cut into pages and written line by line into a staged target that
// replaces the old file only when every byte was written.
#include "graph/cmd/translate_text.h"
#include "graph/cmd/translate_views.h"

#include <cerrno>
#include <climits>
#include <cctype>
#include <cstring>
#include <string>
#include <memory>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/strutil.h"
#include "graph/translate/tr_pager.h"
#include "graph/translate/tr_settings.h"
#include "graph/translate/tr_text.h"
#include "graph/translate/tr_pdf_text.h"
#include "graph/translate/tr_ps_text.h"
#include "help/results_ring.h"
#include "core/tokenizer.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

namespace {


void tr_opt_text_field(syn_block* sb, const char* name, int min, char* dst)
{
    char w[246];
    w[0] = 0;
    syn_opt_words(sb, name, min, w, sizeof w, 1);
    if (sb->last_found) str_lcopy(dst, w, 48);
}

int32_t tr_opt_header(syn_block* sb, const tr_hdr_fields& f)
{
    if (int32_t rc = tr_opt_flag(sb, "cmdnumber", 4, f.cmdnumber)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "header", 6, f.header)) return rc;
    if (int32_t rc = tr_opt_flag(sb, "logo", 4, f.logo)) return rc;
    tr_opt_text_field(sb, "headertext", 7, f.headertext);
    tr_opt_text_field(sb, "projecttext", 7, f.projecttext);
    tr_opt_text_field(sb, "user", 4, f.user);
    return 0;
}

int32_t tr_opt_range(syn_block* sb, const char* name, int min, int32_t* v, int32_t lo, int32_t hi, bool check)
{
    const int32_t o = syn_opt_int(sb, name, min, INT32_MIN);
    if (o != INT32_MIN) *v = o;
    return check ? syn_check_range(name, *v, lo, hi) : 0;
}

}  // namespace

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

int32_t tr_opt_text(trtextdf* w, syn_block* sb)
{
    if (int32_t rc = tr_opt_header(sb, tr_hdr_of(w))) return rc;
    if (int32_t rc = tr_opt_range(sb, "linesize", 4, &w->linesize, 40, 255, true)) return rc;
    if (int32_t rc = tr_opt_range(sb, "lmargin", 2, &w->lmargin, 0, w->linesize, true)) return rc;
    tr_opt_range(sb, "pagelines", 4, &w->pagelines, 0, 0, false);
    return syn_opts_leftover(sb);
}

namespace {

// Opens the source and the staged target; 0 or the opener's code.
int32_t tr_open_pair(const char* src, const char* target, bool replace, io_bfile** in, io_bfile** out)
{
    int32_t rc = 0;
    *in = io_bf_open(src, FO_READ, 65536, 1, &rc);
    if (!*in) return rc;
    *out = io_bf_open(target, replace ? (FO_WRITE | FO_REPLACE) : static_cast<uint32_t>(FO_WRITE), 65536, 1, &rc);
    if (!*out) {
        io_bf_close(*in);
        return rc;
    }
    (*out)->erase_on_failure = 1;
    io_bf_set_noisy(*out, 0);
    return 0;
}

// Feeds the source to the stream in blocks of 512 bytes, never splitting a
// character; stops at Break (1), a read error or a write error of the sink.
int32_t tr_feed(io_bfile* in, out_stream* s, bool markup, const int32_t* sink_rc)
{
    uint8_t pending_cr;
    out_stream_crlf_reset(&pending_cr);
    char block[512 + 4];
    char carry[4];
    int ncarry = 0;
    char last = '\n';
    for (;;) {
        if (break_flag) return 1;
        memcpy(block, carry, static_cast<size_t>(ncarry));
        const int64_t n = io_bf_read(in, block + ncarry, 512);
        if (n < 0) return static_cast<int32_t>(-n);
        if (n == 0) {
            if (ncarry) tr_text_feed_chunk(&pending_cr, s, block, ncarry, carry, &ncarry, markup), ncarry = 0;
            break;
        }
        const long len = static_cast<long>(n) + ncarry;
        last = block[len - 1];
        tr_text_feed_chunk(&pending_cr, s, block, len, carry, &ncarry, markup);
        if (*sink_rc) return *sink_rc;
    }
    // A last line without its line end still counts as a line.
    if (last != '\n' && last != '\r') {
        if (markup) out_stream_text(&pending_cr, s, "\n", 1);
        else out_stream_plain_text(&pending_cr, s, "\n", 1);
    }
    return *sink_rc;
}

// Ends a translation: the target replaces the old file when rc is 0 and
// every byte reached the disk; else it is removed. 0 or the code after its
// message (Break gives 1 without one).
int32_t tr_finish(io_bfile* out, int32_t rc, const char* target, const char* format, int werr)
{
    // A full disk is told apart from other write errors.
    int err = werr;
    if (rc == 0) {
        errno = 0;
        const int64_t f = io_bf_flush(out);
        err = errno;
        if (f < 0) rc = static_cast<int32_t>(-f);
    }
    if (rc) {
        out->failed = 1;
        io_bf_close(out);
        if (rc == 1 || rc == 9813) return rc;
        return file_error(err == ENOSPC || err == EDQUOT ? 699 : 693, target);
    }
    errno = 0;
    if (io_bf_close(out) != 0) return file_error(errno == ENOSPC || errno == EDQUOT ? 699 : 693, target);
    if (!format) return 0;
    out_level_scope lv(OUT_TEXT);
    out_textf("(file %s written in %s format)\n", target, format);
    return 0;
}

// A private stream that renders for a translation; none closes both files
// (the target is removed).
out_stream* tr_private_stream(io_bfile* in, io_bfile* out)
{
    out_stream* s = out_stream_new(0);
    if (!s) {
        io_bf_close(in);
        out->failed = 1;
        io_bf_close(out);
        return nullptr;
    }
    out_stream_set_underline(s, 1);
    out_stream_set_more(s, 0);
    return s;
}

void tr_hdr_copy(pinfodf* st, const tr_hdr_fields& f)
{
    str_lcopy(st->hdr.headertext, f.headertext, sizeof st->hdr.headertext);
    str_lcopy(st->hdr.user, f.user, sizeof st->hdr.user);
    str_lcopy(st->hdr.projecttext, f.projecttext, sizeof st->hdr.projecttext);
}

// Runs the paged translation to its end; 0 or the code that stopped it.
int32_t tr_run_paged(io_bfile* in, out_stream* s, pinfodf* st, bool markup, const int32_t* sink_rc)
{
    int32_t rc = tr_feed(in, s, markup, sink_rc);
    // Break leaves the document unfinished: nothing more is written.
    if (rc) out_stream_set_sink(s, nullptr, nullptr);
    out_stream_free(s);
    if (rc) st->state = 5;
    tr_page_free(st);
    io_bf_close(in);
    return rc ? rc : *sink_rc;
}

// Margins in points, and the columns and lines of the text area; the width
// of a character cell.
double tr_ps_layout(trpsdf* w)
{
    w->lmargin *= 72;
    w->tmargin *= 72;
    w->rmargin *= 72;
    w->bmargin *= 72;
    const double cell = 0.6 * w->fontsize;
    w->columns = static_cast<int32_t>((w->pagewidth * 72 - w->lmargin - w->rmargin) / cell);
    w->lines = static_cast<int32_t>((w->pageheight * 72 - w->tmargin - w->bmargin) / w->fontsize);
    if (w->lines < 0) w->lines = 0;
    w->linecount = 0;
    return cell;
}

// Lays the copy's page out and sets the pager up for a writer of pages.
void tr_begin_pages(out_stream* s, pinfodf* st, trpsdf* w, tr_page_fn fn, void* user, int logo)
{
    const double cell = tr_ps_layout(w);
    tr_hdr_copy(st, tr_hdr_of(w));
    tr_page_begin(s, st, fn, user, w->columns, w->lines, static_cast<int32_t>(w->lmargin / cell),
                  static_cast<int32_t>(w->tmargin / w->fontsize), logo);
}

// A printer copy's page: a named size from the table (the windows' records
// start without a custom size), a stored index out of range as letter.
void tr_prn_page(trpsdf* w)
{
    if (w->pagesize < 0 || w->pagesize > 4) w->pagesize = 0;
    if (w->pagesize < 4) {
        w->pagewidth = tr_page_sizes[w->pagesize][0];
        w->pageheight = tr_page_sizes[w->pagesize][1];
    }
}

// The pens of the copy's scheme; a stored index out of range uses the first.
void tr_scheme_pens(trpsdf* w)
{
    const int k = w->scheme >= 0 && w->scheme < TR_SCHEMES ? w->scheme : 0;
    memcpy(w->pens, w->schemes[k], sizeof w->pens);
}

int32_t tr_opt_num(syn_block* sb, const char* name, int min, double* v, double lo, double hi)
{
    double o;
    if (syn_opt_reals(sb, name, min, &o, 1, 0) == 1 && sb->last_found) *v = o;
    return syn_check_range_real(name, *v, lo, hi);
}

}  // namespace

int32_t tr_opt_ps(trpsdf* w, int32_t kind, syn_block* sb)
{
    if (int32_t rc = tr_opt_header(sb, tr_hdr_of(w))) return rc;
    char word[64];
    word[0] = 0;
    syn_opt_words(sb, "pagesize", 8, word, sizeof word, 1);
    if (sb->last_found)
        if (int32_t rc = tr_pagesize_word(word, &w->pagesize, &w->pagewidth, &w->pageheight)) return rc;
    // The font size divides the page into lines and columns.
    if (int32_t rc = tr_opt_range(sb, "fontsize", 4, &w->fontsize, 1, 72, true)) return rc;
    if (int32_t rc = tr_opt_num(sb, "lmargin", 2, &w->lmargin, 0, w->pagewidth)) return rc;
    if (int32_t rc = tr_opt_num(sb, "rmargin", 2, &w->rmargin, 0, w->pagewidth - w->lmargin)) return rc;
    if (int32_t rc = tr_opt_num(sb, "tmargin", 2, &w->tmargin, 0, w->pageheight)) return rc;
    if (int32_t rc = tr_opt_num(sb, "bmargin", 2, &w->bmargin, 0, w->pageheight - w->tmargin)) return rc;
    // Every printer translator takes a scheme.
    if (kind == TR_OVTX2PS || tr_prn_record(kind)) {
        word[0] = 0;
        syn_opt_words(sb, "scheme", 5, word, sizeof word, 1);
        if (sb->last_found) {
            std::string l = word;
            for (char& c : l) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            static const struct {
                const char* name;
                int min;
            } words[4] = {{"monochrome", 4}, {"color", 5}, {"custom1", 7}, {"custom2", 7}};
            int k = -1;
            for (int i = 0; i < 4 && k < 0; ++i)
                if (tok_abbrev_match(l.c_str(), words[i].name, words[i].min)) k = i;
            if (k < 0) {
                out_level_scope lv(OUT_ERROR);
                out_textf("scheme \"%s\" invalid \n", word);
                return 198;
            }
            w->scheme = k;
        }
    }
    return syn_opts_leftover(sb);
}

int32_t tr_drv_ps(int32_t kind, const char* src, const char* target, bool replace, syn_block* sb)
{
    const int32_t optkind = tr_ps_has_schemes(kind) ? TR_OVTX2PS : kind;
    auto work = std::make_unique<trpsdf>(*tr_ps_record(kind));
    if (int32_t rc = tr_opt_ps(work.get(), optkind, sb)) return rc;
    if (tr_ps_has_schemes(kind)) tr_scheme_pens(work.get());
    io_bfile *in, *out;
    if (int32_t rc = tr_open_pair(src, target, replace, &in, &out)) return rc;
    out_stream* s = tr_private_stream(in, out);
    if (!s) return 9813;
    trpsdf& w = *work;
    ps_text_out o;
    o.set = &w;
    o.f = out;
    auto st = std::make_unique<pinfodf>();
    tr_begin_pages(s, st.get(), &w, ps_page_event, &o, 0);
    const int32_t rc = tr_run_paged(in, s, st.get(), kind == TR_OVTX2PS, &o.rc);
    return tr_finish(out, rc, target, "PostScript", o.err);
}

int32_t tr_drv_prn(int32_t kind, const char* src, const char* target, bool replace, syn_block* sb, bool report)
{
    auto work = std::make_unique<trpsdf>(*tr_prn_record(kind));
    tr_prn_page(work.get());
    if (int32_t rc = tr_opt_ps(work.get(), kind, sb)) return rc;
    trpsdf& w = *work;
    tr_scheme_pens(&w);
    if (tr_views_print()) return tr_prn_through_views(w, src, target, replace, kind != TR_OVTX2PRN, report);
    io_bfile *in, *out;
    if (int32_t rc = tr_open_pair(src, target, replace, &in, &out)) return rc;
    out_stream* s = tr_private_stream(in, out);
    if (!s) return 9813;
    pdf_text_out o;
    o.set = &w;
    o.f = out;
    auto st = std::make_unique<pinfodf>();
    // A printed page draws its logo itself, on every page.
    tr_begin_pages(s, st.get(), &w, pdf_page_event, &o, 0);
    const int32_t rc = tr_run_paged(in, s, st.get(), kind == TR_OVTX2PRN, &o.rc);
    pdf_text_close(&o);
    return tr_finish(out, rc, target, report ? ".prn" : nullptr, o.err);
}

int32_t tr_drv_text(int32_t kind, const char* src, const char* target, bool replace, syn_block* sb)
{
    trtextdf work = *tr_text_record(kind);
    if (int32_t rc = tr_opt_text(&work, sb)) return rc;
    io_bfile *in, *out;
    if (int32_t rc = tr_open_pair(src, target, replace, &in, &out)) return rc;
    out_stream* s = tr_private_stream(in, out);
    if (!s) return 9813;
    tr_text_out sink;
    sink.set = &work;
    sink.f = out;
    auto st = std::make_unique<pinfodf>();
    tr_hdr_copy(st.get(), tr_hdr_of(&work));
    tr_page_begin(s, st.get(), tr_text_line_sink, &sink, work.linesize, work.pagelines, work.lmargin, 0, work.logo);
    const int32_t rc = tr_run_paged(in, s, st.get(), true, &sink.rc);
    return tr_finish(out, rc, target, kind == TR_OVTX2LOG ? ".log" : ".txt", sink.err);
}

namespace {

struct tr_window_run {
    pinfodf* st;
};

int32_t tr_window_line(void* user, const uint8_t* record)
{
    if (break_flag) return 1;
    tr_page_line(static_cast<tr_window_run*>(user)->st, record, 1);
    return 0;
}

// The Results window's lines through the pager; 0, 1 at Break, or 601
// when there is no scroll-back.
int32_t tr_window_feed(pinfodf* st, const int32_t* sink_rc)
{
    tr_window_run run{st};
    const int32_t rc = view_results_lines(tr_window_line, &run);
    if (rc) {
        st->state = 5;
        tr_page_free(st);
        return rc < 0 ? 601 : rc;
    }
    tr_page_line(st, nullptr, TR_EV_END);
    tr_page_free(st);
    return *sink_rc;
}

io_bfile* tr_open_target(const char* target, bool replace, int32_t* rc)
{
    io_bfile* out = io_bf_open(target, replace ? (FO_WRITE | FO_REPLACE) : static_cast<uint32_t>(FO_WRITE), 65536, 1, rc);
    if (!out) return nullptr;
    out->erase_on_failure = 1;
    io_bf_set_noisy(out, 0);
    return out;
}

}  // namespace

int32_t tr_drv_window(int32_t kind, const char* target, bool replace, syn_block* sb)
{
    int32_t rc = 0;
    auto st = std::make_unique<pinfodf>();
    if (kind == TR_RESULTS2TXT) {
        trtextdf work = *tr_text_record(kind);
        if ((rc = tr_opt_text(&work, sb))) return rc;
        io_bfile* out = tr_open_target(target, replace, &rc);
        if (!out) return rc;
        tr_text_out sink;
        sink.set = &work;
        sink.f = out;
        tr_hdr_copy(st.get(), tr_hdr_of(&work));
        tr_page_begin(nullptr, st.get(), tr_text_line_sink, &sink, work.linesize, work.pagelines, work.lmargin, 0,
                      work.logo);
        rc = tr_window_feed(st.get(), &sink.rc);
        return tr_finish(out, rc, target, ".txt", sink.err);
    }
    const bool prn = kind == TR_RESULTS2PRN;
    auto work = std::make_unique<trpsdf>(prn ? *tr_prn_record(kind) : *tr_ps_record(kind));
    if (prn) tr_prn_page(work.get());
    if ((rc = tr_opt_ps(work.get(), prn ? kind : TR_OVTX2PS, sb))) return rc;
    trpsdf& w = *work;
    tr_scheme_pens(&w);
    if (kind == TR_RESULTS2PRN && tr_views_print()) return tr_results_through_views(w, target, replace, false);
    io_bfile* out = tr_open_target(target, replace, &rc);
    if (!out) return rc;
    if (kind == TR_RESULTS2PRN) {
        // Printed to a PDF file: nothing is reported.
        pdf_text_out o;
        o.set = &w;
        o.f = out;
        tr_begin_pages(nullptr, st.get(), &w, pdf_page_event, &o, 0);
        rc = tr_window_feed(st.get(), &o.rc);
        pdf_text_close(&o);
        return tr_finish(out, rc, target, nullptr, o.err);
    }
    ps_text_out o;
    o.set = &w;
    o.f = out;
    tr_begin_pages(nullptr, st.get(), &w, ps_page_event, &o, 0);
    rc = tr_window_feed(st.get(), &o.rc);
    return tr_finish(out, rc, target, "PostScript", o.err);
}
