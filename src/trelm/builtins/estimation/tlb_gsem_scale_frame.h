// The frame that __gsem_eval_scale() (E) and __gsem_Aeval_scale() (A)
// share for every family with an ancillary parameter: the checked
// arguments, the pass over the observations and what it writes.
//
// A family is a record whose init(args) takes its constants from the
// ancillary parameter before the pass (false: they are missing or not
// allowed), and whose eval<E>(y row, eta, o) is called for each selected
// observation. It fills o[] = (lnf, g_eta, g_a, h_eta_eta, h_eta_a, h_a_a)
// (A uses only g_eta and h_eta_eta; entries the order does not ask for may
// hold anything) and answers:
//   GSC_OK    write lnf and the entries the order asks for;
//   GSC_STOP  end the pass here, lnf missing, nothing else written;
//   GSC_MISS  lnf and the derivative entries missing, the pass goes on.
#pragma once
#include <cstdint>

#include "core/missing.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"

struct gsc_args {
    int id, order;
    bool E;
    int32_t N, yc;
    const double *sel, *y, *xb, *off;
    double a;
    double *lnf, *g, *h;
};

enum { GSC_OK, GSC_STOP, GSC_MISS };

// The pass; false on Break (code 1 stored).
template <bool E, class F>
bool gsc_loop(const gsc_args& a, const F& fam)
{
    for (int32_t i = 0; i < a.N; ++i) {
        if (gsa_poll(GSA_POLL)) return false;
        double o[6] = {0, 0, 0, 0, 0, 0};
        int rc = GSC_OK;
        if (a.sel[i] != 0) {
            rc = fam.template eval<E>(a.y + int64_t(i) * a.yc, a.xb[i] + a.off[i], o);
            if (rc == GSC_OK && !gsa_finite(o[0])) rc = GSC_STOP;
            if (rc == GSC_STOP) {
                a.lnf[i] = MV_SYS;
                return true;
            }
            if (rc == GSC_MISS) o[0] = o[1] = o[2] = o[3] = o[4] = o[5] = MV_SYS;
        }
        a.lnf[i] = o[0];
        if (a.order < 1) continue;
        if constexpr (E) {
            a.g[2 * i] = o[1];
            a.g[2 * i + 1] = o[2];
            if (a.order < 2) continue;
            double* h = a.h + 3 * int64_t(i);
            h[0] = o[3];
            h[1] = o[4];
            h[2] = o[5];
        } else {
            a.g[i] = o[1];
            if (a.order >= 2) a.h[i] = o[3];
        }
    }
    return true;
}

// Constants and pass of a family's functor in the form a.E names; a
// family whose constants fail (init false) writes nothing more.
template <class F>
bool gsc_run(const gsc_args& a, F fam)
{
    if (!fam.init(a)) return true;
    return a.E ? gsc_loop<true>(a, fam) : gsc_loop<false>(a, fam);
}

// The count, proportion and guessing families (ids 13, 14, 19 to 23).
bool gsc_counts(const gsc_args& a);
