/*
 * Reads clipboard text as a table of rows and cells, judges whether the first row holds variable
 * names, and finds which columns are text. tc_analyse reads the text, may guess the delimiter and
 * tests the first row; tc_scan reads it again and settles column count, widths and types;
 * tc_next_cell then hands out the cells one by one. The helpers that count, measure and pass cells
 * share the parser's delimiter and quote settings and must agree on where a cell ends. Each read
 * resets the cursor, so a walk has to start after the last scan.
 */
#include "dataeditor/de_cliptext.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/missing.h"
#include "core/numparse.h"
#include "fileio/text/varname.h"
#include "interp/syntax/names.h"

namespace {

// Here ctx is the parser itself. The fixed text is copied on each read, so a rescan sees the same
// table, and no loss is ever reported.
bool tc_fixed_read(void* ctx, std::string* text, bool* lossy)
{
    *text = static_cast<TC_Parser*>(ctx)->fixed;
    *lossy = false;
    return true;
}

bool tc_is_line_end(char c) { return c == '\n' || c == '\r'; }

// A character that splits cells (line ends aside).
bool tc_is_delim(const TC_Parser* p, char c)
{
    if (p->delimiter.whitespace) return c == '\t' || c == ' ';
    // A delimiter of 0 splits nothing, and each line is then one cell.
    return p->delimiter.delim != 0 && c == p->delimiter.delim;
}

// Past one line end at i (CR LF, CR or LF), if there is one.
int64_t tc_pass_line_end(const std::string& t, int64_t i)
{
    // Passes one line end only, so that two in a row still leave an empty row between them.
    const int64_t n = static_cast<int64_t>(t.size());
    if (i < n && t[static_cast<size_t>(i)] == '\r') {
        ++i;
        if (i < n && t[static_cast<size_t>(i)] == '\n') ++i;
    } else if (i < n && t[static_cast<size_t>(i)] == '\n') {
        ++i;
    }
    return i;
}

// The cells of the line at pos; *next is where the next line starts.
int64_t tc_count_fields(const TC_Parser* p, int64_t pos, int64_t* next)
{
    const std::string& t = p->text;
    const int64_t n = static_cast<int64_t>(t.size());
    // A blank line still counts as one cell; only the end of the text or a NUL gives 0.
    int64_t count = pos < n && t[static_cast<size_t>(pos)] != 0 ? 1 : 0;
    bool quoted = false;
    int64_t i = pos;
    while (i < n) {
        const char c = t[static_cast<size_t>(i)];
        if (c == 0) break;
        // With bind_quotes, separators and line ends between quotes belong to the cell, so it can
        // span lines. A quote that is never closed takes in the rest of the text.
        if (p->bind_quotes && c == '"') {
            quoted = !quoted;
        } else if (!quoted && tc_is_line_end(c)) {
            *next = tc_pass_line_end(t, i);
            return count;
        } else if (!quoted && tc_is_delim(p, c)) {
            ++count;
            // The letters a and b with two tabs between them make 2 cells when runs are merged and
            // 3 with no_merge.
            if (!p->delimiter.no_merge)
                while (i + 1 < n && tc_is_delim(p, t[static_cast<size_t>(i + 1)])) ++i;
        }
        ++i;
    }
    *next = i;
    return count;
}

// The length of the cell at pos (up to a separator or line end outside
// quotes, or the end of the text).
int64_t tc_field_length(const TC_Parser* p, int64_t pos)
{
    // The quotes count toward the length: with a comma delimiter and bound quotes, "a,b",c starts
    // with a cell of 5 bytes.
    const std::string& t = p->text;
    const int64_t n = static_cast<int64_t>(t.size());
    bool quoted = false;
    int64_t i = pos;
    for (; i < n; ++i) {
        const char c = t[static_cast<size_t>(i)];
        if (c == 0) break;
        if (p->bind_quotes && c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (tc_is_line_end(c) || tc_is_delim(p, c))) break;
    }
    return i - pos;
}

// Past the cell at pos and the separator (run) after it; a line end or
// the end of the text is not passed.
int64_t tc_pass_field(const TC_Parser* p, int64_t pos, int64_t len)
{
    const std::string& t = p->text;
    const int64_t n = static_cast<int64_t>(t.size());
    // Stopping before the line end lets tc_next_cell see that a short row has run out of cells.
    int64_t i = pos + len;
    if (i < n && tc_is_delim(p, t[static_cast<size_t>(i)])) {
        ++i;
        if (!p->delimiter.no_merge)
            while (i < n && tc_is_delim(p, t[static_cast<size_t>(i)])) ++i;
    }
    return i;
}

// Where the cursor starts: the first line, or the second with names.
void tc_start_cursor(TC_Parser* p)
{
    p->cursor = 0;
    p->cursor_col = 0;
    if (p->use_names && !p->text.empty()) {
        int64_t next = 0;
        // Called for next alone, its count unused, so that a name row with a line end inside
        // quotes is skipped whole.
        tc_count_fields(p, 0, &next);
        p->cursor = next;
    }
}

void tc_grow_columns(TC_Parser* p, int64_t n)
{
    // Never shrinks, and resizes the three arrays together so that one column index serves them
    // all.
    if (static_cast<int64_t>(p->column_is_text.size()) >= n) return;
    p->column_is_text.resize(static_cast<size_t>(n), 0);
    p->column_width.resize(static_cast<size_t>(n), 0);
    p->names.resize(static_cast<size_t>(n));
}

void tc_guess_delimiter(TC_Parser* p)
{
    // Only the first line counts, and a tab wins over a comma, a comma over a blank: Doe, Jane
    // followed by a tab is split at the tab. If none of them occurs outside quotes, tab is used.
    bool tab = false, comma = false, blank = false, quoted = false;
    for (char c : p->text) {
        if (c == 0 || tc_is_line_end(c)) break;
        if (p->bind_quotes && c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        tab |= c == '\t';
        comma |= c == ',';
        blank |= c == ' ';
    }
    p->delimiter.delim = tab ? '\t' : comma ? ',' : blank ? ' ' : '\t';
}

// Whether a first-row cell reads as a variable name.
bool tc_cell_is_name(const std::string& cell)
{
    std::string cand = cell.substr(0, TC_NAME_TEST_MAX);
    // An empty cell does not speak against a name row. Other cells are judged after
    // io_make_varname has rewritten them, so text that can be turned into a valid name passes.
    if (cand.empty()) return true;
    io_make_varname(cand.data(), false);
    cand.resize(strlen(cand.c_str()));
    return cand.size() <= 129 && syn_check_name(cand.c_str(), 0) == 0 && cand.find(' ') == std::string::npos &&
           syn_is_reserved(cand.c_str()) == 0;
}

}  // namespace

TC_Parser* tc_new()
{
    TC_Parser* p = new (std::nothrow) TC_Parser;
    if (!p) return nullptr;
    // The source points back at this very object, so a parser copied by value would still read
    // from the first one.
    p->source.ctx = p;
    p->source.read = tc_fixed_read;
    return p;
}

void tc_free(TC_Parser* p) { delete p; }

void tc_set_source(TC_Parser* p, const tc_source& source) { p->source = source; }

void tc_set_text(TC_Parser* p, const std::string& text)
{
    p->fixed = text;
    // Drops any source set before, its ask_lossy handler included. Nothing is parsed until the
    // next read.
    p->source = tc_source{};
    p->source.ctx = p;
    p->source.read = tc_fixed_read;
}

int32_t tc_read_clipboard(TC_Parser* p)
{
    // -1 marks a cursor not yet placed. The first tc_next_cell or tc_next_cell_length places it,
    // by which time use_names is settled and the name row can be skipped.
    p->cursor = -1;
    p->cursor_col = 0;
    p->text.clear();
    p->has_text = 0;
    bool lossy = false;
    if (!p->source.read || !p->source.read(p->source.ctx, &p->text, &lossy)) {
        p->text.clear();
        return TC_NO_TEXT;
    }
    if (lossy) {
        if (!p->lossy_allowed) {
            // Without an ask_lossy handler the answer counts as no. A yes is remembered in
            // lossy_allowed, so later reads do not ask again.
            if (!p->source.ask_lossy || !p->source.ask_lossy(p->source.ctx)) {
                p->text.clear();
                return TC_CANCELLED;
            }
            p->lossy_allowed = 1;
        }
        if (p->text.empty()) return TC_NO_TEXT;
    }
    // The table ends at the first NUL, as the rest of the program reads text.
    const size_t nul = p->text.find('\0');
    if (nul != std::string::npos) p->text.resize(nul);
    p->has_text = 1;
    return TC_OK;
}

int32_t tc_analyse(TC_Parser* p)
{
    const int32_t rc = tc_read_clipboard(p);
    if (rc != TC_OK) return rc;
    if (p->delimiter.guess) tc_guess_delimiter(p);
    p->first_row_is_names = 1;
    if (p->text.empty()) {
        p->use_names = 1;
        return TC_OK;
    }
    int64_t next = 0;
    p->ncols = tc_count_fields(p, 0, &next);
    tc_grow_columns(p, p->ncols);
    uint8_t verdict = 1;
    std::string cell;
    int64_t pos = 0;
    for (int64_t i = 0; i < p->ncols; ++i) {
        const int64_t len = tc_field_length(p, pos);
        cell.assign(p->text, static_cast<size_t>(pos), static_cast<size_t>(len));
        // A single cell that cannot become a name makes the whole row data.
        if (!tc_cell_is_name(cell)) {
            verdict = 0;
            break;
        }
        pos = tc_pass_field(p, pos, len);
    }
    p->first_row_is_names = p->use_names = verdict;
    if (!verdict) return TC_OK;
    // Names are taken in a second walk, so a row that fails halfway stores none of its cells. They
    // are kept as they stand in the text, cut to TC_NAME_MAX bytes.
    pos = 0;
    for (int64_t i = 0; i < p->ncols; ++i) {
        const int64_t len = tc_field_length(p, pos);
        p->names[static_cast<size_t>(i)].assign(p->text, static_cast<size_t>(pos),
                                                static_cast<size_t>(std::min<int64_t>(len, TC_NAME_MAX)));
        pos = tc_pass_field(p, pos, len);
    }
    return TC_OK;
}

uint8_t tc_first_row_is_names(const TC_Parser* p) { return p->first_row_is_names; }

int32_t tc_set_use_names(TC_Parser* p, uint8_t flag)
{
    // Overrules the verdict of tc_analyse. The rescan is needed because the first row now counts,
    // or no longer counts, toward the column types.
    p->use_names = flag;
    return tc_scan(p);
}

int32_t tc_scan(TC_Parser* p)
{
    const int32_t rc = tc_read_clipboard(p);
    if (rc != TC_OK) return rc;
    std::fill(p->column_is_text.begin(), p->column_is_text.end(), 0);
    std::fill(p->column_width.begin(), p->column_width.end(), 0);
    const int64_t n = static_cast<int64_t>(p->text.size());
    std::string cell;
    double value = 0;
    int32_t length = 0;
    int64_t pos = 0;
    uint64_t row = 0;
    while (pos < n && row < p->row_limit) {
        ++row;
        int64_t next = 0;
        const int64_t count = tc_count_fields(p, pos, &next);
        // The widest row sets the column count: 3 cells in the first row and 4 in the fifth give 4
        // columns.
        if (count > p->ncols) p->ncols = count;
        tc_grow_columns(p, count);
        int64_t at = pos;
        for (int64_t i = 0; i < count; ++i) {
            const int64_t len = tc_field_length(p, at);
            int32_t& width = p->column_width[static_cast<size_t>(i)];
            if (len > width) width = static_cast<int32_t>(std::min<int64_t>(len, INT32_MAX));
            // The name row adds to the column width above but not to the type. A column once found
            // to be text stays text, and its later cells are not classified.
            if (!(row == 1 && p->use_names) && !p->column_is_text[static_cast<size_t>(i)]) {
                cell.assign(p->text, static_cast<size_t>(at), static_cast<size_t>(std::min<int64_t>(len, TC_CLASSIFY_MAX)));
                if (tc_classify_cell(p, &cell, &value, &length)) p->column_is_text[static_cast<size_t>(i)] = 1;
            }
            at = tc_pass_field(p, at, len);
        }
        pos = next;
    }
    // Includes the name row, which tc_row_count takes off.
    p->nrows = static_cast<int64_t>(row);
    return TC_OK;
}

// Gives ncols cells for each row and fills short rows with empty ones: a row of a and b in a
// 3-column table yields a, b and an empty cell, and the next call moves to the next line. Past the
// end of the text it still returns TC_OK with empty cells, so the caller must count rows and
// columns itself. Quotes stay in the cell.
int32_t tc_next_cell(TC_Parser* p, std::string* out)
{
    if (p->cursor < 0) tc_start_cursor(p);
    const std::string& t = p->text;
    const int64_t n = static_cast<int64_t>(t.size());
    if (p->cursor_col >= p->ncols) {
        p->cursor = tc_pass_line_end(t, p->cursor);
        p->cursor_col = 0;
    } else if (p->cursor < n && tc_is_line_end(t[static_cast<size_t>(p->cursor)])) {
        out->clear();
        ++p->cursor_col;
        return TC_OK;
    }
    const int64_t len = tc_field_length(p, p->cursor);
    out->assign(t, static_cast<size_t>(std::min(p->cursor, n)), static_cast<size_t>(len));
    p->cursor = tc_pass_field(p, p->cursor, len);
    ++p->cursor_col;
    return TC_OK;
}

// Makes the same choices as tc_next_cell without moving on, though it does place a cursor that has
// no position yet. The two must be changed together.
int32_t tc_next_cell_length(TC_Parser* p)
{
    if (p->cursor < 0) tc_start_cursor(p);
    int64_t at = p->cursor;
    if (p->cursor_col >= p->ncols)
        at = tc_pass_line_end(p->text, at);
    else if (at < static_cast<int64_t>(p->text.size()) && tc_is_line_end(p->text[static_cast<size_t>(at)]))
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(tc_field_length(p, at), INT32_MAX));
}

