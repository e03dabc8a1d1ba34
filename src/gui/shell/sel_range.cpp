/*
 * Holds what is selected as a kind number, a rectangle and a linked list of columns, and works on
 * it through the function pointers that gui_selrange_new puts in the record. For kinds 1 and 2 the
 * list tells which columns are chosen, and toggling one also updates the rectangle's column
 * bounds; the other kinds answer from the rectangle. To walk a selection, take a first cursor and
 * pass its address to the matching next call until the cursor is null. The record owns its list
 * nodes, so it goes through its own free pointer.
 */
#include "gui/shell/sel_range.h"

#include <cstdint>
#include <new>

namespace {

bool is_list(const gsel* s) { return s->kind == 1 || s->kind == 2; }

void list_clear(gsel* s)
{
    for (GSelNode* n = s->head; n;) {
        GSelNode* next = n->next;
        delete n;
        n = next;
    }
    s->head = s->tail = nullptr;
}

// When memory runs out the list stays as it was and the answer is false.
bool list_append(gsel* s, int64_t v)
{
    auto* n = new (std::nothrow) GSelNode{v, nullptr};
    if (!n) return false;
    if (s->tail) s->tail->next = n;
    else s->head = n;
    s->tail = n;
    return true;
}

void list_bounds(gsel* s)
{
    // An empty list gives the bounds 0 to 0, which no column has, as columns count from 1.
    if (!s->head) {
        s->rect.firstCol = s->rect.lastCol = 0;
        return;
    }
    int64_t lo = s->head->value, hi = s->head->value;
    for (const GSelNode* n = s->head; n; n = n->next) {
        if (n->value < lo) lo = n->value;
        if (n->value > hi) hi = n->value;
    }
    s->rect.firstCol = lo;
    s->rect.lastCol = hi;
}

bool listed(const gsel* s, int64_t v)
{
    for (const GSelNode* n = s->head; n; n = n->next)
        if (n->value == v) return true;
    return false;
}

// Cursors over numbers carry the number itself.
void* num_cursor(int64_t v) { return reinterpret_cast<void*>(static_cast<intptr_t>(v)); }
int64_t cursor_num(void* c) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(c)); }

int64_t list_next(void** cursor)
{
    // The cursor moves on before the value is returned, so the caller may toggle off the column it
    // has just been given.
    auto* n = static_cast<GSelNode*>(*cursor);
    if (!n) return 0;
    *cursor = n->next;
    return n->value;
}

void op_free(gsel* s)
{
    if (!s) return;
    list_clear(s);
    delete s;
}

int32_t op_setSelection(gsel* s, int32_t kind, GSel_CellRect_I rect)
{
    list_clear(s);
    s->kind = kind;
    s->rect = rect;
    if (!is_list(s)) return 1;
    for (int64_t c = rect.firstCol; c <= rect.lastCol; ++c)
        if (!list_append(s, c)) return 0;
    return 1;
}

void op_setCell(gsel* s, int64_t row, int64_t col)
{
    list_clear(s);
    s->kind = 0;
    // The rectangle takes the column first, the arguments the row: row 7, column 2 gives {2, 7, 2,
    // 7}.
    s->rect = {col, row, col, row};
}

int32_t op_toggleListColumn(gsel* s, int64_t col)
{
    if (!is_list(s)) return 0;
    GSelNode* prev = nullptr;
    for (GSelNode* n = s->head; n; prev = n, n = n->next) {
        if (n->value != col) continue;
        if (prev) prev->next = n->next;
        else s->head = n->next;
        if (s->tail == n) s->tail = prev;
        delete n;
        // The column removed may have been the lowest or highest, so the bounds are found afresh:
        // 2, 5, 3 without 5 goes from 2 to 5 down to 2 to 3.
        list_bounds(s);
        return 1;
    }
    if (!list_append(s, col)) return 0;
    // The first column sets both bounds; compared with the 0 of an emptied list, firstCol would
    // stay 0.
    if (s->head == s->tail) s->rect.firstCol = s->rect.lastCol = col;
    else {
        if (col < s->rect.firstCol) s->rect.firstCol = col;
        if (col > s->rect.lastCol) s->rect.lastCol = col;
    }
    return 1;
}

