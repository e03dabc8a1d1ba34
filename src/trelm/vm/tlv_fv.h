// The expanded-variable tables ("fv tables") that op.var views evaluate
// their columns through. The tables belong to the factor-variable layer;
// the matrix language reaches them only through the operations below, whose
// bodies that layer installs into tl_fv_ops at start-up. Until it does, the
// slots are empty: tables cannot be made and cells of op.var views read
// missing.
#pragma once
#include <cstdint>

// One term or one expanded column: the variables it draws on (two 16-bit
// variable numbers; 0 when unused).
struct fv_var_pair {
    int16_t var[2];
};

// The fields of a table that the matrix language touches.
struct fv_toc {
    int32_t refs;          // the table's own reference count
    uint8_t ts;            // set when its columns use time-series operators
    int32_t nterms;
    fv_var_pair* terms;
    int32_t ncols;
    fv_var_pair* cols;
};

// Object-store kind of the tables handed to views: the table kind (5761 at
// level 0) of fv level 20.
constexpr int32_t FV_VIEW_CONTEXT_KIND = 5761 + 20;

struct tl_fv_ops_t {
    // The value of expanded column col at observation obs; missing when
    // either is out of range.
    double (*term_value)(fv_toc* t, int32_t col, int32_t obs) = nullptr;
    // Appends a plain variable term; 0 or a return code (950).
    int32_t (*add_var)(fv_toc* t, const char* name, int32_t var) = nullptr;
    fv_toc* (*dup)(const fv_toc* t) = nullptr;  // deep copy, or NULL
    int32_t (*finish)(fv_toc* t) = nullptr;     // expands terms into columns; 0 or 171
    fv_toc* (*make)(const char* prefix) = nullptr;  // new table, registered; NULL on failure
    void (*release)(fv_toc* t) = nullptr;       // count - 1, freed at 0 or below
};
extern tl_fv_ops_t tl_fv_ops;  // filled by the factor-variable layer

// Thin callers: each answers as if the table could not be made or read
// while its slot is empty.
double fv_term_value(fv_toc* t, int32_t col, int32_t obs);
int32_t fv_toc_add_var(fv_toc* t, const char* name, int32_t var);
fv_toc* fv_toc_dup(const fv_toc* t);
int32_t fv_toc_finish(fv_toc* t);
fv_toc* fv_toc_new(const char* prefix);
void fv_toc_release(fv_toc* t);