// Goes to the very start, name row included, unlike the first placement by tc_start_cursor. The
// pointer holds only until the text is read again.
const char* tc_rewind(TC_Parser* p)
{
    p->cursor = 0;
    p->cursor_col = 0;
    return p->text.c_str();
}

int64_t tc_column_count(const TC_Parser* p) { return p->ncols; }

// The name row is left out whenever names are used, as the cell walk skips
// it then, even when the caller chose names against the name-row test.
int64_t tc_row_count(const TC_Parser* p)
{
    return p->use_names ? std::max<int64_t>(p->nrows - 1, 0) : p->nrows;
}

// An index out of range gives an empty name; the two accessors that follow give 0 for one.
const char* tc_column_name(const TC_Parser* p, int64_t i)
{
    return i >= 0 && i < static_cast<int64_t>(p->names.size()) ? p->names[static_cast<size_t>(i)].c_str() : "";
}

uint8_t tc_column_is_text(const TC_Parser* p, int64_t i)
{
    return i >= 0 && i < static_cast<int64_t>(p->column_is_text.size()) ? p->column_is_text[static_cast<size_t>(i)] : 0;
}

int32_t tc_column_width(const TC_Parser* p, int64_t i)
{
    return i >= 0 && i < static_cast<int64_t>(p->column_width.size()) ? p->column_width[static_cast<size_t>(i)] : 0;
}

