* The optimiser's model evaluators: log likelihood, gradient and Hessian in one pass.
* nd() checks a d2 evaluator against central differences of its own value and
* gradient: the largest relative gap of g and of H.
trelm
real rowvector nd(f, y, pX, pW, b, info)
{
    real scalar v, vp, vm, j, h
    real matrix g, H, gp, gm, G, Hn
    real rowvector bp, bm
    v = .; g = .; H = .
    (*f)(2, y, pX, NULL, pW, b, v, info, g, H)
    G = J(1, cols(b), 0); Hn = J(cols(b), cols(b), 0)
    for (j = 1; j <= cols(b); j++) {
        h = 1e-5
        bp = b; bp[j] = bp[j] + h; bm = b; bm[j] = bm[j] - h
        vp = .; vm = .; gp = .; gm = .
        (*f)(1, y, pX, NULL, pW, bp, vp, info, gp, H2 = .)
        (*f)(1, y, pX, NULL, pW, bm, vm, info, gm, H2 = .)
        G[j] = (vp - vm) / (2 * h)
        Hn[j, .] = (gp - gm) / (2 * h)
    }
    return((mreldif(g, G), mreldif(H, Hn)) :< 1e-6)
}
function ol(l, y, pX, pO, pW, b, v, info, g, H) return(_mopt_ologit_d2(l, y, pX, pO, pW, b, v, info, g, H))
function op(l, y, pX, pO, pW, b, v, info, g, H) return(_mopt_oprobit_d2(l, y, pX, pO, pW, b, v, info, g, H))
function ml(l, y, pX, pO, pW, b, v, info, g, H) return(_mopt_mlogit_d2(l, y, pX, pW, b, v, info, g, H))
v = 0; pp = .; g = .; H = .
end
* Two observations at xb = 0: v = 2 ln .5, g = 0; H = -.5 (logit), -4/pi (probit); no perfect predictions
trelm: _mopt_logit_d2(2, (1\0), NULL, NULL, NULL, (0), v, pp, g, H); v, g, H; pp
trelm: _mopt_probit_d2(2, (1\0), NULL, NULL, NULL, (0), v, pp, g, H); v, g, H
* A missing xb (here from a missing coefficient) fails the evaluation, whichever the outcome: the value is missing
trelm: for (k = 0; k <= 1; k++) { _mopt_logit_d2(2, (k\k), NULL, NULL, NULL, (.), v, pp, g, H); v ; _mopt_probit_d2(2, (k\k), NULL, NULL, NULL, (.), v, pp, g, H); v ; }
* y = (1,0,1,1,0), x = 1..5, b = (-.5, 1.5)
trelm: y = (1\0\1\1\0); X = (1\2\3\4\5); b = (-.5, 1.5)
trelm: _mopt_logit_d2(2, y, &X, NULL, NULL, b, v, pp, g, H); printf("%12.7f\n", v); printf("%12.7f %12.7f\n", g[1], g[2]); printf("%12.7f %12.7f %12.7f\n", H[1,1], H[1,2], H[2,2])
trelm: _mopt_probit_d2(2, y, &X, NULL, NULL, b, v, pp, g, H); printf("%12.7f\n", v); printf("%12.7f %12.7f\n", g[1], g[2])
* The e2 forms give the scores with respect to xb; their sum with x is the d2 gradient; weights multiply
trelm: _mopt_logit_e2(1, y, &X, NULL, NULL, b, v, pp, s = ., H); _mopt_logit_d2(1, y, &X, NULL, NULL, b, v, pp, g, H); mreldif(g, (s' * (X, J(5,1,1)))) < 1e-15
trelm: w = (1\2\1\1\3); _mopt_probit_e2(2, y, &X, NULL, &w, b, v, pp, s = ., H); s'; _mopt_probit_d2(1, y, &X, NULL, &w, b, v2 = ., pp, g, H); mreldif(g, ((w :* s)' * (X, J(5,1,1)))) < 1e-15
* An offset enters xb: b = (0) and the offset 1.5 - .5 x give the value of the regression
trelm: off = 1.5 :- .5 * X; _mopt_logit_d2(0, y, NULL, &off, NULL, (0), v2 = ., pp, g, H); printf("%12.7f\n", v2)
* Beyond the bound: y = 1 at xb = 20 is predicted with certainty (score 0, nothing added); y = 0 at 20 is taken at 18
trelm: _mopt_logit_e2(1, (1), NULL, &20, NULL, (0), v, pp, s = ., H); v, pp, s
trelm: _mopt_logit_d2(1, (0), NULL, &20, NULL, (0), v, pp, g, H); printf("%15.10f\n", v); pp
* Probit: y = 0 at -6.5 is counted, at -6 exactly it is evaluated; weights go to entries 3 and 4
trelm: _mopt_probit_d2(1, (0), NULL, &-6.5, NULL, (0), v, pp, g, H); v, pp
trelm: _mopt_probit_d2(1, (0), NULL, &-6, NULL, (0), v, pp, g, H); v, pp
trelm: _mopt_probit_d2(1, (0\1\1), NULL, &(-7\7\0), &(2\3\1), (0), v, pp, g, H); pp
* A linear predictor that cannot be formed (inf - inf in the second row) stops the pass: v stays missing, g holds the first row
trelm: Xu = (1, 1 \ 1e300, 1e300); bu = (1e10, -1e10); _mopt_logit_d2(1, (1\0), &Xu, NULL, NULL, bu, v, pp, g, H); v, g
trelm: _mopt_probit_d2(1, (1\0), &Xu, NULL, NULL, bu, v, pp, g, H); v, g
* Level 0 leaves g and H as they were; b of p + 2 columns; an e2 view of two columns; an output that is also an input
trelm: g = 7; H = 8; _mopt_logit_d2(0, y, &X, NULL, NULL, b, v, pp, g, H); printf("%12.7f\n", v); g, H
trelm: _mopt_logit_d2(1, y, &X, NULL, NULL, (0,0,0), v, pp, g, H)
set obs 5
generate double s1 = 0
generate double s2 = 0
trelm: ov_view(S2=., ., "s1 s2"); _mopt_logit_e2(1, y, &X, NULL, NULL, b, v, pp, S2, H)
trelm: ov_view(S1=., ., "s1"); _mopt_logit_e2(1, y, &X, NULL, NULL, b, v, pp, S1, H); _mopt_logit_e2(1, y, &X, NULL, NULL, b, v, pp, s = ., H); S1 == s
trelm: _mopt_logit_d2(1, y, &X, NULL, NULL, b, v, pp, X, H)
trelm: _mopt_logit_d2(2, y, &X, NULL, NULL, b, v, pp, g, g)
trelm: _mopt_logit_d2(2, y, &X, NULL, &(1\1), b, v, pp, g, H)
* Many rows: the Hessian through the blocked update agrees with the product
trelm: rseed(3); Xb = runiform(5000, 9) :- .5; yb = runiform(5000, 1) :< .4; bb = runiform(1, 10) :- .5; _mopt_logit_d2(2, yb, &Xb, NULL, NULL, bb, v, pp, g, H); X1 = (Xb, J(5000,1,1)); p = 1 :/ (1 :+ exp(-X1 * bb')); mreldif(H, -quadcross(X1, p :* (1 :- p), X1)) < 1e-12, mreldif(g, quadcolsum((yb - p) :* X1)) < 1e-12
* Ordered logit, categories (0,1), no X, b = (0): v = 2 ln .5, scores (.5 \ -.5); the counter (1,2) is reset
trelm: cnt = (5,5); info = (&(0,1), &cnt); _mopt_ologit_e2(1, (0\1), NULL, NULL, NULL, (0), v, info, s = ., H); v; s; cnt
* Cutpoints not increasing: v missing, counter untouched; y = 7 falls in the last of (1,2,3)
trelm: cnt = (5,5); info3 = (&(1,2,3), &cnt); _mopt_ologit_d2(1, (0\1), NULL, NULL, NULL, (.5,.5), v, info3, g, H); v; cnt
trelm: _mopt_ologit_e2(1, (7), NULL, NULL, NULL, (0, 1), v, info3, s = ., H); printf("%12.7f %12.7f\n", v, log(1 / (1 + exp(1)))); s
* With regressors the first score column is d ln L / d xb; gradient and Hessian against differences of their own
trelm: yo = (1\3\2\2\1\3\2); Xo = (.5,1\-1,2\0,0\1,-1\2,.5\-.5,1.5\1,1); bo = (.3, -.2, -.5, .8); wo = (1\2\1\1\3\1\2)
trelm: _mopt_ologit_e2(1, yo, &Xo, NULL, NULL, bo, v, info3, s = ., H); cols(s), s[1,.]
trelm: nd(&ol(), yo, &Xo, NULL, bo, info3), nd(&op(), yo, &Xo, NULL, bo, info3), nd(&ol(), yo, &Xo, &wo, bo, info3), nd(&op(), yo, NULL, NULL, (-.5, .8), info3)
* Ordered probit, category 1 with xb - cut = 40: the probability is 0 and v stays missing
trelm: _mopt_oprobit_d2(1, (1), NULL, &40, NULL, (0, 1), v, info3, g, H); v
* The probability above .999999 is counted, with its weight
trelm: cnt = (0,0); _mopt_ologit_d2(0, (1\2), NULL, &(-20\0), &(4\1), (0, 1), v, info3, g, H); cnt
* Misuse: pInfo of one pointer or with a null, one category, a counter of three columns, b of the wrong length
trelm: _mopt_ologit_d2(1, (0\1), NULL, NULL, NULL, (0), v, (&(0,1)), g, H)
trelm: _mopt_ologit_d2(1, (0\1), NULL, NULL, NULL, (0), v, (&(0,1), NULL), g, H)
trelm: _mopt_ologit_d2(1, (0\1), NULL, NULL, NULL, J(1,0,0), v, (&(0), &(0,0)), g, H)
trelm: _mopt_ologit_d2(1, (0\1), NULL, NULL, NULL, (0), v, (&(0,1), &(0,0,0)), g, H)
trelm: _mopt_ologit_d2(1, (0\1), NULL, NULL, NULL, (0,1), v, (&(0,1), &(0,0)), g, H)
* Multinomial logit, outcomes (1,2,3), base 1, no X: v = 3 ln(1/3), g = 0 to rounding, H = (-2/3, 1/3 \ 1/3, -2/3)
trelm: mi = (&(1,2,3), &1, &(0,0)); _mopt_mlogit_d2(2, (1\2\3), NULL, NULL, (0,0), v, mi, g, H); printf("%12.7f\n", v); abs(g) :< 1e-15; H
* Two outcomes reduce to a logit of the second; a base in the middle gives blocks for outcomes 1 and 3
trelm: _mopt_mlogit_d2(2, y :+ 1, &X, NULL, b, v, (&(1,2), &1, &(0,0)), g2 = ., H2 = .); _mopt_logit_d2(2, y, &X, NULL, NULL, b, v1 = ., pp, g, H); reldif(v, v1) < 1e-15, mreldif(g2, g) < 1e-15, mreldif(H2, H) < 1e-15
trelm: mb = (&(1,2,3), &2, &(0,0)); _mopt_mlogit_e2(1, yo, &Xo, NULL, (.1,.2,.3,-.1,.2,.4), v, mb, s = ., H); printf("%12.7f\n", v); s[1,.]
trelm: nd(&ml(), yo, &Xo, NULL, (.1,.2,.3,-.1,.2,.4), mb), nd(&ml(), yo, &Xo, &wo, (.1,.2,.3,-.1,.2,.4), mb), nd(&ml(), yo, &Xo, NULL, (.1,.2,-.1,.2), mb)
* An exponential above 709 and an outcome outside the list fail the evaluation (v missing)
trelm: _mopt_mlogit_d2(2, (1\2), &(1\1000), NULL, (1,0), v, (&(1,2), &1, &(0,0)), g, H); v
trelm: _mopt_mlogit_d2(2, (1\2\4), NULL, NULL, (0,0), v, mi, g, H); v
* Misuse: b not m(K-1) long, a base outside 1..3, one outcome, a null pointer, a count of two pointers
trelm: _mopt_mlogit_d2(2, (1\2\3), NULL, NULL, (0,0,0), v, mi, g, H)
trelm: _mopt_mlogit_d2(2, (1\2\3), NULL, NULL, (0,0), v, (&(1,2,3), &4, &(0,0)), g, H)
trelm: _mopt_mlogit_d2(2, (1\2\3), NULL, NULL, (0,0), v, (&(1,2,3), &0, &(0,0)), g, H)
trelm: _mopt_mlogit_d2(2, (1\1), NULL, NULL, J(1,0,0), v, (&(1), &1, &(0,0)), g, H)
trelm: _mopt_mlogit_d2(2, (1\2\3), NULL, NULL, (0,0), v, (&(1,2,3), NULL, &(0,0)), g, H)
trelm: _mopt_mlogit_d2(2, (1\2\3), NULL, NULL, (0,0), v, (&(1,2,3), &1), g, H)
* The IV-probit loops: pairs (1,1), (1,2), (2,2)
trelm: D = J(1,3,.); __ivfprobit_DlnrDV_loop(D, (1,2), (0,0,0)); D
trelm: D1 = J(2,1,.); __ivfprobit_DlnrDV_loop(D1, (3\4\9), (1)); D1
trelm: __ivfprobit_DxbDV_loop(D, (1,1), (2,4), 2, 0, (0,0,0)); D
trelm: D = J(2,3,.); __ivfprobit_DxbDV_loop(D, (1,1), (2,4\0,2), 2, (0\1), (1,2,3)); D
trelm: __ivfprobit_DlnrDV_loop(J(1,4,0), (1,2), (0,0,0))
trelm: __ivfprobit_DlnrDV_loop(J(3,3,0), (1,2\3,4), (0,0,0))
trelm: __ivfprobit_DxbDV_loop(J(1,4,0), (1,1), (2,4), 2, 0, (0,0,0))
trelm: __ivfprobit_DxbDV_loop(J(1,3,0), (1,1), (2,4), (2,2), 0, (0,0,0))
trelm: ov_view(S1=., ., "s1"); __ivfprobit_DlnrDV_loop(S1, (1), (0))
