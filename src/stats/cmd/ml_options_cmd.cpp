/*
 * Turns the shared maximisation options of a parsed line into an ml_settings record. Each option
 * is read with its default supplied, so an absent option still leaves a usable value, and the
 * first failing check returns its code with the later fields untouched. The tolerance and variable
 * readers are separate so that each can report its own error.
 */
#include "stats/cmd/ml_options_cmd.h"

#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

int32_t ml_tolerance_opt(syn_block* b, const char* name, int min, double* value, uint8_t* given, double dflt)
{
    double v = dflt;
    *given = 0;
    if (syn_opt_reals(b, name, min, &v, 1, 0) == 1) {
        // The bound is computed, as 1/10, not written as a literal.
        const double hi = 1.0 / 10;
        // Written as a negated range test so that a NaN fails too; 0 and .1 themselves pass.
        if (!(v >= 0 && v <= hi)) {
            out_set_level(OUT_ERROR);
            out_textf("%s must be between 0 and .1\n", name);
            return 198;
        }
        *given = 1;
    } else {
        v = dflt;
    }
    *value = v;
    return 0;
}

int32_t ml_opt_numvar(syn_block* b, const char* name, int min, int32_t* var)
{
    *var = 0;
    int32_t v[2] = {0, 0};
    if (syn_opt_varlist(b, name, min, v, 1) != 1) return 0;
    // Variable numbers count from 1 while ds_typ counts from 0, so variable 3 is checked at
    // ds_typ[2]; the v[0] > 0 test keeps the index from going below zero.
    if (v[0] > 0 && !ds_is_numeric(ds_typ[v[0] - 1])) return err_rc(109);
    *var = v[0];
    return 0;
}

int32_t ml_parse_maxopts(tok_cursor*, syn_block* b, ml_settings* s, int min_iterate, int min_tolerance,
                         int min_ltolerance, int min_trace, int min_log, int min_offset)
{
    s->iterate = syn_opt_int(b, "iterate", min_iterate, set_maxiter);
    if (int32_t rc = syn_check_range("iterate", s->iterate, 0, 16000)) return rc;
    if (int32_t rc = ml_tolerance_opt(b, "tolerance", min_tolerance, &s->tolerance, &s->tolerance_set, 1e-4))
        return rc;
    if (int32_t rc = ml_tolerance_opt(b, "ltolerance", min_ltolerance, &s->ltolerance, &s->ltolerance_set, 0))
        return rc;
    // The -1 lies outside the 0 to .1 that nrtolerance() accepts, so it cannot be confused with a
    // tolerance the user typed.
    if (syn_opt_onoff(b, "nonrtolerance", 7, 0) == 1) {
        s->nrtolerance = -1;
    } else {
        uint8_t given = 0;
        if (int32_t rc = ml_tolerance_opt(b, "nrtolerance", 5, &s->nrtolerance, &given, 1e-5)) return rc;
    }
    s->trace = static_cast<uint8_t>(syn_opt_onoff(b, "trace", min_trace, 0) == 1);
    // The incoming s->log is the default, and trace forces the log on even when nolog is given.
    s->log = static_cast<uint8_t>(syn_opt_onoff(b, "log", min_log, s->log) == 1 || s->trace);
    s->offset = 0;
    if (min_offset)
        if (int32_t rc = ml_opt_numvar(b, "offset", min_offset, &s->offset)) return rc;
    char crit[40] = {};
    syn_opt_words(b, "crittype", 8, crit, 33, 32);
    if (crit[0]) {
        std::snprintf(s->crittype, sizeof s->crittype, "%s", crit);
        s->crittype_set = 1;
    } else {
        std::snprintf(s->crittype, sizeof s->crittype, "%s", "log likelihood");
        s->crittype_set = 0;
    }
    return 0;
}
