// Plain variables standing for expanded columns: a column's compact name
// (2.x, 1b.a#3.b, co.z) with time-series-operated variables replaced by
// temporaries, and temporaries holding a column's values. A temporary is
// tagged with the text it stands for (characteristic tsrevar for an
// operated variable or plain column, fvrevar for a factor, interaction or
// latent column) and reused by a later request for the same text; a
// reused temporary is filled again, so it never hands back the values of
// an earlier dataset or range.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// Where temporaries go and how they are named. With a stub, names are the
// stub followed by the counter (raised before each candidate, left at the
// last one tried); else the engine's temporary names. Values are stored
// over first..last, missing elsewhere. *perm (the count of variables that
// outlive the command) is raised after each temporary made or reused.
struct fv_revar_env {
    const char* stub = nullptr;
    uint32_t counter = 0;
    int64_t first = 1;
    int64_t last = 0;  // 0: the last observation
    int32_t* perm = nullptr;
};

// Column i as one variable: the variable itself for a plain variable
// without operator that is not omitted; otherwise a new work variable of the
// column's storage type (byte for level indicators and latent columns)
// holding its value over the parse result's in-range observations and
// missing elsewhere. *out is
// the variable; 0, 1000 for no such column, the work variable's code, or the
// break flag after one poll tick.
int32_t fv_col_workvar(const syn_block* parse, const fv_toc* t, int32_t i, int32_t* out);

// The variable tagged (tsrevar or fvrevar) with text, 0 when none.
int32_t fv_find_revar(char* name, size_t size, const char* text);
// The name of the temporary holding var with the operators of op (the
// plain values without), reused or made; name gets its name. 0, the
// creation's rc or the break rc.
int32_t fv_tsop_temp(const syn_tsop* op, int32_t var, char* name, size_t size, fv_revar_env& env);
// The record's variable name, or the name of its operated temporary.
int32_t fv_svar_name(const fv_svar* s, char* name, size_t size, fv_revar_env& env);
int32_t fv_fvar_name(const fv_fvar* f, char* name, size_t size, fv_revar_env& env);
// Column i's compact name; 0, 1000 or a temporary's rc.
int32_t fv_col_name(const fv_toc* t, int32_t i, char* buf, size_t size, fv_revar_env& env);
// A variable holding column i's values (the plain variable itself for an
// unoperated, unomitted variable column); name gets its name.
int32_t fv_col_temp(const fv_toc* t, int32_t i, char* name, size_t size, fv_revar_env& env);
// fv_col_temp for every column of the table in order, names appended to
// out separated by blanks (1000 past limit bytes). The new temporaries are
// made first and all values then stored in one pass over the data.
int32_t fv_cols_temp(const fv_toc* t, std::string* out, size_t limit, fv_revar_env& env);
// Removes the tags of every variable above from (those the command made
// and will drop) and passes rc through.
int32_t fv_revar_cleanup(int32_t rc, int32_t from);

}  // namespace fvl
