// The variable list of a table of variables (the Data Editor's variables
// pane): one record per variable of the dataset with its name, label,
// storage type, display format, value-label name and a check mark; the
// rows that pass the search; and up to seven sort passes. A plain record
// whose operations sit in a table of function pointers inside it, so that
// its owner calls them through the record; it reads the engine's dataset
// only when asked to fill itself.
//
// The records are sized from the dataset (every variable is listed, however
// many there are, up to the 32,767 a dataset holds) and every index handed
// in is checked: a record or row outside the list reads as empty (texts
// ""), 0 or -1 and is never written; none is made past 32,767.
// Filling, sorting and filtering reuse the storage they have, so after the
// first fill of a dataset's size they allocate nothing.
#pragma once
#include <cstdint>
#include <vector>

constexpr int VARSTORE_NAME_SIZE = 129;
constexpr int VARSTORE_LABEL_SIZE = 321;
constexpr int VARSTORE_TYPE_SIZE = 32;
constexpr int VARSTORE_FORMAT_SIZE = 57;
constexpr int VARSTORE_FILTER_SIZE = 256;
constexpr int VARSTORE_SORT_MAX = 7;

// Column codes of the sort passes.
enum : int32_t {
    VARSTORE_COL_CHECKED = 0,
    VARSTORE_COL_VARNUM = 1,
    VARSTORE_COL_NAME = 2,
    VARSTORE_COL_LABEL = 3,
    VARSTORE_COL_TYPE = 4,
    VARSTORE_COL_FORMAT = 5,
    VARSTORE_COL_VALUELABEL = 6,
};

struct VarProperties_I {
    char name[VARSTORE_NAME_SIZE];
    char label[VARSTORE_LABEL_SIZE];
    char type[VARSTORE_TYPE_SIZE];
    char format[VARSTORE_FORMAT_SIZE];
    char valueLabel[VARSTORE_NAME_SIZE];
    uint8_t checked;
    int32_t varnum;
    int32_t sortPos;
    uint8_t moveMark;
};

struct VarSortCol_I {
    int32_t column;
    uint8_t ascending;
};

struct OVVarsStore_Struct_I {
    std::vector<int32_t> visibleRows;  // record index of each row that passes the search
    int32_t rowCount = 0;              // filled records
    int32_t visibleCount = 0;
    char filterText[VARSTORE_FILTER_SIZE] = "";
    int32_t searchType = 0;  // 0 contains, 1 begins with, 2 ends with, 3 equals, 4 whole word
    uint8_t matchCase = 0;
    uint8_t matchAll = 0;
    uint8_t searchInLabel = 0;
    uint8_t searchInType = 0;
    uint8_t searchInFormat = 0;
    uint8_t searchInValueLabel = 0;
    std::vector<VarProperties_I> vars;
    VarSortCol_I sortCols[VARSTORE_SORT_MAX] = {};
    int32_t sortCount = 0;
};

struct OVVarsStore_Struct;
using varstore = OVVarsStore_Struct;

struct OVVarsStore_Struct {
    OVVarsStore_Struct_I d;
    void (*destroy)(varstore** self);
    void (*fill)(varstore* s);
    void (*setName)(varstore* s, const char* text, int32_t rec);
    const char* (*getName)(varstore* s, int32_t rec);
    void (*setVarnum)(varstore* s, int32_t v, int32_t rec);
    int32_t (*getVarnum)(varstore* s, int32_t rec);
    void (*setLabel)(varstore* s, const char* text, int32_t rec);
    const char* (*getLabel)(varstore* s, int32_t rec);
    void (*setType)(varstore* s, const char* text, int32_t rec);
    const char* (*getType)(varstore* s, int32_t rec);
    void (*setFormat)(varstore* s, const char* text, int32_t rec);
    const char* (*getFormat)(varstore* s, int32_t rec);
    void (*setValueLabel)(varstore* s, const char* text, int32_t rec);
    const char* (*getValueLabel)(varstore* s, int32_t rec);
    void (*setChecked)(varstore* s, int32_t v, int32_t rec);
    int32_t (*getChecked)(varstore* s, int32_t rec);
    void (*setFilter)(varstore* s, const char* text);
    void (*setSearchType)(varstore* s, int32_t type);
    int32_t (*getSearchType)(varstore* s);
    void (*setMatchCase)(varstore* s, int32_t on);
    void (*setMatchAll)(varstore* s, int32_t on);
    void (*setSearchColumns)(varstore* s, int32_t label, int32_t type, int32_t format, int32_t valueLabel);
    void (*moveRows)(varstore* s, const int32_t* rows, int32_t count, int32_t dropRow);
    void (*setSortColumns)(varstore* s, const VarSortCol_I* cols, int32_t count);
    void (*clearSort)(varstore* s);
    void (*sortByDatasetOrder)(varstore* s);
    int32_t (*isSorted)(varstore* s);
    int32_t (*isSortColumn)(varstore* s, int32_t column);
    int32_t (*isSortedAscending)(varstore* s, int32_t column);
    int32_t (*isSortedDescending)(varstore* s, int32_t column);
    int32_t (*rowRecord)(varstore* s, int32_t row);
    int32_t (*rowOfVarnum)(varstore* s, int32_t varnum);
    int32_t (*rowOfName)(varstore* s, const char* name);
    int32_t (*getRowCount)(varstore* s);
    void (*setRowCount)(varstore* s, int32_t n);
    int32_t (*getVisibleCount)(varstore* s);
    int32_t (*isDatasetOrder)(varstore* s);
    void (*clear)(varstore* s);
};

// A new store (every operation set, empty list, search type 0, every flag
// off), or null when memory runs out.
varstore* mw_varstore_new();

// The storage-type order of the sort by type: two str types by their
// widths (strL wider than any), other types by name.
int varstore_compare_types(const char* a, const char* b);
