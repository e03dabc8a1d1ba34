// The spreadsheet built-ins of books: creating, loading, saving and
// releasing workbooks, their sheets, formats, custom number formats,
// colours, fonts, dates and pictures.
#include <cstdint>
#include <string>

#include "core/missing.h"
#include "core/output.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_style.h"
#include "trelm/builtins/xl/tlb_xl_builtins.h"
#include "trelm/builtins/xl/tlb_xl_frame.h"

namespace {

// A text of 1 to 1,024 bytes (sheet names, format texts, font names, files).
bool bk_len_ok(const std::string& s) { return !s.empty() && s.size() <= size_t(TLX_MAX_NAME); }

// Why a name cannot name a new sheet (xls_sheet_name_check).
std::string bk_sheet_name_fault_text(int32_t h, xls_sheet_name_fault fault, int32_t taken)
{
    // Only XLS_NAME_TAKEN uses h and taken, to quote the sheet that already holds the name; a
    // fault without a case of its own gives an empty text.
    switch (fault) {
    case XLS_NAME_NOT_UTF8: return "sheet name is not valid UTF-8, which a workbook requires";
    case XLS_NAME_LONG: return "sheet name longer than the 31 characters a workbook allows";
    case XLS_NAME_CHARS: return "sheet name holds one of : \\ / ? * [ ], which a workbook does not allow";
    case XLS_NAME_TAKEN: {
        char buf[32768];
        const char* have = xls_sheet_name(h, taken, buf);
        // have can be null, and appending a null pointer to a std::string is undefined, so an
        // empty text is used then. The message is a string of its own before buf goes out of
        // scope.
        return std::string("the book has a sheet ") + (have ? have : "") +
               "; a workbook does not tell sheet names apart by letter case";
    }
    default: return "";
    }
}

// Says which string cells a save wrote otherwise than the book holds them.
void bk_save_notes(const xlk_save_notes& n)
{
    // A note is printed only for a count above 0, so a save that changed nothing stays silent. A
    // count of 1 reads "1 cell", 2 reads "2 cells".
    if (n.nul_cut > 0)
        out_notef("(note: %lld cell%s cut at a NUL byte, which a workbook file cannot hold)",
                  static_cast<long long>(n.nul_cut), n.nul_cut == 1 ? "" : "s");
    if (n.recoded > 0)
        out_notef("(note: %lld cell%s not UTF-8, written as windows-1252 text)", static_cast<long long>(n.recoded),
                  n.recoded == 1 ? "" : "s");
}

// Handle 50 is a slot that never holds a book: in range, but free.
constexpr int32_t BK_LAST_SLOT = XLS_BOOK_SLOTS;

// Takes a slot for loading; the handle, or -status (2 none free, 3 not usable).
int32_t bk_take_slot(int32_t kind)
{
    // Any nonzero kind is passed on as 1.
    const int32_t h = xls_book_create(kind != 0 ? 1 : 0);
    if (h < 0) return -2;
    // A slot that was handed out but is not usable is released before the refusal; otherwise it
    // would stay taken with no handle left to free it.
    if (!xls_book_valid(h)) {
        xls_book_release(h);
        return -3;
    }
    return h;
}

// Loads path into a new slot; the handle, or -status (2 to 5).
int32_t bk_load(int32_t kind, const std::string& path)
{
    const int32_t h = bk_take_slot(kind);
    if (h < 0) return h;
    // The size test applies only to a nonzero kind and comes before xls_book_load, so a file found
    // too large never reaches the loader. From here on a failure must release the slot, as the
    // caller gets only the negated status.
    if (kind != 0 && xls_xlsx_too_large(path.c_str())) {
        xls_book_release(h);
        return -4;
    }
    if (xls_book_load(h, path.c_str())) {
        xls_book_release(h);
        return -5;
    }
    // Such numbers do not fail the load; they are counted in a note and the handle is returned as
    // usual.
    if (const int64_t n = xls_book(h)->load_beyond_range())
        out_notef("(note: %lld cell%s held numbers beyond the range of numbers, read as missing)",
                  static_cast<long long>(n), n == 1 ? "" : "s");
    return h;
}

tl_matrix* bk_sheet_list(int32_t h)
{
    // A negative count makes a 0 x 1 list, and the loop below does not run.
    const int32_t n = xls_sheet_count(h);
    tl_matrix* r = tlx_new_str(n > 0 ? n : 0, 1);
    if (!r) return nullptr;
    std::string buf(32768, '\0');
    for (int32_t i = 0; i < n; ++i) {
        const char* name = xls_sheet_name(h, i, buf.data());
        // A list that cannot be completed is freed and null returned, so callers get either all
        // names or none. On null they leave without returning a value.
        if (tlx_put_str(r, i, name ? name : "")) {
            tl_free_matrix(r);
            return nullptr;
        }
    }
    return r;
}

}  // namespace

