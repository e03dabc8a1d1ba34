// The table of open workbooks and the sheet-level operations.
#include "fileio/xl/xl_book.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/io_full.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "unicode/utf8text.h"

namespace {

// The one table behind all handles: a handle is an index into slots, and a slot is free exactly
// when its book is null.
struct xls_table_state {
    xls_book_slot slots[XLS_BOOK_SLOTS];
};
xls_table_state xls_table;

// The cur_ pointers refer to objects of the book, so they must go when it does. Clearing a free
// slot does no harm.
void xls_slot_clear(xls_book_slot& s) {
    s.book.reset();
    s.kind = -1;
    s.path.clear();
    s.cur_sheet = nullptr;
    s.cur_format = nullptr;
    s.cur_font = nullptr;
}

}  // namespace

// The gate for handles: the range is tested before the table is indexed, and a free slot gives
// null just as a bad handle does.
xls_book_slot* xls_slot(int32_t h) {
    if (h < 0 || h >= XLS_BOOK_SLOTS || !xls_table.slots[h].book) return nullptr;
    return &xls_table.slots[h];
}

xlk_book* xls_book(int32_t h) {
    xls_book_slot* s = xls_slot(h);
    return s ? s->book.get() : nullptr;
}

xlk_sheet* xls_sheet_get(int32_t h, int32_t s) {
    xlk_book* b = xls_book(h);
    return b ? b->sheet(s) : nullptr;
}

// Takes the lowest free slot, so handles are reused: with 0, 1 and 2 open, releasing 1 makes the
// next create return 1, and a caller still holding the old 1 would reach the new book.
int32_t xls_book_create(int32_t xlsx) {
    for (int32_t h = 0; h < XLS_BOOK_SLOTS; ++h) {
        xls_book_slot& s = xls_table.slots[h];
        if (s.book) continue;
        xls_slot_clear(s);
        s.book = std::make_unique<xlk_book>(xlsx != 0);
        s.kind = xlsx ? 1 : 0;
        return h;
    }
    return -1;
}

int32_t xls_book_release(int32_t h) {
    if (h < 0 || h >= XLS_BOOK_SLOTS) return 1;
    xls_slot_clear(xls_table.slots[h]);
    return 0;
}

bool xls_book_valid(int32_t h) { return xls_slot(h) != nullptr; }

int32_t xls_book_load(int32_t h, const char* path) {
    xls_book_slot* s = xls_slot(h);
    if (!s || !path) return 1;
    // Dropped before the load, so that no pointer to the former contents outlasts it, even when
    // the load fails. path changes only on success and is cut to 1,023 bytes.
    s->cur_sheet = nullptr;
    s->cur_format = nullptr;
    s->cur_font = nullptr;
    if (!s->book->load(path)) return 1;
    s->path.assign(path, strnlen(path, 1023));
    return 0;
}

int32_t xls_book_save(int32_t h, const char* path, int32_t* biff5, xlk_save_notes* notes) {
    // Emptied first, so the notes are empty on every failure, a bad handle included.
    if (notes) *notes = {};
    xls_book_slot* s = xls_slot(h);
    if (!s || !path) return 1;
    const bool ok = s->book->save(path);
    if (notes && ok) *notes = s->book->save_notes();
    if (ok) return 0;
    // Only the first 100 bytes of the message are searched. biff5 is written only when the save
    // itself fails; on success, for a bad handle or for a null path the caller's value stays.
    const std::string head = s->book->error_message().substr(0, 100);
    if (biff5) *biff5 = head.find("BIFF5") != std::string::npos ? 1 : 0;
    return 1;
}

int32_t xls_book_kind(int32_t h) {
    xls_book_slot* s = xls_slot(h);
    return s ? s->kind : -1;
}

int32_t xls_book_set_locale(int32_t h, const char* name) {
    xlk_book* b = xls_book(h);
    if (!b || !name) return 0;
    return b->set_locale(name) ? 1 : 0;
}

int64_t xls_file_size(const char* path) {
    // The length is tested before the copy into name, so snprintf does not cut a path short.
    if (!path || !*path || std::strlen(path) > PATH_MAX_ORVEL) return -3602;
    char name[5300];
    std::snprintf(name, sizeof name, "%s", path);
    const int fd = file_open(name, FO_READ | FO_QUIET | FO_NOURL, nullptr);
    if (fd < 0) return -603;
    struct stat st;
    const int rc = fstat(fd, &st);
    file_close(fd);
    if (rc != 0) return -603;
    return (int64_t)st.st_size;
}

int32_t xls_xlsx_too_large(const char* path) {
    if (set_excelxlsxlargefile) return 0;
    // xls_file_size reports errors as negative numbers, so a file that cannot be opened (-603)
    // counts as not too large, and its fault is left for the load to report.
    return xls_file_size(path) > XLS_XLSX_SIZE_LIMIT ? 1 : 0;
}

// ---- Sheets -----------------------------------------------------------------------

