/*
 * Keeps the variable list as records in vars, with visibleRows mapping each shown row to a record
 * index. Filling or resizing the list runs the sort passes, which reorder the records themselves,
 * and every sort ends in a filter run that rebuilds visibleRows. A record index is therefore good
 * only until the next sort or move, and a row number only until the next filter. The list relies
 * on rowCount staying within the size of vars, whose storage is kept when the list shrinks.
 * Callers reach the operations through the pointers that mw_varstore_new sets.
 */
#include "gui/main/varstore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"

namespace {

using rec_t = VarProperties_I;

// A dataset holds at most this many variables, so no list has more records.
constexpr int32_t VARSTORE_RECORDS_MAX = 32767;

// Records are written up to the size of the list (setters may fill a
// record ahead of setRowCount); the list grows to take them, up to as many
// as a dataset can hold.
rec_t* rec_for_write(varstore* s, int32_t rec)
{
    // The limit is checked before growing, so a stray large index cannot make the list allocate
    // for it.
    if (rec < 0 || rec >= VARSTORE_RECORDS_MAX) return nullptr;
    auto& v = s->d.vars;
    if (static_cast<size_t>(rec) >= v.size()) {
        try {
            // Growing may move the storage, which ends the validity of record pointers and texts
            // handed out earlier. If it fails, the list is unchanged and the caller skips its
            // write.
            v.resize(static_cast<size_t>(rec) + 1, rec_t{});
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return &v[static_cast<size_t>(rec)];
}

const rec_t* rec_read(const varstore* s, int32_t rec)
{
    return rec >= 0 && static_cast<size_t>(rec) < s->d.vars.size() ? &s->d.vars[static_cast<size_t>(rec)] : nullptr;
}

void bounded_copy(char* dst, size_t size, const char* src, size_t max)
{
    if (!src) src = "";
    // The copy stops at the smaller of max and size - 1, which leaves room for the terminator.
    // With size 129 and max 128, a 200-byte text gives 128 bytes and a zero.
    size_t n = strnlen(src, max < size - 1 ? max : size - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

// Changes only A to Z. The bytes of other UTF-8 letters stay as they are, so those letters match
// only in their own case even when case is ignored.
void lower_ascii(char* s)
{
    for (; *s; ++s)
        if (*s >= 'A' && *s <= 'Z') *s = static_cast<char>(*s - 'A' + 'a');
}

// ---- filter ----------------------------------------------------------------------

bool field_test(int type, const char* field, const char* word, size_t wlen, bool fold, char* scratch)
{
    const char* f = field;
    if (fold) {
        bounded_copy(scratch, VARSTORE_LABEL_SIZE, field, VARSTORE_LABEL_SIZE - 1);
        lower_ascii(scratch);
        f = scratch;
    }
    const size_t flen = strlen(f);
    switch (type) {
    case 1: return flen >= wlen && memcmp(f, word, wlen) == 0;
    // The length test comes first and keeps the start of the comparison inside the field. For the
    // word "age" and the field "mileage", the comparison starts at 7 - 3 = 4 and matches.
    case 2: return flen >= wlen && memcmp(f + flen - wlen, word, wlen) == 0;
    default: return flen == wlen && memcmp(f, word, wlen) == 0;
    }
}

// The row text of the contains and whole-word searches: the name and the
// searched fields, each followed by a blank.
size_t row_text(const varstore* s, const rec_t& r, char* out)
{
    size_t n = 0;
    auto add = [&](const char* f) {
        const size_t l = strlen(f);
        memcpy(out + n, f, l);
        n += l;
        out[n++] = ' ';
    };
    add(r.name);
    if (s->d.searchInLabel) add(r.label);
    if (s->d.searchInType) add(r.type);
    if (s->d.searchInFormat) add(r.format);
    if (s->d.searchInValueLabel) add(r.valueLabel);
    out[n] = 0;
    if (!s->d.matchCase) lower_ascii(out);
    return n;
}

bool word_in_row(int type, const char* text, size_t tlen, const char* w, size_t wlen)
{
    // Contains search: the word may start at any byte of the row text.
    if (type == 0) {
        if (wlen > tlen) return false;
        for (size_t i = 0; i + wlen <= tlen; ++i)
            if (memcmp(text + i, w, wlen) == 0) return true;
        return false;
    }
    // Whole-word search: words end at blanks only, so "price" does not match "price," with its
    // comma.
    size_t i = 0;
    while (i < tlen) {
        while (i < tlen && text[i] == ' ') ++i;
        size_t j = i;
        while (j < tlen && text[j] != ' ') ++j;
        if (j > i && j - i == wlen && memcmp(text + i, w, wlen) == 0) return true;
        i = j;
    }
    return false;
}

// Splits the filter at blanks and tests the words one at a time. With matchAll every word has to
// match, though different words may match in different fields; without it one match is enough.
bool record_passes(const varstore* s, const rec_t& r, const char* filter, char* rowbuf, char* scratch)
{
    const int type = s->d.searchType;
    const bool all = s->d.matchAll != 0;
    const bool fold = s->d.matchCase == 0;
    size_t tlen = 0;
    // The row text is built once per record and then serves all words of the filter.
    if (type == 0 || type == 4) tlen = row_text(s, r, rowbuf);
    auto word_matches = [&](const char* w, size_t wl) {
        if (type == 0 || type == 4) return word_in_row(type, rowbuf, tlen, w, wl);
        if (field_test(type, r.name, w, wl, fold, scratch)) return true;
        if (s->d.searchInLabel && field_test(type, r.label, w, wl, fold, scratch)) return true;
        if (s->d.searchInType && field_test(type, r.type, w, wl, fold, scratch)) return true;
        if (s->d.searchInFormat && field_test(type, r.format, w, wl, fold, scratch)) return true;
        if (s->d.searchInValueLabel && field_test(type, r.valueLabel, w, wl, fold, scratch)) return true;
        return false;
    };
    // An equals search with matchAll takes the filter as one text, blanks included, so "Repair
    // record" can equal a label of two words. Without matchAll each word is compared with the
    // whole field by itself.
    if (type == 3 && all) return word_matches(filter, strlen(filter));
    bool any_word = false;
    const char* p = filter;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* e = p;
        while (*e && *e != ' ') ++e;
        const bool m = word_matches(p, static_cast<size_t>(e - p));
        if (all && !m) return false;
        if (!all && m) return true;
        any_word = true;
        p = e;
    }
    // With matchAll, getting here means that no word failed. Without it, no word matched, and the
    // record passes only if the filter held no words.
    return all || !any_word ? true : false;
}

// Rebuilds the visible rows from the first rowCount records, in record order. Changing the search
// type, the case or match-all flags or the search columns does not run it, so those settings show
// at the next filter, sort or fill.
void refilter(varstore* s)
{
    auto& d = s->d;
    // The vector only grows; visibleCount, not its size, tells how many entries are valid.
    if (d.visibleRows.size() < static_cast<size_t>(d.rowCount)) d.visibleRows.resize(static_cast<size_t>(d.rowCount));
    d.visibleCount = 0;
    // An unknown search type shows no rows, even with an empty filter.
    if (d.searchType < 0 || d.searchType > 4) return;
    char filter[VARSTORE_FILTER_SIZE];
    // A copy is lowered so that the stored filter keeps its case for a later search that respects
    // it.
    memcpy(filter, d.filterText, sizeof filter);
    if (!d.matchCase) lower_ascii(filter);
    // A filter of blanks alone counts as empty and lets every record through.
    bool empty = true;
    for (const char* p = filter; *p; ++p)
        if (*p != ' ') empty = false;
    // The row text of the widest record: the name, four fields and five blanks.
    char rowbuf[VARSTORE_NAME_SIZE * 2 + VARSTORE_LABEL_SIZE + VARSTORE_TYPE_SIZE + VARSTORE_FORMAT_SIZE + 8];
    char scratch[VARSTORE_LABEL_SIZE];
    for (int32_t k = 0; k < d.rowCount; ++k)
        if (empty || record_passes(s, d.vars[static_cast<size_t>(k)], filter, rowbuf, scratch))
            d.visibleRows[static_cast<size_t>(d.visibleCount++)] = k;
}

// ---- sort ------------------------------------------------------------------------

int type_width(const char* t)
{
    if (strcmp(t, "strL") == 0) return 1 << 30;
    return atoi(t + 3);
}

int compare_column(int col, const rec_t& a, const rec_t& b)
{
    switch (col) {
    case VARSTORE_COL_CHECKED: return int(a.checked) - int(b.checked);
    case VARSTORE_COL_VARNUM: return a.varnum < b.varnum ? -1 : a.varnum > b.varnum;
    case VARSTORE_COL_NAME: return strcmp(a.name, b.name);
    case VARSTORE_COL_LABEL: return strcmp(a.label, b.label);
    case VARSTORE_COL_TYPE: return varstore_compare_types(a.type, b.type);
    case VARSTORE_COL_FORMAT: return strcmp(a.format, b.format);
    case VARSTORE_COL_VALUELABEL: return strcmp(a.valueLabel, b.valueLabel);
    // An unknown column makes all records equal, so its pass leaves the order alone.
    default: return 0;
    }
}

// Runs the passes from first to last, each keeping the earlier order among equal records. The last
// pass is therefore the main key: passes by name and then by type give a list sorted by type, with
// names in order within each type.
void sort_records(varstore* s)
{
    auto& d = s->d;
    const auto first = d.vars.begin(), last = d.vars.begin() + d.rowCount;
    for (int32_t p = 0; p < d.sortCount && p < VARSTORE_SORT_MAX; ++p) {
        const VarSortCol_I c = d.sortCols[p];
        const bool asc = c.ascending != 0;
        // A descending pass reverses the tie-break as well, so the positions are numbered
        // backwards to cancel that. With three records they get 2, 1, 0, and among equals the one
        // with 2, which stood first, stays first.
        for (int32_t k = 0; k < d.rowCount; ++k) d.vars[static_cast<size_t>(k)].sortPos = asc ? k : d.rowCount - 1 - k;
        // The tie-break by sortPos keeps the order from before the pass.
        std::sort(first, last, [&](const rec_t& a, const rec_t& b) {
            int r = compare_column(c.column, a, b);
            if (r == 0) r = a.sortPos < b.sortPos ? -1 : a.sortPos > b.sortPos;
            return asc ? r < 0 : r > 0;
        });
    }
    refilter(s);
}

// ---- the operations --------------------------------------------------------------

void op_destroy(varstore** self)
{
    if (!self || !*self) return;
    delete *self;
    *self = nullptr;
}

// Reads the dataset into the records, checks every one, and finishes through setRowCount, so
// remaining sort passes and the current filter apply to the new contents.
void op_fill(varstore* s)
{
    // Looks for a variable named "(e)", which is left out of the list. Without one, e keeps this
    // starting value and the test against ds_K below decides the number of rows.
    uint32_t e = ds_maxvar + 2;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") == 0) {
            e = v;
            break;
        }
    const uint32_t rows = e <= ds_K ? ds_K - 1 : ds_K;
    try {
        // Both vectors get their size before any record is written, so the loop and the filter run
        // after it need no further storage.
        if (s->d.vars.size() < rows) s->d.vars.resize(rows);
        if (s->d.visibleRows.size() < rows) s->d.visibleRows.resize(rows);
    } catch (const std::bad_alloc&) {
        s->d.rowCount = s->d.visibleCount = 0;
        return;
    }
    uint32_t i = 0;
    for (uint32_t v = 1; v <= ds_K && i < rows; ++v) {
        // Skipping closes the gap in the records but not in the numbers: with "(e)" as variable 2
        // of 3, records 0 and 1 get varnum 1 and 3.
        if (v == e) continue;
        rec_t& r = s->d.vars[i++];
        bounded_copy(r.name, sizeof r.name, ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, 128);
        ds_get_varlabel_n(v, r.label, sizeof r.label);
        bounded_copy(r.type, sizeof r.type, dm_stype_name(ds_typ[v - 1]), 31);
        bounded_copy(r.format, sizeof r.format, ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, 56);
        bounded_copy(r.valueLabel, sizeof r.valueLabel, ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, 128);
        r.varnum = static_cast<int32_t>(v);
        r.checked = 1;
        r.sortPos = 0;
        r.moveMark = 0;
    }
    // A dataset loaded or cleared since the interface last looked starts unsorted.
    if (ds_editor_reload) s->d.sortCount = 0;
    s->setRowCount(s, static_cast<int32_t>(i));
}

void op_setName(varstore* s, const char* t, int32_t rec)
{
    // Like the other record setters, this neither sorts nor filters again; a changed text takes
    // its place at the next run of those steps.
    if (rec_t* r = rec_for_write(s, rec)) bounded_copy(r->name, sizeof r->name, t, 128);
}
// The text returned lies inside the record, so it has to be used or copied before the list is
// grown, sorted, refilled or cleared.
const char* op_getName(varstore* s, int32_t rec) { const rec_t* r = rec_read(s, rec); return r ? r->name : ""; }
void op_setVarnum(varstore* s, int32_t v, int32_t rec)
{
    if (rec_t* r = rec_for_write(s, rec)) r->varnum = v;
}
int32_t op_getVarnum(varstore* s, int32_t rec) { const rec_t* r = rec_read(s, rec); return r ? r->varnum : 0; }
void op_setLabel(varstore* s, const char* t, int32_t rec)
{
    if (rec_t* r = rec_for_write(s, rec)) bounded_copy(r->label, sizeof r->label, t, 320);
}
const char* op_getLabel(varstore* s, int32_t rec) { const rec_t* r = rec_read(s, rec); return r ? r->label : ""; }
void op_setType(varstore* s, const char* t, int32_t rec)
{
    if (rec_t* r = rec_for_write(s, rec)) bounded_copy(r->type, sizeof r->type, t, 31);
}
const char* op_getType(varstore* s, int32_t rec) { const rec_t* r = rec_read(s, rec); return r ? r->type : ""; }
void op_setFormat(varstore* s, const char* t, int32_t rec)
{
    if (rec_t* r = rec_for_write(s, rec)) bounded_copy(r->format, sizeof r->format, t, 56);
}
const char* op_getFormat(varstore* s, int32_t rec) { const rec_t* r = rec_read(s, rec); return r ? r->format : ""; }
void op_setValueLabel(varstore* s, const char* t, int32_t rec)
{
    if (rec_t* r = rec_for_write(s, rec)) bounded_copy(r->valueLabel, sizeof r->valueLabel, t, 128);
}
const char* op_getValueLabel(varstore* s, int32_t rec)
{
    const rec_t* r = rec_read(s, rec);
    return r ? r->valueLabel : "";
}
void op_setChecked(varstore* s, int32_t v, int32_t rec)
{
    // Only the low byte is kept: 1 is stored as 1, but 256 would be stored as 0.
    if (rec_t* r = rec_for_write(s, rec)) r->checked = static_cast<uint8_t>(v & 0xFF);
}
int32_t op_getChecked(varstore* s, int32_t rec) { const rec_t* r = rec_read(s, rec); return r ? r->checked : 0; }
void op_setFilter(varstore* s, const char* t)
{
    bounded_copy(s->d.filterText, sizeof s->d.filterText, t, 255);
    refilter(s);
}
// Stored without a range check; refilter deals with unknown values.
void op_setSearchType(varstore* s, int32_t t) { s->d.searchType = t; }
int32_t op_getSearchType(varstore* s) { return s->d.searchType; }
void op_setMatchCase(varstore* s, int32_t on) { s->d.matchCase = static_cast<uint8_t>(on & 0xFF); }
void op_setMatchAll(varstore* s, int32_t on) { s->d.matchAll = static_cast<uint8_t>(on & 0xFF); }
void op_setSearchColumns(varstore* s, int32_t l, int32_t t, int32_t f, int32_t v)
{
    s->d.searchInLabel = static_cast<uint8_t>(l & 0xFF);
    s->d.searchInType = static_cast<uint8_t>(t & 0xFF);
    s->d.searchInFormat = static_cast<uint8_t>(f & 0xFF);
    s->d.searchInValueLabel = static_cast<uint8_t>(v & 0xFF);
}

// Moves the given visible rows, in the order given, to the gap before visible row drop; drop equal
// to visibleCount means after the last row. Records hidden by the filter keep their order among
// themselves. Bad input, or a selection covering all visible rows, changes nothing.
void op_moveRows(varstore* s, const int32_t* rows, int32_t n, int32_t drop)
{
    auto& d = s->d;
    if (!rows || n <= 0 || n >= d.visibleCount) return;
    for (int32_t i = 0; i < n; ++i)
        if (rows[i] < 0 || rows[i] >= d.visibleCount) return;
    if (drop < 0 || drop > d.visibleCount) return;
    int32_t insert;
    // Moving down places the rows right after the record above the gap, moving up right before the
    // record below it, which matters when hidden records lie between. With visible records 0, 2
    // and 5 of six, row 0 dropped at 2 gives insert 3 and the order 1, 2, 0, 3, 4, 5; row 2
    // dropped at 1 gives insert 2 and the order 0, 1, 5, 2, 3, 4.
    if (rows[0] < drop) insert = drop - 1 < d.visibleCount ? d.visibleRows[static_cast<size_t>(drop - 1)] + 1 : d.rowCount;
    else insert = drop < d.visibleCount ? d.visibleRows[static_cast<size_t>(drop)] : d.rowCount;
    std::vector<rec_t> out;
    try {
        // Reserving before any record is marked means that a failure leaves neither a half-made
        // move nor leftover marks.
        out.reserve(static_cast<size_t>(d.rowCount));
    } catch (const std::bad_alloc&) {
        return;
    }
    // Marked 1 until placed, 2 once placed: a moved record below the drop
    // is still skipped where it stood, and a row given twice moves once.
    for (int32_t i = 0; i < n; ++i) d.vars[static_cast<size_t>(d.visibleRows[static_cast<size_t>(rows[i])])].moveMark = 1;
    for (int32_t k = 0; k < insert && k < d.rowCount; ++k)
        if (!d.vars[static_cast<size_t>(k)].moveMark) out.push_back(d.vars[static_cast<size_t>(k)]);
    for (int32_t i = 0; i < n; ++i) {
        rec_t& r = d.vars[static_cast<size_t>(d.visibleRows[static_cast<size_t>(rows[i])])];
        if (r.moveMark != 1) continue;
        r.moveMark = 2;
        out.push_back(r);
        out.back().moveMark = 0;
    }
    for (int32_t k = insert; k < d.rowCount; ++k)
        if (!d.vars[static_cast<size_t>(k)].moveMark) out.push_back(d.vars[static_cast<size_t>(k)]);
    std::copy(out.begin(), out.end(), d.vars.begin());
    // The passes must go, or the next sort, such as the one in setRowCount, would undo the move.
    d.sortCount = 0;
    refilter(s);
}

void op_setSortColumns(varstore* s, const VarSortCol_I* cols, int32_t n)
{
    s->d.sortCount = 0;
    // Passes beyond VARSTORE_SORT_MAX are dropped. A null list leaves no passes, so the records
    // stay in their present order.
    for (int32_t i = 0; cols && i < n && i < VARSTORE_SORT_MAX; ++i) s->d.sortCols[s->d.sortCount++] = cols[i];
    sort_records(s);
}
void op_clearSort(varstore* s)
{
    // Forgets the passes without restoring an earlier order; sortByDatasetOrder is the call that
    // brings the dataset's order back.
    s->d.sortCount = 0;
    refilter(s);
}
void op_sortByDatasetOrder(varstore* s)
{
    s->d.sortCols[0] = {VARSTORE_COL_VARNUM, 1};
    s->d.sortCount = 1;
    sort_records(s);
}
int32_t op_isSorted(varstore* s) { return s->d.sortCount != 0; }
const VarSortCol_I* pass_of(varstore* s, int32_t col)
{
    for (int32_t i = 0; i < s->d.sortCount && i < VARSTORE_SORT_MAX; ++i)
        if (s->d.sortCols[i].column == col) return &s->d.sortCols[i];
    return nullptr;
}
int32_t op_isSortColumn(varstore* s, int32_t c) { return pass_of(s, c) != nullptr; }
// A column without a pass answers 0 here and in op_isSortedDescending, so 0 from one does not
// imply 1 from the other.
int32_t op_isSortedAscending(varstore* s, int32_t c) { const auto* p = pass_of(s, c); return p && p->ascending; }
int32_t op_isSortedDescending(varstore* s, int32_t c) { const auto* p = pass_of(s, c); return p && !p->ascending; }
int32_t op_rowRecord(varstore* s, int32_t row)
{
    // Turns a visible row into the record index that the getters and setters take.
    return row >= 0 && row < s->d.visibleCount ? s->d.visibleRows[static_cast<size_t>(row)] : -1;
}
// Searches the visible rows only, so a variable hidden by the filter gives -1 although its record
// exists.
int32_t op_rowOfVarnum(varstore* s, int32_t v)
{
    for (int32_t r = 0; r < s->d.visibleCount; ++r)
        if (s->d.vars[static_cast<size_t>(s->d.visibleRows[static_cast<size_t>(r)])].varnum == v) return r;
    return -1;
}
int32_t op_rowOfName(varstore* s, const char* name)
{
    if (!name) return -1;
    for (int32_t r = 0; r < s->d.visibleCount; ++r)
        if (strcmp(s->d.vars[static_cast<size_t>(s->d.visibleRows[static_cast<size_t>(r)])].name, name) == 0) return r;
    return -1;
}
int32_t op_getRowCount(varstore* s) { return s->d.rowCount; }
void op_setRowCount(varstore* s, int32_t n)
{
    if (n < 0) n = 0;
    if (static_cast<size_t>(n) > s->d.vars.size()) {
        // Records never written are empty ones.
        if (!rec_for_write(s, n - 1)) n = static_cast<int32_t>(s->d.vars.size());
    }
    // Asking for 40000 rows of a list with 100 records fails in rec_for_write and leaves 100. A
    // smaller count keeps the records past the end, and a later larger count shows them again.
    s->d.rowCount = n;
    sort_records(s);
}
int32_t op_getVisibleCount(varstore* s) { return s->d.visibleCount; }
// Looks at all filled records, hidden ones too, and wants strictly rising numbers; an empty list
// or a single record counts as ordered.
int32_t op_isDatasetOrder(varstore* s)
{
    for (int32_t k = 1; k < s->d.rowCount; ++k)
        if (s->d.vars[static_cast<size_t>(k)].varnum <= s->d.vars[static_cast<size_t>(k - 1)].varnum) return 0;
    return 1;
}
void op_clear(varstore* s)
{
    s->d.rowCount = 0;
    // The visible rows stay until the next filter; they name zeroed records.
    std::fill(s->d.vars.begin(), s->d.vars.end(), rec_t{});
}

}  // namespace

// The braces start all pointers as null, so an operation added to the struct also needs its line
// here before it can be called.
varstore* mw_varstore_new()
{
    auto* s = new (std::nothrow) varstore{};
    if (!s) return nullptr;
    s->destroy = op_destroy;
    s->fill = op_fill;
    s->setName = op_setName;
    s->getName = op_getName;
    s->setVarnum = op_setVarnum;
    s->getVarnum = op_getVarnum;
    s->setLabel = op_setLabel;
    s->getLabel = op_getLabel;
    s->setType = op_setType;
    s->getType = op_getType;
    s->setFormat = op_setFormat;
    s->getFormat = op_getFormat;
    s->setValueLabel = op_setValueLabel;
    s->getValueLabel = op_getValueLabel;
    s->setChecked = op_setChecked;
    s->getChecked = op_getChecked;
    s->setFilter = op_setFilter;
    s->setSearchType = op_setSearchType;
    s->getSearchType = op_getSearchType;
    s->setMatchCase = op_setMatchCase;
    s->setMatchAll = op_setMatchAll;
    s->setSearchColumns = op_setSearchColumns;
    s->moveRows = op_moveRows;
    s->setSortColumns = op_setSortColumns;
    s->clearSort = op_clearSort;
    s->sortByDatasetOrder = op_sortByDatasetOrder;
    s->isSorted = op_isSorted;
    s->isSortColumn = op_isSortColumn;
    s->isSortedAscending = op_isSortedAscending;
    s->isSortedDescending = op_isSortedDescending;
    s->rowRecord = op_rowRecord;
    s->rowOfVarnum = op_rowOfVarnum;
    s->rowOfName = op_rowOfName;
    s->getRowCount = op_getRowCount;
    s->setRowCount = op_setRowCount;
    s->getVisibleCount = op_getVisibleCount;
    s->isDatasetOrder = op_isDatasetOrder;
    s->clear = op_clear;
    return s;
}

int varstore_compare_types(const char* a, const char* b)
{
    // Comparing widths as numbers puts str9 before str10, where strcmp would put "str10" first.
    // Against other types all str types compare alike by their common prefix, so the order stays
    // consistent, as std::sort requires.
    if (strncmp(a, "str", 3) == 0 && strncmp(b, "str", 3) == 0) {
        const int wa = type_width(a), wb = type_width(b);
        return wa < wb ? -1 : wa > wb;
    }
    return strcmp(a, b);
}