// ---- Books ---------------------------------------------------------------------------

void tlb__xlbkcreate(int32_t m)
{
    // The plain forms turn a failure into an error: TLX_CHECK leaves the handler on a nonzero
    // code. In the check string each letter stands for one argument, r for a number and s for
    // text.
    if (tlx_enter("_xlbkcreate()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    const int32_t h = bk_take_slot(tlx_int(tlx_arg(m, 0)));
    TLX_CHECK(h < 0 ? TLX_KIT_FAILED : 0);
    tlx_return_real(m, h);
}

void tlb__xlbkcreateex(int32_t m)
{
    if (tlx_enter("_xlbkcreateex()")) return;
    // The status argument follows those that the string describes, and it is checked first: if it
    // is unusable, the report gets a null status, as there is nowhere to write one. Faults in the
    // other arguments then become status 1 with handle -1, not an error. The other ex forms keep
    // this order.
    tl_matrix* st = tlx_status_arg(m, "r");
    if (tlx_chk_real(st)) return tlx_report_real(m, nullptr, 0, -1);
    if (tlx_check_args(m, "r")) return tlx_report_real(m, st, 1, -1);
    const int32_t h = bk_take_slot(tlx_int(tlx_arg(m, 0)));
    // Both failures of bk_take_slot, -2 and -3, are status 2 here, while _xlbkloadex tells them
    // apart.
    if (h < 0) return tlx_report_real(m, st, 2, -1);
    tlx_report_real(m, st, 0, h);
}

void tlb__xlbkload(int32_t m)
{
    if (tlx_enter("_xlbkload()")) return;
    TLX_CHECK(tlx_check_args(m, "rs"));
    const int32_t h = bk_load(tlx_int(tlx_arg(m, 0)), tlx_text(tlx_arg(m, 1)));
    // Only a file that is too large has an error code of its own; -2, -3 and -5 share
    // TLX_KIT_FAILED.
    TLX_CHECK(h == -4 ? 3612 : h < 0 ? TLX_KIT_FAILED : 0);
    tlx_return_real(m, h);
}

void tlb__xlbkloadex(int32_t m)
{
    if (tlx_enter("_xlbkloadex()")) return;
    tl_matrix* st = tlx_status_arg(m, "rs");
    if (tlx_chk_real(st)) return tlx_report_real(m, nullptr, 0, -1);
    if (tlx_check_args(m, "rs")) return tlx_report_real(m, st, 1, -1);
    const int32_t h = bk_load(tlx_int(tlx_arg(m, 0)), tlx_text(tlx_arg(m, 1)));
    // bk_load returns the negated status, so -5 for a failed load is written as status 5.
    if (h < 0) return tlx_report_real(m, st, -h, -1);
    tlx_report_real(m, st, 0, h);
}

void tlb__xlbksave(int32_t m)
{
    if (tlx_enter("_xlbksave()")) return;
    TLX_CHECK(tlx_check_args(m, "rs"));
    int32_t biff5 = 0;
    xlk_save_notes notes;
    // A failed save leaves here, so the notes are printed only for a file that was written. The
    // biff5 flag is needed by the call but read only in the ex form.
    TLX_CHECK(xls_book_save(tlx_int(tlx_arg(m, 0)), tlx_text(tlx_arg(m, 1)).c_str(), &biff5, &notes) ? TLX_KIT_FAILED
                                                                                                       : 0);
    bk_save_notes(notes);
    tlx_return_void(m);
}

void tlb__xlbksaveex(int32_t m)
{
    if (tlx_enter("_xlbksaveex()")) return;
    tl_matrix* st = tlx_status_arg(m, "rs");
    if (tlx_chk_real(st)) return tlx_report_void(m, nullptr, 0);
    if (tlx_check_args(m, "rs")) return tlx_report_void(m, st, 1);
    int32_t biff5 = 0;
    xlk_save_notes notes;
    // The flag that the failed save leaves in biff5 chooses between status 2 and status 3.
    if (xls_book_save(tlx_int(tlx_arg(m, 0)), tlx_text(tlx_arg(m, 1)).c_str(), &biff5, &notes))
        return tlx_report_void(m, st, biff5 ? 2 : 3);
    bk_save_notes(notes);
    tlx_report_void(m, st, 0);
}

void tlb__xlbkrelease(int32_t m)
{
    if (tlx_enter("_xlbkrelease()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    const int32_t h = tlx_int(tlx_arg(m, 0));
    // Releasing handle 50 succeeds and does nothing, since that slot never holds a book. For the
    // others the range is tested before xls_book_release is called: -1 and 51 fail without
    // reaching the layer, 0 to 49 are passed to it.
    if (h != BK_LAST_SLOT) TLX_CHECK(h < 0 || h > BK_LAST_SLOT || xls_book_release(h) ? TLX_KIT_FAILED : 0);
    tlx_return_void(m);
}

void tlb__xlbkreleaseex(int32_t m)
{
    if (tlx_enter("_xlbkreleaseex()")) return;
    tl_matrix* st = tlx_status_arg(m, "r");
    if (tlx_chk_real(st)) return tlx_report_void(m, nullptr, 0);
    if (tlx_check_args(m, "r")) return tlx_report_void(m, st, 1);
    const int32_t h = tlx_int(tlx_arg(m, 0));
    // A handle out of range counts as a bad argument, status 1; one in range that the layer will
    // not release is status 6. Handle 50 gives 0, as in the plain form.
    if (h < 0 || h > BK_LAST_SLOT) return tlx_report_void(m, st, 1);
    if (h != BK_LAST_SLOT && xls_book_release(h)) return tlx_report_void(m, st, 6);
    tlx_report_void(m, st, 0);
}

void tlb__xlbksetlocale(int32_t m)
{
    if (tlx_enter("_xlbksetlocale()")) return;
    TLX_CHECK(tlx_check_args(m, "rs"));
    // Any result but 1 is returned as 0, so the user sees no other code from the layer.
    tlx_return_real(m, xls_book_set_locale(tlx_int(tlx_arg(m, 0)), tlx_text(tlx_arg(m, 1)).c_str()) == 1 ? 1 : 0);
}

void tlb__xlbktypequery(int32_t m)
{
    if (tlx_enter("_xlbktypequery()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    // The layer's answer is returned unchanged, unlike the 0 or 1 of the handlers on either side.
    tlx_return_real(m, xls_book_kind(tlx_int(tlx_arg(m, 0))));
}

void tlb__xlbkis1904(int32_t m)
{
    if (tlx_enter("_xlbkis1904()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    tlx_return_real(m, xls_book_is1904(tlx_int(tlx_arg(m, 0))) == 1 ? 1 : 0);
}

// ---- Sheets --------------------------------------------------------------------------

void tlb__xlbkaddsheet(int32_t m)
{
    if (tlx_enter("_xlbkaddsheet()")) return;
    TLX_CHECK(tlx_check_args(m, "rs"));
    const int32_t h = tlx_int(tlx_arg(m, 0));
    const std::string name = tlx_text(tlx_arg(m, 1));
    // This bounds the bytes only, 1 to 1,024; the limit of 31 characters is left to
    // xls_sheet_name_check below.
    TLX_CHECK(bk_len_ok(name) ? 0 : 3602);
    // A name the book would take but no workbook program opens is refused
    // here, with the reason.
    int32_t taken = -1;
    if (const xls_sheet_name_fault fault = xls_sheet_name_check(h, name.c_str(), &taken)) {
        tl_fail_msg(TLX_KIT_FAILED, bk_sheet_name_fault_text(h, fault, taken).c_str());
        return;
    }
    TLX_CHECK(xls_sheet_add(h, name.c_str()) ? TLX_KIT_FAILED : 0);
    // xls_sheet_add tells only success or failure, so the position of the new sheet is looked up
    // by its name.
    tlx_return_real(m, xls_sheet_index(h, name.c_str()));
}

void tlb__xlbkaddsheetex(int32_t m)
{
    if (tlx_enter("_xlbkaddsheetex()")) return;
    tl_matrix* st = tlx_status_arg(m, "rs");
    if (tlx_chk_real(st)) return tlx_report_real(m, nullptr, 0, -1);
    if (tlx_check_args(m, "rs")) return tlx_report_real(m, st, 1, -1);
    const int32_t h = tlx_int(tlx_arg(m, 0));
    const std::string name = tlx_text(tlx_arg(m, 1));
    // A name of the wrong length is status 1, like an argument fault; a refusal by xls_sheet_add
    // is status 7. Both return position -1.
    if (!bk_len_ok(name)) return tlx_report_real(m, st, 1, -1);
    if (xls_sheet_add(h, name.c_str())) return tlx_report_real(m, st, 7, -1);
    tlx_report_real(m, st, 0, xls_sheet_index(h, name.c_str()));
}

void tlb__xlbksheetcount(int32_t m)
{
    if (tlx_enter("_xlbksheetcount()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    const int32_t h = tlx_int(tlx_arg(m, 0));
    // Handle 50 is answered with -1 here without asking the layer.
    tlx_return_real(m, h == BK_LAST_SLOT ? -1 : xls_sheet_count(h));
}

void tlb__xlbksheetcountex(int32_t m)
{
    if (tlx_enter("_xlbksheetcountex()")) return;
    tl_matrix* st = tlx_status_arg(m, "r");
    if (tlx_chk_real(st)) return tlx_report_real(m, nullptr, 0, 0);
    if (tlx_check_args(m, "r")) return tlx_report_real(m, st, 1, 0);
    const int32_t n = xls_sheet_count(tlx_int(tlx_arg(m, 0)));
    // A negative count never reaches the user in this form: it becomes status 5 with a count of 0.
    if (n < 0) return tlx_report_real(m, st, 5, 0);
    tlx_report_real(m, st, 0, n);
}

// A handle that names no book gives a 0 x 1 list, as the reporting form does.
void tlb__xlbksheetlist(int32_t m)
{
    if (tlx_enter("_xlbksheetlist()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    if (tl_matrix* r = bk_sheet_list(tlx_int(tlx_arg(m, 0)))) tlx_return(m, r);
}

void tlb__xlbksheetlistex(int32_t m)
{
    if (tlx_enter("_xlbksheetlistex()")) return;
    tl_matrix* st = tlx_status_arg(m, "r");
    // The result is a string matrix even on a fault, so code that uses the list needs no separate
    // case for its type.
    if (tlx_chk_real(st)) return tlx_report(m, nullptr, 0, tlx_new_str(0, 1));
    if (tlx_check_args(m, "r")) return tlx_report(m, st, 1, tlx_new_str(0, 1));
    const int32_t h = tlx_int(tlx_arg(m, 0));
    // The handle has to be tested here, because bk_sheet_list gives the same 0 x 1 list for a
    // handle without a book and could not lead to status 5.
    if (!xls_book_valid(h)) return tlx_report(m, st, 5, tlx_new_str(0, 1));
    tl_matrix* r = bk_sheet_list(h);
    if (!r) return;
    tlx_report(m, st, 0, r);
}

void tlb__xlbkgetactivesheet(int32_t m)
{
    if (tlx_enter("_xlbkgetactivesheet()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    tlx_return_real(m, xls_sheet_active(tlx_int(tlx_arg(m, 0))));
}

void tlb__xlbkdeletesheet(int32_t m)
{
    if (tlx_enter("_xlbkdeletesheet()")) return;
    TLX_CHECK(tlx_check_args(m, "rrr"));
    // The position is narrowed to 16 unsigned bits, so -1 reaches the layer as 65535, not as a
    // negative number.
    const int32_t pos = static_cast<uint16_t>(tlx_int(tlx_arg(m, 1)));
    const int32_t rc = xls_sheet_delete(tlx_int(tlx_arg(m, 0)), pos);
    tlx_report_void(m, tlx_arg(m, 2), rc ? 7 : 0);
}

// ---- Formats, number formats and colours ----------------------------------------------

void tlb__xlbkfmtcount(int32_t m)
{
    if (tlx_enter("_xlbkfmtcount()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    tlx_return_real(m, xls_format_count(tlx_int(tlx_arg(m, 0))));
}

void tlb__xlbkaddformat(int32_t m)
{
    if (tlx_enter("_xlbkaddformat()")) return;
    TLX_CHECK(tlx_check_args(m, "rr"));
    tlx_return_real(m, xls_format_add(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1))));
}

void tlb__xlbkactivefmt(int32_t m)
{
    if (tlx_enter("_xlbkactivefmt()")) return;
    TLX_CHECK(tlx_check_args(m, "rrr"));
    // Status 10 is the refusal code of the format and font handlers, as 7 is that of the sheet
    // handlers.
    const int32_t rc = xls_format_select(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)));
    tlx_report_void(m, tlx_arg(m, 2), rc ? 10 : 0);
}

void tlb__xlbkaddcustomnumformat(int32_t m)
{
    if (tlx_enter("_xlbkaddcustomnumformat()")) return;
    TLX_CHECK(tlx_check_args(m, "rsr"));
    const std::string text = tlx_text(tlx_arg(m, 1));
    // An empty text or one over 1,024 bytes is refused before the layer is called, with status 10
    // and position -1.
    if (!bk_len_ok(text)) return tlx_report_real(m, tlx_arg(m, 2), 10, -1);
    tlx_report_real(m, tlx_arg(m, 2), 0, xls_numfmt_add(tlx_int(tlx_arg(m, 0)), text.c_str()));
}

void tlb__xlcustomnumformat(int32_t m)
{
    if (tlx_enter("_xlcustomnumformat()")) return;
    TLX_CHECK(tlx_check_args(m, "rr"));
    // The layer is given this buffer for the text, so it must live until tlx_return_str has run.
    std::string buf(32768, '\0');
    const char* text = xls_numfmt_text(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), buf.data());
    // Null means that there is no text to return, and it must be caught before tlx_return_str.
    TLX_CHECK(text ? 0 : TLX_KIT_FAILED);
    tlx_return_str(m, text);
}

void tlb__xlbkcolorpack(int32_t m)
{
    if (tlx_enter("_xlbkcolorpack()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrr"));
    const int32_t h = tlx_int(tlx_arg(m, 0));
    // The handle is tested beforehand because the colour that xls_color_pack returns is passed on
    // with status 0 and no further check.
    if (!xls_book_valid(h)) return tlx_report_real(m, tlx_arg(m, 4), 10, -1);
    const int32_t c = xls_color_pack(h, tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)), tlx_int(tlx_arg(m, 3)));
    tlx_report_real(m, tlx_arg(m, 4), 0, c);
}

// ---- Fonts ---------------------------------------------------------------------------

void tlb__xlbkfontcount(int32_t m)
{
    if (tlx_enter("_xlbkfontcount()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    tlx_return_real(m, xls_font_count(tlx_int(tlx_arg(m, 0))));
}

void tlb__xlbkaddfont(int32_t m)
{
    if (tlx_enter("_xlbkaddfont()")) return;
    TLX_CHECK(tlx_check_args(m, "rr"));
    tlx_return_real(m, xls_font_add(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1))));
}

void tlb__xlbkgetfont(int32_t m)
{
    if (tlx_enter("_xlbkgetfont()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    tlx_return_real(m, xls_font_current(tlx_int(tlx_arg(m, 0))));
}

void tlb__xlbksetdefaultfont(int32_t m)
{
    if (tlx_enter("_xlbksetdefaultfont()")) return;
    TLX_CHECK(tlx_check_args(m, "rsrr"));
    const std::string name = tlx_text(tlx_arg(m, 1));
    if (!bk_len_ok(name)) return tlx_report_void(m, tlx_arg(m, 3), 10);
    // The size is narrowed to 16 unsigned bits as well: 12.0 arrives as 12, while -1 would arrive
    // as 65535.
    const int32_t size = static_cast<uint16_t>(tlx_int(tlx_arg(m, 2)));
    const int32_t rc = xls_default_font_set(tlx_int(tlx_arg(m, 0)), name.c_str(), size);
    tlx_report_void(m, tlx_arg(m, 3), rc ? 10 : 0);
}

void tlb__xlbkgetdefaultfont(int32_t m)
{
    if (tlx_enter("_xlbkgetdefaultfont()")) return;
    TLX_CHECK(tlx_check_args(m, "rr"));
    std::string buf(32768, '\0');
    int32_t size = 0;
    const char* name = xls_default_font_get(tlx_int(tlx_arg(m, 0)), buf.data(), &size);
    // The size goes back through the second argument and the name as the return value. Without a
    // name they are 0 and an empty text, and no error is raised.
    tlx_set_real(tlx_arg(m, 1), name ? size : 0);
    tlx_return_str(m, name ? name : "");
}

// ---- Dates and pictures ----------------------------------------------------------------

void tlb__xlbkdatepack(int32_t m)
{
    if (tlx_enter("_xlbkdatepack()")) return;
    TLX_CHECK(tlx_check_args(m, "rR"));
    const tl_matrix* v = tlx_arg(m, 1);
    const bool vector = v->u1 == 1 || v->u2 == 1;
    // The shape is tested before the length: 3 x 3 gives 3201, while 1 x 5 and 1 x 1 are vectors
    // of the wrong length and give 3200. The product is taken in 64 bits so that large dimensions
    // cannot overflow. After this the loop may read elements 0 to 6.
    TLX_CHECK(!vector ? 3201 : int64_t(v->u1) * v->u2 != 7 ? 3200 : 0);
    int32_t p[7];
    // Fractions are dropped part by part, so 30.9 is packed as 30.
    for (int k = 0; k < 7; ++k) p[k] = tlx_trunc(tlx_real_at(v, k));
    tlx_return_real(m, xls_date_pack(tlx_int(tlx_arg(m, 0)), p[0], p[1], p[2], p[3], p[4], p[5], p[6]));
}

// A number the layer cannot take apart gives seven missing values.
void tlb__xlbkdateunpack(int32_t m)
{
    if (tlx_enter("_xlbkdateunpack()")) return;
    TLX_CHECK(tlx_check_args(m, "rr"));
    int32_t p[7];
    const bool ok = xls_date_unpack(tlx_int(tlx_arg(m, 0)), tlx_real(tlx_arg(m, 1)), &p[0], &p[1], &p[2], &p[3],
                                    &p[4], &p[5], &p[6]);
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, 7);
    if (!r) return;
    // p has no initial values, so it is read only when the layer reports success. The result is 1
    // x 7 either way.
    for (int k = 0; k < 7; ++k) static_cast<double*>(r->data)[k] = ok ? p[k] : MV_SYS;
    tlx_return(m, r);
}

void tlb__xlbkaddpicture(int32_t m)
{
    if (tlx_enter("_xlbkaddpicture()")) return;
    TLX_CHECK(tlx_check_args(m, "rsr"));
    const std::string path = tlx_text(tlx_arg(m, 1));
    if (!bk_len_ok(path)) return tlx_report_real(m, tlx_arg(m, 2), 10, -1);
    const int32_t idx = xls_picture_add(tlx_int(tlx_arg(m, 0)), path.c_str());
    // A negative position means that the picture was not added: status 9, against 10 for a path of
    // unusable length.
    if (idx < 0) return tlx_report_real(m, tlx_arg(m, 2), 9, -1);
    tlx_report_real(m, tlx_arg(m, 2), 0, idx);
}

void tlb__xlbkgetpicture(int32_t m)
{
    if (tlx_enter("_xlbkgetpicture()")) return;
    TLX_CHECK(tlx_check_args(m, "rrsr"));
    const std::string path = tlx_text(tlx_arg(m, 2));
    if (!bk_len_ok(path)) return tlx_report_real(m, tlx_arg(m, 3), 10, -1);
    // The type that the layer returns goes out unchanged beside status 0; only the length of the
    // path can give status 10 here.
    const int32_t type = xls_picture_save(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), path.c_str());
    tlx_report_real(m, tlx_arg(m, 3), 0, type);
}