xls_sheet_name_fault xls_sheet_name_check(int32_t h, const char* name, int32_t* taken) {
    const auto* p = reinterpret_cast<const unsigned char*>(name);
    const long n = (long)std::strlen(name);
    int32_t units = 0;
    for (long i = 0; i < n;) {
        int32_t cp;
        const long next = u8_next(p, n, i, &cp);
        if (cp < 0) return XLS_NAME_NOT_UTF8;
        // A character above U+FFFF takes a surrogate pair in UTF-16: 15 emoji and one letter make
        // 31 units and pass, 16 emoji make 32 and are too long.
        units += cp > 0xFFFF ? 2 : 1;
        i = next;
    }
    if (units > XLS_SHEET_NAME_MAX) return XLS_NAME_LONG;
    if (std::strpbrk(name, XLS_SHEET_NAME_FORBIDDEN)) return XLS_NAME_CHARS;
    const xlk_book* b = xls_book(h);
    // Without a book the name is judged by itself, so a caller can test one before a workbook
    // exists.
    if (!b) return XLS_NAME_OK;
    const icu::UnicodeString want = icu::UnicodeString::fromUTF8(name);
    for (int32_t i = 0; i < b->sheet_count(); ++i) {
        const icu::UnicodeString have = icu::UnicodeString::fromUTF8(b->sheet(i)->name());
        // Full case folding, not just ASCII: "Data" clashes with "data", and "Straße" with
        // "STRASSE".
        if (want.caseCompare(have, U_FOLD_CASE_DEFAULT) == 0) {
            if (taken) *taken = i;
            return XLS_NAME_TAKEN;
        }
    }
    return XLS_NAME_OK;
}

int32_t xls_sheet_add(int32_t h, const char* name) {
    xls_book_slot* s = xls_slot(h);
    // A name no workbook program opens is refused here too, so that no
    // caller can save one.
    if (!s || !name || xls_sheet_name_check(h, name) != XLS_NAME_OK) return 1;
    xlk_sheet* sh = s->book->add_sheet(name);
    if (!sh) return 1;
    s->cur_sheet = sh;
    return 0;
}

int32_t xls_sheet_count(int32_t h) {
    // xls_book gives null for a bad handle and a free slot alike, so the range is tested here to
    // tell -2 from -1.
    if (h < 0 || h >= XLS_BOOK_SLOTS) return -2;
    xlk_book* b = xls_book(h);
    return b ? b->sheet_count() : -1;
}

// An exact comparison of bytes, unlike the clash test in xls_sheet_name_check: "data" does not
// find a sheet "Data", though it could not be added beside it.
int32_t xls_sheet_index(int32_t h, const char* name) {
    xlk_book* b = xls_book(h);
    if (!b || !name) return -1;
    for (int32_t i = 0; i < b->sheet_count(); ++i)
        if (b->sheet(i)->name() == name) return i;
    return -1;
}

char* xls_copy_text(const std::string& text, char* buf) {
    const size_t len = text.size() < 32767 ? text.size() : 32767;
    std::memcpy(buf, text.data(), len);
    buf[len] = 0;
    return buf;
}

char* xls_sheet_name(int32_t h, int32_t s, char* buf) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return nullptr;
    return xls_copy_text(sh->name(), buf);
}

// Finds the sheet by its address, so the pointer must come from this same book; one from another
// book gives -1.
int32_t xls_sheet_index_of(int32_t h, const xlk_sheet* sheet) {
    xlk_book* b = xls_book(h);
    if (!b || !sheet) return -1;
    for (int32_t i = 0; i < b->sheet_count(); ++i)
        if (b->sheet(i) == sheet) return i;
    return -1;
}

int32_t xls_sheet_active(int32_t h) {
    xls_book_slot* s = xls_slot(h);
    if (!s) return -1;
    // A query that also changes state: the active sheet becomes cur_sheet.
    xlk_sheet* sh = s->book->sheet(s->book->active_sheet());
    if (!sh) return -1;
    s->cur_sheet = sh;
    return xls_sheet_index_of(h, sh);
}

int32_t xls_sheet_delete(int32_t h, int32_t s) {
    xls_book_slot* slot = xls_slot(h);
    if (!slot || !slot->book->del_sheet(s)) return 1;
    // cur_sheet may have pointed at the sheet just deleted, so it is taken anew from the book's
    // active sheet. The result is 1 when the book has none to give.
    slot->cur_sheet = slot->book->sheet(slot->book->active_sheet());
    return slot->cur_sheet ? 0 : 1;
}

int32_t xls_sheet_first_row(int32_t h, int32_t s) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh ? sh->first_row() : -1;
}
int32_t xls_sheet_last_row(int32_t h, int32_t s) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh ? sh->last_row() : -1;
}
int32_t xls_sheet_first_col(int32_t h, int32_t s) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh ? sh->first_col() : -1;
}
int32_t xls_sheet_last_col(int32_t h, int32_t s) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh ? sh->last_col() : -1;
}

