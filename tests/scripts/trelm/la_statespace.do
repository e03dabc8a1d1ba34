* State-space filter built-ins. The model and filter-state records are
* structures read by member position; ssmod and kfst below give every
* position a transmorphic member (mK is model position K, sK state position K).
* mkmod() makes a model with R = I and Psi = I (so Q = Ss and E = Se), no
* inputs, d diffuse elements at the augmented columns di, one derivative set
* per column of the parameter table pt for a state of w columns, and the
* matrix I for the alternative diffuse correction, with zero derivatives,
* and unstructured covariances (a parameter is the element and its mirror);
* mkstate() the state before the first step (predicted state a, P = I);
* llmod() the fixture LL, the local level with every variance 1 and one
* observation 1; check() runs the filter with scores and prints the return
* code, the summed likelihood and whether the scores agree to 1e-6 with
* central differences (step 1e-6) of the likelihood.
trelm
struct ssmod {
transmorphic matrix m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56
}
struct ssm56 {
transmorphic matrix m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55
}
struct kfst {
transmorphic matrix s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15, s16, s17, s18
}
struct ssmod scalar mkmod(real scalar mode, real scalar dprior, real matrix Tm, real matrix Zm,
    real matrix Ss, real matrix Se, real matrix y, real matrix pt, real scalar w, real scalar d, real matrix di)
{
    struct ssmod scalar M
    real scalar m, k, a, j
    real matrix G, H
    pointer colvector ds, dp, dd, dq
    m = rows(Tm); k = rows(Zm); a = cols(pt)
    G = Ss; _cholesky(G); H = Se; _cholesky(H)
    M.m0 = mode; M.m2 = a; M.m3 = k*ln(2*3.141592653589793); M.m4 = 0; M.m5 = rows(y)
    M.m6 = m; M.m7 = k; M.m8 = 0; M.m9 = m; M.m10 = k; M.m11 = dprior
    M.m15 = J(1,10,0); M.m16 = J(1,10,3)
    M.m17 = Tm; M.m18 = J(0,0,0); M.m19 = I(m); M.m20 = Zm; M.m21 = J(0,0,0); M.m22 = I(k)
    M.m23 = Ss; M.m24 = Se; M.m25 = d; M.m26 = H; M.m27 = G; M.m28 = Ss; M.m29 = Se
    M.m30 = pt; M.m31 = J(d,a,0); M.m33 = y; M.m35 = J(0,0,0); M.m39 = di; M.m40 = 0
    M.m47 = G; M.m48 = H; M.m52 = 0; M.m53 = .; M.m54 = .; M.m55 = J(a,1,0); M.m56 = -99
    ds = J(a,1,NULL); dp = J(a,1,NULL); dd = J(a,1,NULL); dq = J(a,1,NULL)
    for (j=1; j<=a; j++) {
        ds[j] = &J(m,w,0); dp[j] = &J(m,m,0); dd[j] = &J(d,d,0); dq[j] = &J(m,m,0)
    }
    M.m36 = ds; M.m37 = dp; M.m38 = dd; M.m49 = I(m); M.m51 = dq
    return(M)
}
struct kfst scalar mkstate(real scalar m, real scalar k, real matrix a)
{
    struct kfst scalar S
    real scalar w
    w = cols(a)
    S.s0 = w > 1; S.s1 = 0; S.s2 = 0; S.s3 = J(k,k,0); S.s4 = I(m); S.s5 = J(m,k,0)
    S.s6 = J(k+2*m,k+m,0); S.s7 = J(k+m,k+m,0); S.s8 = J(k,m,0); S.s9 = J(k,k,0)
    S.s10 = J(m,m,0); S.s11 = I(m); S.s12 = J(k,w,0); S.s13 = J(k,w,0); S.s14 = J(m,w,0)
    S.s15 = a; S.s16 = J(k,w,0); S.s17 = 0; S.s18 = -99
    return(S)
}
struct ssmod scalar llmod(real scalar mode, real scalar dprior)
{
    return(mkmod(mode, dprior, (1), (1), (1), (1), (1), (1\1\1), 1, 0, J(0,1,0)))
}
void check(real scalar mode, real scalar dprior, real matrix Tm, real matrix Zm, real matrix Ss,
    real matrix Se, real matrix y, real matrix pt, real matrix a0, real scalar d, real matrix di)
{
    real scalar T, n, j, r, c, h, rc, m, k, w
    real matrix ll, sc, num, l1, l2, Tp, Zp, Sp, Ep, Tq, Zq, Sq, Eq
    struct ssmod scalar M, M1, M2
    struct kfst scalar S, S1, S2
    T = rows(y); n = cols(pt); m = rows(Tm); k = rows(Zm); w = cols(a0)
    M = mkmod(mode, dprior, Tm, Zm, Ss, Se, y, pt, w, d, di); S = mkstate(m, k, a0)
    ll = J(mode == 2 ? 1 : T, 1, 0); sc = J(rows(ll), n, 0)
    rc = _ss_evalfilter_u(M, S, 1, ll, sc)
    h = 1e-6; num = sc
    for (j=1; j<=n; j++) {
        Tp = Tm; Zp = Zm; Sp = Ss; Ep = Se; Tq = Tm; Zq = Zm; Sq = Ss; Eq = Se
        r = pt[2,j]; c = pt[3,j]
        if (pt[1,j]==1) { Tp[r,c] = Tp[r,c]+h; Tq[r,c] = Tq[r,c]-h; }
        if (pt[1,j]==4) { Zp[r,c] = Zp[r,c]+h; Zq[r,c] = Zq[r,c]-h; }
        if (pt[1,j]==7) { Sp[r,c] = Sp[r,c]+h; Sq[r,c] = Sq[r,c]-h; Sp[c,r] = Sp[r,c]; Sq[c,r] = Sq[r,c]; }
        if (pt[1,j]==8) { Ep[r,c] = Ep[r,c]+h; Eq[r,c] = Eq[r,c]-h; Ep[c,r] = Ep[r,c]; Eq[c,r] = Eq[r,c]; }
        M1 = mkmod(mode, dprior, Tp, Zp, Sp, Ep, y, pt, w, d, di); S1 = mkstate(m, k, a0); l1 = ll
        M2 = mkmod(mode, dprior, Tq, Zq, Sq, Eq, y, pt, w, d, di); S2 = mkstate(m, k, a0); l2 = ll
        (void) _ss_evalfilter_u(M1, S1, 0, l1); (void) _ss_evalfilter_u(M2, S2, 0, l2)
        num[.,j] = (l1-l2)/(2*h)
    }
    printf("rc %g  ll %12.8f  scores agree %g\n", rc, sum(ll), mreldif(sc, num) < 1e-6)
}
end
* One step of LL: F 2, log det F = ln 2, innovation 1, predicted state .5,
* P 1.5, gain .5; the clock moves to 1
trelm: M = llmod(0, 1); S = mkstate(1, 1, (0)); _kf_update_u(M, S, (1))
trelm: S.s1, S.s9, S.s2, S.s16, S.s15, S.s11, S.s5
* The whole run: mode 0 keeps -(ln 2 + ln 2pi + 1/2)/2; mode 2 concentrates
* the scale out (sigma2 = ssr = .5)
trelm: M = llmod(0, 1); S = mkstate(1, 1, (0)); ll = 0; _ss_evalfilter_u(M, S, 0, ll); ll
trelm: M = llmod(2, 0); S = mkstate(1, 1, (0)); ll = 0; _ss_evalfilter_u(M, S, 0, ll); ll, M.m53, M.m54
* Mode 0 without dprior completes with the diffuse correction, which needs a
* diffuse element: with none the result is 1
trelm: M = llmod(0, 0); S = mkstate(1, 1, (0)); ll = 0; _ss_evalfilter_u(M, S, 0, ll)
* The records are checked by position: the layout mark, the parameter table
* of 3 or 4 rows, a measurement input matrix of no rows for any p
trelm: M = llmod(0, 1); M.m56 = -99.0000001; S = mkstate(1, 1, (0)); _ss_evalfilter_u(M, S, 0, ll)
trelm: M = llmod(0, 1); M.m30 = J(2,1,1); _ss_evalfilter_u(M, S, 0, ll)
trelm: M.m30 = J(5,1,1); _ss_evalfilter_u(M, S, 0, ll)
trelm: M.m30 = J(4,1,1); S = mkstate(1, 1, (0)); _ss_evalfilter_u(M, S, 0, ll)
trelm: M = llmod(0, 1); M.m8 = 1; M.m34 = (5); S = mkstate(1, 1, (0)); _ss_evalfilter_u(M, S, 0, ll)
trelm: M.m21 = (1,2); _ss_evalfilter_u(M, S, 0, ll)
trelm: M = llmod(0, 1); M.m28 = J(2,2,0); _ss_evalfilter_u(M, S, 0, ll)
trelm: M.m9 = 0; S = mkstate(1, 1, (0)); _ss_evalfilter_u(M, S, 0, ll)
trelm: M = llmod(0, 1); M.m33 = (1\2); _ss_evalfilter_u(M, S, 0, ll)
trelm: M = llmod(0, 1); M.m17 = "1"; _ss_evalfilter_u(M, S, 0, ll)
trelm: M = llmod(0, 1); S.s18 = 0; _ss_evalfilter_u(M, S, 0, ll)
trelm: S = mkstate(1, 1, (0)); S.s6 = J(2,2,0); _ss_evalfilter_u(M, S, 0, ll)
trelm: M5 = ssm56(); _ss_evalfilter_u(M5, S, 0, ll)
trelm: _ss_evalfilter_u(1, S, 0, ll)
trelm: p = &M; _ss_evalfilter_u(p, S, 0, ll)
* The likelihood's shape follows the mode
trelm: S = mkstate(1, 1, (0)); _ss_evalfilter_u(M, S, 0, J(2,1,0))
trelm: _ss_evalfilter_u(M, S, 0, (0,0))
* Scores wanted without a score matrix
trelm: _ss_evalfilter_u(M, S, 2, ll)
trelm: _ss_evalfilter_u(M, S, 1, ll, J(1,2,0))
* A missing observation fails the step (the clock stays) and the run
trelm: M = llmod(0, 1); S = mkstate(1, 1, (0)); _kf_update_u(M, S, (.)); S.s1
trelm: M.m33 = (.); ll = 0; _ss_evalfilter_u(M, S, 0, ll)
* Inputs: D x(t) moves the prediction of y, C x(t+1) the next state; x is
* required when p > 0, ignored otherwise
trelm: M = llmod(0, 1); M.m8 = 1; M.m21 = (2); M.m18 = (3); S = mkstate(1, 1, (0)); _kf_update_u(M, S, (1))
trelm: _kf_update_u(M, S, (1), (1))
trelm: _kf_update_u(M, S, (1), (1, 10)); S.s13, S.s16, S.s15
trelm: M = llmod(0, 1); S = mkstate(1, 1, (0)); _kf_update_u(M, S, (1), "x"); S.s15
trelm: _kf_update_u(M, S, (1\2))
* Analytic scores against central differences: two series and two states
* (elements of T, Z, Ss, Se), the local level, concentrated (mode 2), and
* diffuse elements collapsed in modes 1 and 2, in mode 1 also with the
* alternative correction (dprior)
trelm
Tm = (.5,.2\.1,.3); Zm = (1,0\.5,1); Ss = (1,0\0,.5); Se = (.3,0\0,.2)
y = (-1.179,-1.148\0.669,-2.294\-0.143,-2.256\1.101,0.203\1.356,-0.504\0.398,-0.286)
y = y \ (-0.738,0.145\-1.257,-0.355\0.697,0.058\-0.410,2.189\0.058,-0.587\0.160,-0.523)
pt = (1,1,4,7,8\1,1,2,1,2\1,2,1,1,2)
check(0, 1, Tm, Zm, Ss, Se, y, pt, J(2,1,0), 0, J(0,1,0))
check(2, 0, Tm, Zm, Ss, Se, y, pt, J(2,1,0), 0, J(0,1,0))
yl = y[.,1]; pl = (1,7,8\1,1,1\1,1,1)
check(0, 1, (1), (1), (.7), (.4), yl, pl, (0), 0, J(0,1,0))
check(1, 0, (1), (1), (.7), (.4), yl, pl, (0,1), 1, (2))
check(2, 0, (1), (1), (.7), (.4), yl, pl, (0,1), 1, (2))
check(1, 1, (1), (1), (.7), (.4), yl, pl, (0,1), 1, (2))
check(1, 0, Tm, Zm, Ss, Se, y, pt, (0,1,0\0,0,1), 2, (2\3))
check(2, 0, Tm, Zm, Ss, Se, y, pt, (0,1,0\0,0,1), 2, (2\3))
end
* Off-diagonal covariance elements: one parameter moves both mirrored entries
trelm: check(0, 1, Tm, Zm, (1,.3\.3,.5), (.3,-.1\-.1,.2), y, (7,8\2,1\1,2), J(2,1,0), 0, J(0,1,0))
* Transformed covariance parameters: the state covariance L L' with L
* lower, its diagonal on log scale (Cholesky scale, kind 7), and one
* measurement variance exp(2 theta) (diagonal form, kind 8)
trelm
real scalar llt(real rowvector th, real scalar todo, real matrix sc)
{
    struct ssmod scalar M
    struct kfst scalar S
    real matrix ll, L
    L = (exp(th[1]), 0 \ th[2], exp(th[3]))
    M = mkmod(0, 1, (.5,.2\.1,.3), (1,0\.5,1), L*L', (exp(2*th[4]),0\0,.2), (-1.179,-1.148\0.669,-2.294\-0.143,-2.256\1.101,0.203\1.356,-0.504\0.398,-0.286), (7,7,7,8\1,2,2,1\1,1,2,1), 1, 0, J(0,1,0))
    M.m15 = J(1,10,1); M.m16 = (3,3,3,3,3,3,3,2,3,3); M.m47 = L
    S = mkstate(2, 2, (0\0)); ll = J(6,1,0)
    if (todo) (void) _ss_evalfilter_u(M, S, 1, ll, sc)
    else (void) _ss_evalfilter_u(M, S, 0, ll)
    return(sum(ll))
}
real rowvector numd(real rowvector th)
{
    real rowvector d, e
    real scalar j, h
    real matrix sc
    h = 1e-6; d = J(1,cols(th),0); sc = .
    for (j=1; j<=cols(th); j++) {
        e = J(1,cols(th),0); e[j] = h
        d[j] = (llt(th+e, 0, sc) - llt(th-e, 0, sc))/(2*h)
    }
    return(d)
}
th = (.1, .3, -.2, -.4); sc = J(6,4,0); l = llt(th, 1, sc); l, mreldif(colsum(sc), numd(th)) < 1e-6
end
* A damped cycle, T = rho (cos l, sin l \ -sin l, cos l): the scores of the
* damping (kind 10) and of the frequency (kind 9), with l and rho read from
* the tables at positions 41 and 42
trelm
real scalar llc(real scalar rho, real scalar lam, real scalar todo, real matrix sc)
{
    struct ssmod scalar M
    struct kfst scalar S
    real matrix ll, Tc
    Tc = rho*(cos(lam), sin(lam) \ -sin(lam), cos(lam))
    M = mkmod(0, 1, Tc, (1,0), I(2)*.5, (.4), (-1.179\0.669\-0.143\1.101\1.356\0.398\-0.738\-1.257), (10,9\1,1\1,1), 1, 0, J(0,1,0))
    M.m41 = (lam); M.m42 = (rho)
    S = mkstate(2, 1, (0\0)); ll = J(8,1,0)
    if (todo) (void) _ss_evalfilter_u(M, S, 1, ll, sc)
    else (void) _ss_evalfilter_u(M, S, 0, ll)
    return(sum(ll))
}
h = 1e-6; sc = J(8,2,0)
d = ((llc(.7+h, .4, 0, sc) - llc(.7-h, .4, 0, sc)), (llc(.7, .4+h, 0, sc) - llc(.7, .4-h, 0, sc)))/(2*h)
l = llc(.7, .4, 1, sc); l, mreldif(colsum(sc), d) < 1e-6
end
* Five states and four series: a pre-array of nine columns
trelm
T5 = I(5)*.4; T5[1,2] = .3; T5[4,5] = -.2; Z5 = J(4,5,0); Z5[1,1] = 1; Z5[2,2] = 1; Z5[3,3] = 1; Z5[4,4] = 1; Z5[4,5] = .5
S5 = I(5)*.8; E5 = I(4)*.3; y5 = (y, y[.,2]*.5 + y[.,1], y[.,1] - y[.,2])
check(0, 1, T5, Z5, S5, E5, y5, (1,4,7,8\1,4,3,2\2,5,3,2), J(5,1,0), 0, J(0,1,0))
end
* Inputs: the scores of an element of C (transition) and of D
* (measurement) against central differences, x(t) = t/4
trelm
real scalar llx(real matrix C, real matrix D, real scalar todo, real matrix sc)
{
    struct ssmod scalar M
    struct kfst scalar S
    real matrix ll
    M = mkmod(0, 1, (.8), (1), (.7), (.4), (-1.179\0.669\-0.143\1.101\1.356\0.398\-0.738\-1.257\0.697\-0.410\0.058\0.160), (2,5\1,1\1,1), 1, 0, J(0,1,0))
    M.m8 = 1; M.m18 = C; M.m21 = D; M.m34 = (1::12):/4
    S = mkstate(1, 1, (0)); ll = J(12,1,0)
    if (todo) (void) _ss_evalfilter_u(M, S, 1, ll, sc)
    else (void) _ss_evalfilter_u(M, S, 0, ll)
    return(sum(ll))
}
h = 1e-6; sc = J(12,2,0)
d = ((llx((.3+h), (.5), 0, sc) - llx((.3-h), (.5), 0, sc)), (llx((.3), (.5+h), 0, sc) - llx((.3), (.5-h), 0, sc)))/(2*h)
l = llx((.3), (.5), 1, sc); l, mreldif(colsum(sc), d) < 1e-6
end
* The collapse: the diffuse results, the collapse time, one column left
* and every diffuse index one lower; with d = 0 the extra columns go at the
* first step
trelm: M = mkmod(1, 0, (1), (1), (.7), (.4), yl, pl, 2, 1, (2)); S = mkstate(1, 1, (0,1)); ll = J(12,1,0); sc = J(12,3,0)
trelm: _ss_evalfilter_u(M, S, 1, ll, sc); M.m14, M.m32, M.m52, M.m39, cols(S.s15), cols(S.s12), S.s0, cols(*M.m36[1])
trelm: M = mkmod(1, 0, (1), (1), (.7), (.4), yl, pl, 2, 0, J(0,1,0)); S = mkstate(1, 1, (0,1)); M.m11 = 1; M.m0 = 0
trelm: _ss_evalfilter_u(M, S, 0, ll); M.m52, cols(S.s15)
* The collapse waits for informative steps: an augmented column the
* observations never load stays; the end of the sample before dend fails
trelm: M = mkmod(0, 1, (1,0\0,1), (1,0), I(2), (.4), yl, J(3,1,1), 2, 1, (2)); M.m52 = 13; S = mkstate(2, 1, (0,0\0,1)); ll = J(12,1,0)
trelm: _ss_evalfilter_u(M, S, 0, ll); ll[1], M.m52
* Two diffuse elements of which the observations load one: a zero pivot
* fails the collapse without scores; with them it collapses at rank 1
trelm: M = mkmod(1, 0, I(2), (1,0), I(2), (.4), yl, J(3,1,1), 3, 2, (2\3)); S = mkstate(2, 1, (0,1,0\0,0,1)); ll = J(12,1,0)
trelm: _ss_evalfilter_u(M, S, 0, ll); M.m52
trelm: M = mkmod(1, 0, I(2), (1,0), I(2), (.4), yl, J(3,1,1), 3, 2, (2\3)); S = mkstate(2, 1, (0,1,0\0,0,1)); sc = J(12,1,0)
trelm: _ss_evalfilter_u(M, S, 1, ll, sc); M.m52; M.m32; M.m39'
* A diffuse index outside the augmented columns fails the run
trelm: M = mkmod(1, 0, (1), (1), (.7), (.4), yl, pl, 2, 1, (5)); S = mkstate(1, 1, (0,1)); ll = J(12,1,0)
trelm: _ss_evalfilter_u(M, S, 0, ll)
trelm: M = mkmod(1, 0, (1), (1), (.7), (.4), yl, pl, 2, 1, (5)); S = mkstate(1, 1, (0,1))
trelm: _ss_evalfilter_u(M, S, 1, ll, sc)
* Batches of scored runs: each run's likelihood and scores are the single
* run's; a failing run makes the result 1 and leaves the others complete
trelm
M0 = mkmod(0, 1, (1), (1), (.7), (.4), yl, pl[.,1], 1, 0, J(0,1,0)); S0 = mkstate(1, 1, (0)); l0 = J(12,1,0); s0 = J(12,1,0)
(void) _ss_evalfilter_u(M0, S0, 1, l0, s0)
r1 = (&mkmod(0, 1, (1), (1), (.7), (.4), yl, pl[.,1], 1, 0, J(0,1,0)) \ &mkstate(1, 1, (0)) \ &J(12,1,0) \ &J(12,1,0))
r2 = (&mkmod(0, 1, (.9), (1), (.7), (.4), yl, pl[.,1], 1, 0, J(0,1,0)) \ &mkstate(1, 1, (0)) \ &J(12,1,0) \ &J(12,1,0))
_ss_hessian_u((&r1, &r2), 1)
mreldif(*r1[3], l0), mreldif(*r1[4], s0)
yb = yl; yb[3] = .
r2 = (&mkmod(0, 1, (.9), (1), (.7), (.4), yb, pl[.,1], 1, 0, J(0,1,0)) \ &mkstate(1, 1, (0)) \ &J(12,1,0) \ &J(12,1,0))
r1 = (&mkmod(0, 1, (1), (1), (.7), (.4), yl, pl[.,1], 1, 0, J(0,1,0)) \ &mkstate(1, 1, (0)) \ &J(12,1,0) \ &J(12,1,0))
_ss_hessian_u((&r2, &r1), 1)
mreldif(*r1[3], l0), mreldif(*r1[4], s0)
end
* A run of another storage width fails the call before any filter runs
trelm: r1 = (&mkmod(0, 1, (1), (1), (.7), (.4), yl, pl[.,1], 1, 0, J(0,1,0)) \ &mkstate(1, 1, (0)) \ &J(12,1,0) \ &J(12,1,0))
trelm: r3 = (r1[1] \ &mkstate(1, 1, (0,1)) \ r1[3] \ r1[4]); _ss_hessian_u((&r1, &r3), 1)
trelm: sum(abs(*r1[3]))
* Fewer than 2n runs, n not a scalar, a run not of 4 entries, not pointers
trelm: _ss_hessian_u((&r1), 1)
trelm: _ss_hessian_u((&r1, &r1), (1,1))
trelm: _ss_hessian_u((&(r1[1..3])), 1)
trelm: _ss_hessian_u(r1, 1)
trelm: _ss_hessian_u(1, 1)
* The state derivatives and the diffuse results are resized at the
* collapse: one of them given as the score or likelihood matrix is refused;
* runs sharing a structure each start from what the run before left
trelm: p2 = (1,7\1,1\1,1); M = mkmod(0, 1, I(2), (1,1), I(2), (.4), yl[1..2], p2, 2, 0, J(0,1,0)); S = mkstate(2, 1, (0,1\0,1))
trelm: _ss_evalfilter_u(M, S, 1, J(2,1,0), *M.m36[2])
trelm: M = mkmod(0, 1, (1), (1), (.7), (.4), yl, pl, 2, 1, (2)); M.m14 = J(12,1,0); S = mkstate(1, 1, (0,1)); _ss_evalfilter_u(M, S, 0, M.m14)
trelm: r1 = (&mkmod(2, 0, (1), (1), (.7), (.4), yl, pl, 2, 1, (2)) \ &mkstate(1, 1, (0,1)) \ &(0) \ &J(1,3,0))
trelm: _ss_hessian_u((&r1, &r1, &r1, &r1, &r1, &r1), 3); *r1[3]
* Moment residuals: T = 4, h = 2: the mean and lag-0 residuals of time 3,
* then those of time 4 with its lag-1 residual, each over sqrt(5); z0
* ends holding the last state mean
trelm: M = mkmod(0, 1, (.5), (1), (1), (.4), (1\2\3\4), (1\1\1), 1, 0, J(0,1,0)); F = J(5,1,0); z0 = (1); _ss_F_u(M, F, z0); (F' * sqrt(5)), z0
trelm: F = J(4,1,0); _ss_F_u(M, F, z0)
trelm: M.m9 = 0; F = J(5,1,0); _ss_F_u(M, F, z0)
trelm: M = mkmod(0, 1, (.5), (1), (1), (.4), (1\2\3\4), (1\1\1), 1, 0, J(0,1,0)); _ss_F_u(M, F, (1,2))
* k = 2, m = 1, T = 5: 21 residuals
trelm: M = mkmod(0, 1, (.5), (1\.5), (1), I(2), y[1..5,.], (1\1\1), 1, 0, J(0,1,0)); F = J(21,1,0); z0 = (0); _ss_F_u(M, F, z0); F[21] != 0
trelm: F = J(20,1,0); _ss_F_u(M, F, z0)
trelm: M.m9 = 0; F = J(21,1,0); _ss_F_u(M, F, z0)
trelm
Ma = mkmod(0, 1, (.5), (1), (1), (.4), (1\2\3\4), (1\1\1), 1, 0, J(0,1,0)); Mb = mkmod(0, 1, (.6), (1), (1), (.4), (1\2\3\4), (1\1\1), 1, 0, J(0,1,0))
q1 = (&Ma \ &(1) \ &J(5,1,0)); q2 = (&Mb \ &(1) \ &J(5,1,0))
_ss_nls_omp((&q1, &q2), 1)
(*q1[3])' * sqrt(5)
(*q2[3])' * sqrt(5)
_ss_nls_omp((&q1), 1)
q3 = (&Ma \ &(1) \ &J(4,1,0)); _ss_nls_omp((&q1, &q3), 1)
end
* The lower-triangular solve: X = A^-1 B with tolerance-determined rank
trelm: X = .; r = .; _solvelower_u((2), (4,6), X, r); X; r
trelm: A = (2,0,0\1,0,0\1,1,4); B = (2\1\6); X = .; _solvelower_u(A, B, X, r, 0); X; r
trelm: A = (2,0\1,4); _solvelower_u(A, (1\3), X, r, 0, 1); X; r
trelm: _solvelower_u(A, (1\3), X, r, 3); X; r
trelm: _solvelower_u(A, (1\3), X); X
trelm: C = (2+1i,0\1,1i); B = (1,1i,2\0,1,1); X = 0i; _solvelower_u(C, B, X); X; C*X - B
trelm: _solvelower_u(C, B, X, r, 0, 1)
trelm: _solvelower_u(C, (1,2), X)
trelm: _solvelower_u((1,2), (1,2), X)
trelm: X = .; _solvelower_u(A, (1\3), "X")
trelm: _solvelower_u(A, (1\3), X, r, (0,0))
trelm: _solvelower_u(A, (1\3), X, r, "0")
