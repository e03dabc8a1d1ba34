// Coefficient-table row labels: the label column of a table whose rows are
// the elements of a stripe. For each element: its term (a variable, a
// factor variable, an interaction or a latent variable, with operators),
// its operator line, its factor levels, and whether it is a base level, an
// empty cell or omitted; whether the row is shown; and the label lines
// printed with the table's column bars, the last left open for the
// caller's numbers.
#pragma once
#include <cstdint>
#include <string>

#include "matrix/stripes/stripes_labelfit.h"

struct ms_stripe;

// Options of the label column (the command layer reads them from a
// command's options: matrix/cmd/opts/opts_table.h).
struct ms_disp_opts {
    int32_t indent = 0;
    int32_t width = 12;
    int32_t nextra = 0;
    int32_t wextra = 0;
    uint8_t first = 0;
    uint8_t constant = 1;
    uint8_t name = 1;
    uint8_t vbar = 1;
    uint8_t v0bar = 0;
    uint8_t v1bar = 1;
    uint8_t v1space = 0;
    uint8_t nolevel = 0;
    uint8_t compare = 0;
    uint8_t coding = 0;
    uint8_t versus = 0;
    uint8_t joint = 0;
    uint8_t gsem = 0;
    uint8_t mecmd = 0;
    uint8_t sem = 0;
    uint8_t star = 0;
    uint8_t fvlabel = 2;   // 2 not specified
    int32_t fvwrap = 0;    // further lines a wrapped value label may take
    uint8_t fvwrapon = 2;  // 0 word, 1 width, 2 not specified
    uint8_t nocommas = 0;
    uint8_t summary = 0;
    uint8_t not_first_row = 0;
    uint8_t element_info = 0;
};

// Options of the whole table: 0 off, 1 on, 2 not specified.
struct ms_table_opts {
    uint8_t vsquish = 0, allbaselevels = 2, baselevels = 2, emptycells = 2, omitted = 2, lstretch = 2;
    uint8_t coeflegend = 0, selegend = 0, noci = 0, nopvalues = 0;
    char cformat[57] = "", sformat[57] = "", pformat[57] = "";
};

// One element described as a table row.
struct ms_einfo {
    uint32_t kind = 0;  // 0 variable, 1 e. form, 2 factor level, 3 latent, 4 and 5 interaction
    uint8_t first = 0;
    uint8_t skip = 0;
    uint32_t levels = 0;
    ms_lines term, op, level;
    uint8_t base = 0, empty = 0, omitted = 0, fullfactorial = 0, single = 0;
    double b, se, beta;
};

int32_t ms_einfo_init(ms_einfo* e);
void ms_einfo_free(ms_einfo* e);
int32_t ms_einfo_reset(ms_einfo* e);

// Describes element i of the stripe, whose range (its equation) begins at
// first; t may be null. Under gsem a parameter's constant reads as the
// parameter's variable, level or auxiliary name; under sem rows of a
// parameter equation read as the parameter's variable. 0 or a return code.
int32_t ms_elem_describe(ms_einfo* e, const ms_table_opts* t, const ms_disp_opts* o, const ms_stripe* s,
                         int32_t first, int32_t i);
int32_t ms_elem_label(const ms_stripe* s, int32_t first, int32_t i, ms_einfo* e, const ms_table_opts* t,
                      const ms_disp_opts* o);
// 1 when the row is displayed.
int ms_einfo_shown(const ms_einfo* e, const ms_table_opts* t);
// Prints the label lines of a described row; the last line stays open.
void ms_einfo_display(const ms_einfo* e, const ms_table_opts* t, const ms_disp_opts* o);
// The label of row i of a coefficient table over the stripe (its equation
// beginning at first): described and, unless the row is hidden (a base
// level without baselevels, ...), printed with its last line left open. A
// term whose first row is hidden names itself on its first row shown;
// *owed carries that between rows and starts at -1. 1 when the row is
// printed, 0 when it is hidden.
int ms_coef_row_label(ms_einfo* e, const ms_table_opts* t, ms_disp_opts* o, const ms_stripe* s, int32_t first,
                      int32_t i, int32_t* owed);
// One line of the label column.
void ms_disp_line(const std::string& text, const ms_disp_opts* o, int shift, int more);