int32_t xls_clear(int32_t h, int32_t s, int32_t row_first, int32_t row_last, int32_t col_first, int32_t col_last) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    // The result tells only that the sheet was found; nothing is reported about the range.
    sh->clear(row_first, row_last, col_first, col_last);
    return 0;
}

int32_t xls_remove_rows(int32_t h, int32_t s, int32_t first, int32_t last) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh && sh->remove_rows(first, last) ? 0 : 1;
}

int32_t xls_remove_cols(int32_t h, int32_t s, int32_t first, int32_t last) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh && sh->remove_cols(first, last) ? 0 : 1;
}

int32_t xls_gridlines_get(int32_t h, int32_t s) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return -1;
    // xls_slot cannot be null here, since xls_sheet_get has just found the sheet through the same
    // slot.
    xls_slot(h)->cur_sheet = sh;
    return sh->gridlines() ? 1 : 0;
}

int32_t xls_gridlines_set(int32_t h, int32_t s, int32_t on) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    xls_slot(h)->cur_sheet = sh;
    sh->set_gridlines(on != 0);
    return 0;
}

// ---- Merged cells, widths and heights ------------------------------------------------

int32_t xls_merge_get(int32_t h, int32_t s, int32_t row, int32_t col, std::string out[4][2]) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    xlk_merge m{0, 0, 0, 0};
    // Set to zeros again after a miss, so the four values are "0" whatever get_merge left in m.
    if (!sh->get_merge(row, col, &m)) m = {0, 0, 0, 0};
    static const char* const names[4] = {"first row", "last row", "first col", "last col"};
    const int32_t values[4] = {m.row_first, m.row_last, m.col_first, m.col_last};
    for (int i = 0; i < 4; ++i) {
        out[i][0] = names[i];
        out[i][1] = std::to_string(values[i]);
    }
    return 0;
}

int32_t xls_merge_set(int32_t h, int32_t s, int32_t row_first, int32_t row_last, int32_t col_first, int32_t col_last) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh && sh->set_merge(row_first, row_last, col_first, col_last) ? 0 : 1;
}

int32_t xls_merge_delete(int32_t h, int32_t s, int32_t row, int32_t col) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh && sh->del_merge(row, col) ? 0 : 1;
}

double xls_col_width(int32_t h, int32_t s, int32_t col) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh ? sh->col_width(col) : -1.0;
}

double xls_row_height(int32_t h, int32_t s, int32_t row) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh ? sh->row_height(row) : -1.0;
}

int32_t xls_col_set(int32_t h, int32_t s, int32_t fmt, int32_t col_first, int32_t col_last, int32_t hidden,
                    double width) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    xlk_format* f = xls_book(h)->format(fmt);
    if (!f) return 1;
    // Recorded before set_col runs, so cur_format changes even when the columns are then refused.
    xls_slot(h)->cur_format = f;
    return sh->set_col(col_first, col_last, width, f, hidden != 0) ? 0 : 1;
}

// The format must exist here as well, but cur_format is left as it was.
int32_t xls_row_set(int32_t h, int32_t s, int32_t fmt, int32_t row, int32_t hidden, double height) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    xlk_format* f = xls_book(h)->format(fmt);
    if (!f) return 1;
    return sh->set_row(row, height, f, hidden != 0) ? 0 : 1;
}

// ---- Pictures ------------------------------------------------------------------------

int32_t xls_picture_add(int32_t h, const char* path) {
    xlk_book* b = xls_book(h);
    if (!b || !path) return -1;
    return b->add_picture_file(path);
}

int32_t xls_picture_save(int32_t h, int32_t index, const char* path) {
    xlk_book* b = xls_book(h);
    if (!b || !path) return -1;
    const xlk_picture* p = b->picture(index);
    // Tested before the destination is looked up, so asking for a missing picture does not touch
    // the file at path.
    if (!p) return 255;
    // Written whole under a temporary name and renamed over the file (a
    // FIFO or a device in place, through the door's waits, which a Break
    // ends): a failed write leaves the user's file as it was.
    file_dest dest;
    if (file_dest_find(path, &dest) != 0 || dest.is_dir) return -1;
    file_stage stage;
    const int64_t n = (int64_t)p->bytes.size();
    // The order matters: commit is reached only after all n bytes are written, and a short count
    // is a failure like any other.
    if (stage.open(dest) != 0 || io_write_full64(stage.fd(), p->bytes.data(), n) != n ||
        stage.commit(file_user_mode(0)) != 0)
        return -1;
    // Success is the type itself, so 0 means a png was saved, and callers must test for -1 and 255
    // rather than for nonzero.
    return p->type;
}

int32_t xls_picture_place(int32_t h, int32_t s, int32_t row, int32_t col, int32_t picture, double scale) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    // picture and scale go to the sheet unchecked by this function, and 0 says only that the
    // handle and sheet were found.
    sh->set_picture(row, col, picture, scale);
    return 0;
}