void* op_firstColumnCursor(gsel* s) { return is_list(s) ? static_cast<void*>(s->head) : num_cursor(s->rect.firstCol); }

int64_t op_nextColumn(gsel* s, void** cursor)
{
    if (!cursor) return 0;
    if (is_list(s)) return list_next(cursor);
    // With columns 3 to 4, this returns 3 and leaves 4 in the cursor, then returns 4 and leaves
    // null. Stop there: a null cursor would read as column 0.
    const int64_t c = cursor_num(*cursor);
    *cursor = c + 1 <= s->rect.lastCol ? num_cursor(c + 1) : nullptr;
    return c;
}

void* op_firstRowCursor(gsel* s)
{
    if (is_list(s)) return s->head;
    return s->kind == 3 ? num_cursor(s->rect.firstRow) : nullptr;
}

int64_t op_nextRow(gsel* s, void** cursor)
{
    if (!cursor) return 0;
    if (is_list(s)) return list_next(cursor);
    if (s->kind != 3) return 0;
    const int64_t r = cursor_num(*cursor);
    *cursor = r + 1 <= s->rect.lastRow ? num_cursor(r + 1) : nullptr;
    return r;
}

int64_t op_countColumns(gsel* s, int64_t limit)
{
    if (!is_list(s)) return s->rect.lastCol - s->rect.firstCol + 1;
    int64_t n = 0;
    for (const GSelNode* p = s->head; p; p = p->next) {
        // A negative limit counts the whole list.
        if (limit >= 0 && p->value > limit) break;
        ++n;
    }
    return n;
}

int64_t op_countRows(gsel* s) { return s->rect.lastRow - s->rect.firstRow + 1; }

int32_t op_containsColumn(gsel* s, int64_t col)
{
    if (s->kind == 0 || s->kind == 3) return 0;
    if (is_list(s)) return listed(s, col);
    return s->rect.firstCol <= col && col <= s->rect.lastCol;
}

int32_t op_containsRow(gsel* s, int64_t row)
{
    if (s->kind == 0 || s->kind == 2) return 0;
    if (s->kind == 1) return listed(s, row);
    return s->rect.firstRow <= row && row <= s->rect.lastRow;
}

int32_t op_containsCell(gsel* s, int64_t row, int64_t col)
{
    if (is_list(s)) return op_containsColumn(s, col) && s->rect.firstRow <= row && row <= s->rect.lastRow;
    if (s->kind == 3) return op_containsRow(s, row) && col <= s->rect.lastCol;
    return 0;
}

GSel_CellRect_I op_getRect(gsel* s) { return s->rect; }
int32_t op_getKind(gsel* s) { return s->kind; }
// Changes the number alone; setSelection is what fills the list and the rectangle.
void op_setKind(gsel* s, int32_t kind) { s->kind = kind; }

}  // namespace

gsel* gui_selrange_new()
{
    auto* s = new (std::nothrow) gsel{};
    if (!s) return nullptr;
    s->free = op_free;
    s->setSelection = op_setSelection;
    s->setCell = op_setCell;
    s->toggleListColumn = op_toggleListColumn;
    s->firstColumnCursor = op_firstColumnCursor;
    s->nextColumn = op_nextColumn;
    s->firstRowCursor = op_firstRowCursor;
    s->nextRow = op_nextRow;
    s->countColumns = op_countColumns;
    s->countRows = op_countRows;
    s->containsColumn = op_containsColumn;
    s->containsRow = op_containsRow;
    s->containsCell = op_containsCell;
    s->getRect = op_getRect;
    s->getKind = op_getKind;
    s->setKind = op_setKind;
    return s;
}
