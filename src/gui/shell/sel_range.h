// The selection of the Data Editor's grid: one cell, a set of whole
// variables (columns) kept as a list in the order they were added, a range
// of whole observations (rows) or a block of cells. A plain record whose
// operations sit in a table of function pointers inside it; columns and
// rows are counted from 1.
#pragma once
#include <cstdint>

struct GSel_CellRect_I {
    int64_t firstCol, firstRow, lastCol, lastRow;
};

struct GSelNode {
    int64_t value;
    GSelNode* next;
};

struct GSelStruct;
using gsel = GSelStruct;

// Kinds: 0 a single cell; 1 and 2 whole variables (the list); 3 whole
// observations; any other value a block of cells.
struct GSelStruct {
    int32_t kind;
    GSel_CellRect_I rect;
    GSelNode* head;
    GSelNode* tail;
    void (*free)(gsel* s);
    int32_t (*setSelection)(gsel* s, int32_t kind, GSel_CellRect_I rect);
    void (*setCell)(gsel* s, int64_t row, int64_t col);
    int32_t (*toggleListColumn)(gsel* s, int64_t col);
    // A cursor is a list node for kinds 1 and 2, else a number (0 ends).
    void* (*firstColumnCursor)(gsel* s);
    int64_t (*nextColumn)(gsel* s, void** cursor);
    void* (*firstRowCursor)(gsel* s);
    int64_t (*nextRow)(gsel* s, void** cursor);
    int64_t (*countColumns)(gsel* s, int64_t limit);
    int64_t (*countRows)(gsel* s);
    int32_t (*containsColumn)(gsel* s, int64_t col);
    int32_t (*containsRow)(gsel* s, int64_t row);
    int32_t (*containsCell)(gsel* s, int64_t row, int64_t col);
    GSel_CellRect_I (*getRect)(gsel* s);
    int32_t (*getKind)(gsel* s);
    void (*setKind)(gsel* s, int32_t kind);
};

// A new selection: kind 0, a zero rectangle, an empty list; null when
// memory runs out.
gsel* gui_selrange_new();