TC_Delimiter tc_get_delimiter(const TC_Parser* p) { return p->delimiter; }
// Column count, types and widths keep their old values until the next tc_scan. If guess is set in
// d, tc_analyse replaces the character with its own choice.
void tc_set_delimiter(TC_Parser* p, TC_Delimiter d) { p->delimiter = d; }
void tc_set_row_limit(TC_Parser* p, uint64_t limit) { p->row_limit = limit; }
void tc_set_bind_quotes(TC_Parser* p, uint8_t flag) { p->bind_quotes = flag; }
void tc_set_strip_quotes(TC_Parser* p, uint8_t flag) { p->strip_quotes = flag; }

// Returns 0 for a number or a blank cell and 1 for text. The value stays missing unless a number
// was read, and the cell itself changes only when quotes are stripped from text.
int32_t tc_classify_cell(const TC_Parser* p, std::string* cell, double* value, int32_t* length)
{
    *value = MV_SYS;
    *length = static_cast<int32_t>(std::min<size_t>(cell->size(), INT32_MAX));
    // The working copy: blanks (not tabs) trimmed at both ends.
    char copy[TC_CLASSIFY_MAX + 1];
    size_t b = 0;
    while (b < cell->size() && (*cell)[b] == ' ') ++b;
    // At most TC_CLASSIFY_MAX bytes after the leading blanks are judged, which is what copy can
    // hold beside its NUL.
    size_t e = std::min(cell->size(), b + TC_CLASSIFY_MAX);
    size_t n = e - b;
    memcpy(copy, cell->data() + b, n);
    copy[n] = 0;
    if (memchr(copy, 0, n)) n = strlen(copy);
    while (n > 0 && copy[n - 1] == ' ') copy[--n] = 0;

    // A leading zero before more digits is a code ("007"), not a number.
    if (n >= 2 && copy[0] == '0') {
        // 007 and 00 end here as text, while 0.5 and a lone 0 go on to the number test.
        bool digits = true;
        for (size_t i = 1; i < n && digits; ++i) digits = copy[i] >= '0' && copy[i] <= '9';
        if (digits) return 1;
    }
    double x = 0;
    if (n > 0 && syn_str_to_num(copy, &x, 1) == 0) {
        *value = x;
        return 0;
    }
    // Commas between groups of three digits, counted from the end.
    if (n > 0 && copy[n - 1] != ',') {
        // Filled from the back: 1,234,567 meets its commas after 3 and 6 kept characters and
        // becomes 1234567, while in 12,34 the comma comes after 2 and stays. The result ends up
        // right-aligned in plain, and start points at its first character.
        char plain[TC_CLASSIFY_MAX + 2];
        size_t kept = 0;
        bool dropped = false;
        for (size_t i = n; i-- > 0;) {
            if (copy[i] == ',' && kept > 0 && kept % 3 == 0) {
                dropped = true;
                continue;
            }
            plain[TC_CLASSIFY_MAX - kept] = copy[i];
            ++kept;
        }
        if (dropped) {
            char* start = plain + TC_CLASSIFY_MAX - kept + 1;
            start[kept] = 0;
            if (syn_str_to_num(start, &x, 1) == 0) {
                *value = x;
                return 0;
            }
        }
    }
    // A blank cell is no evidence of text, so it does not turn its column into one.
    if (n == 0) return 0;
    if (p && p->strip_quotes) cell->erase(std::remove(cell->begin(), cell->end(), '"'), cell->end());
    *length = static_cast<int32_t>(std::min<size_t>(cell->size(), INT32_MAX));
    return 1;
}

// Tests the text as it stands, without the rewriting that tc_cell_is_name does first. Null is not
// a valid name.
bool tc_is_valid_name(const char* text)
{
    return text && strlen(text) <= TC_NAME_MAX && syn_check_name(text, 0) == 0 && !strchr(text, ' ') &&
           syn_is_reserved(text) == 0;
}
