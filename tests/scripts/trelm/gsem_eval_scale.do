* Generalized SEM evaluators of the families with an ancillary parameter
* (ids 10 to 23): __gsem_eval_scale() gives the gradient in (eta, a) and
* the three Hessian entries, __gsem_Aeval_scale() those in eta alone
trelm
lnf = .; g = J(1,2,.); h = J(1,3,.)
d = __gsem_eval_scale(15,1,1,(2,0,1),0,0,0,lnf,g,h)
printf("%12.8f %12.8f %12.9f\n", lnf, g[1], g[2])
printf("%12.8f %12.9f\n", ln(2) - 2, 1 - ln(2))
d = __gsem_eval_scale(11,2,1,(0,0,.,.),0,0,1,lnf,g,h)
printf("%12.9f %12.9f\n", lnf, -ln(2*c("pi"))/2)
d = __gsem_eval_scale(13,2,1,0,0,0,0,lnf,g,h)
printf("%12.9f %12.9f\n", lnf, -ln(2))
d = __gsem_eval_scale(20,2,1,.5,0,0,0,lnf,g,h)
printf("%12.9f %12.9f\n", lnf, ln(2) - ln(c("pi")))
end

* Every id against its log-likelihood written out, both forms' derivatives
* against differences of lnf and of the gradient, and the A form against
* the E form's eta entries (columns: id, lnf, g_eta, g_a, h_ee, h_ea, h_aa,
* A lnf, A g, A h agree)
trelm
real colvector sc_ref(real scalar id, real matrix y, real colvector eta, real scalar a)
{
    real colvector t, t0, d, e0, L, L0, z, z0, f, mu, r, P
    real scalar k, s, i, lo, hi, cg
    if (id == 11) {
        f = J(rows(y),1,.)
        s = sqrt(a)
        for (i = 1; i <= rows(y); i++) {
            if (y[i,1] == y[i,2]) f[i] = ln(normalden((y[i,1]-eta[i])/s)/s)
            else {
                hi = y[i,2] < . ? y[i,2] : y[i,4]
                lo = y[i,1] < . ? y[i,1] : y[i,3]
                f[i] = ln((hi < . ? normal((hi-eta[i])/s) : 1) - (lo < . ? normal((lo-eta[i])/s) : 0))
            }
            if (y[i,3] < . | y[i,4] < .) {
                f[i] = f[i] - ln((y[i,4] < . ? normal((y[i,4]-eta[i])/s) : 1) - (y[i,3] < . ? normal((y[i,3]-eta[i])/s) : 0))
            }
        }
        return(f)
    }
    if (id == 12) return(-((y - exp(eta)):^2/a :+ ln(2*c("pi")) :+ ln(a))/2)
    if (id == 13) {
        k = exp(-a)
        mu = exp(eta)
        return(lngamma(k:+y) - lngamma(y:+1) :- lngamma(k) + k*ln(k:/(k:+mu)) + y:*ln(mu:/(k:+mu)))
    }
    if (id == 14) {
        s = exp(a)
        r = exp(eta)/s
        return(lngamma(y+r) - lngamma(y:+1) - lngamma(r) + y*ln(s/(1+s)) - r*ln(1+s))
    }
    if (id >= 19 & id <= 21) {
        if (id == 19) mu = 1 :- exp(-exp(eta))
        else if (id == 20) mu = 1 :/ (1 :+ exp(-eta))
        else mu = normal(eta)
        s = exp(a)
        return(lngamma(s) :- (lngamma(mu*s) + lngamma((1:-mu)*s)) + (mu*s:-1):*ln(y) + ((1:-mu)*s:-1):*ln(1:-y))
    }
    if (id == 22 | id == 23) {
        cg = id == 22 ? a : 1/(1+exp(-a))
        P = 1:/(1:+exp(-eta))
        return(y:*ln(cg:+(1-cg)*P) + (1:-y):*ln((1-cg)*(1:-P)))
    }
    t = y[,1]
    d = y[,3]:!=0
    e0 = y[,2]:>0
    t0 = y[,2] + (1:-e0)
    L = ln(t)
    L0 = ln(t0)
    if (id == 10) {
        k = exp(-2*a)
        f = d:*(k*ln(k) - lngamma(k) :- k*(eta + t:*exp(-eta)) + (k-1)*L)
        f = f + (1:-d):*ln(gammaptail(k, k*t:*exp(-eta)))
        return(f - e0:*ln(gammaptail(k, k*t0:*exp(-eta))))
    }
    if (id == 15 | id == 16) {
        s = exp(a)
        z = id == 15 ? eta + s*L : s*(L - eta)
        z0 = id == 15 ? eta + s*L0 : s*(L0 - eta)
        return(d:*(z:+a) - exp(z) + e0:*exp(z0))
    }
    if (id == 17) {
        s = exp(a)
        f = d:*(-ln(2*c("pi"))/2 :- L :- a :- ((L - eta)/s):^2/2) + (1:-d):*ln(normal((eta - L)/s))
        return(f - e0:*ln(normal((eta - L0)/s)))
    }
    s = exp(a)
    z = (L - eta)/s
    z0 = (L0 - eta)/s
    f = (1:+d):*ln(1:/(1:+exp(z))) + d:*(z - L :- a)
    return(f - e0:*ln(1:/(1:+exp(z0))))
}
real rowvector sc_check(real scalar id, real matrix y, real colvector eta, real scalar a)
{
    real colvector s, o, f, f1, f0, fa1, fa0, fA, gA, hA
    real matrix g, g1, g0, ga1, ga0, h, hx
    real scalar e, N
    N = rows(y)
    s = J(N,1,1)
    o = J(N,1,0)
    e = 1e-5
    f = f1 = f0 = fa1 = fa0 = fA = gA = hA = J(N,1,.)
    g = g1 = g0 = ga1 = ga0 = J(N,2,.)
    h = hx = J(N,3,.)
    __gsem_eval_scale(id,2,s,y,eta,o,a,f,g,h)
    __gsem_eval_scale(id,2,s,y,eta:+e,o,a,f1,g1,hx)
    __gsem_eval_scale(id,2,s,y,eta:-e,o,a,f0,g0,hx)
    __gsem_eval_scale(id,2,s,y,eta,o,a+e,fa1,ga1,hx)
    __gsem_eval_scale(id,2,s,y,eta,o,a-e,fa0,ga0,hx)
    __gsem_Aeval_scale(id,2,s,y,eta,o,a,fA,gA,hA)
    return((id, mreldif(f,sc_ref(id,y,eta,a)) < 1e-12,
        mreldif(g[,1],(f1-f0)/(2*e)) < 1e-6, mreldif(g[,2],(fa1-fa0)/(2*e)) < 1e-6,
        mreldif(h[,1],(g1[,1]-g0[,1])/(2*e)) < 1e-6, mreldif(h[,2],(ga1[,1]-ga0[,1])/(2*e)) < 1e-6,
        mreldif(h[,3],(ga1[,2]-ga0[,2])/(2*e)) < 1e-6,
        mreldif(fA,f) < 1e-12, mreldif(gA,g[,1]) < 1e-12, mreldif(hA,h[,1]) < 1e-12))
}
T = (2,0,1\1.5,.5,0\.8,0,0\3,1,1\.6,.2,0)
eta = (.2\-.3\.5\.1\-.8)
G = (1.2,1.2,.,.\.5,2,.,.\.,.3,.,.\.8,.,.,.\1,1,-1,3\.2,.9,-.5,.\.,.,0,2.5)
etaG = (.3\1\-.2\.4\0\.6\1.1)
Y = (2\.5\3.1\1\0)
K = (0\3\1\7\2)
B = (.3\.75\.5\.1\.92)
Q = (1\0\1\0\1)
eQ = (-1\.5\2\-3\0)
sc_check(10,T,eta,.3) \ sc_check(10,T,eta,0) \ sc_check(11,G,etaG,1.7) \ sc_check(12,Y,eta,.8) \ sc_check(13,K,eta,.2) \ sc_check(14,K,eta,-.3) \ sc_check(15,T,eta,.4) \ sc_check(16,T,eta,.4) \ sc_check(17,T,eta,-.2) \ sc_check(18,T,eta,.3) \ sc_check(19,B,eta,.6) \ sc_check(20,B,eta,.6) \ sc_check(21,B,eta,.6) \ sc_check(22,Q,eQ,.2) \ sc_check(23,Q,eQ,-1)
end

* An invalid ancillary parameter writes only lnf[1] missing (gaussian s2 not
* positive, 3pl guessing probability 1); no error
trelm
lnf = (5\5); g = J(2,2,7); h = J(2,3,7)
d = __gsem_eval_scale(11,2,(1\1),(0,0,.,.\1,1,.,.),(0\0),(0\0),0,lnf,g,h)
lnf, g, h
lnf = (5\5)
d = __gsem_Aeval_scale(11,0,(1\1),(0,0,.,.\1,1,.,.),(0\0),(0\0),-1,lnf,g,h)
lnf
lnf = (5\5)
d = __gsem_eval_scale(22,0,(1\1),(1\0),(0\0),(0\0),1,lnf,g,h)
lnf
end

* Gaussian intervals: below 0 at eta 0 is ln .5; above 10 at eta 0 and s2
* 1: E takes Phi(-10), A computes 1 - Phi(10), which is 0, so A's lnf and
* derivatives are missing and the pass goes on
trelm
lnf = g = h = J(2,1,.)
d = __gsem_Aeval_scale(11,2,(1\1),(.,0,.,.\10,.,.,.),(0\0),(0\0),1,lnf,g,h)
lnf, g, h, (ln(.5)\.)
lnf = J(2,1,.); g = J(2,2,.); h = J(2,3,.)
d = __gsem_eval_scale(11,2,(1\1),(.,0,.,.\10,.,.,.),(0\0),(0\0),1,lnf,g,h)
lnf, (ln(.5)\ln(normal(-10)))
end

* Survival forms: lognormal with t = 0 stops there; Weibull PH and AFT agree
* at eta 0; gamma with x = 0 is the exponential log density
trelm
lnf = J(3,1,9)
d = __gsem_eval_scale(17,0,(1\1\1),(2,0,1\0,0,1\2,0,1),(0\0\0),(0\0\0),0,lnf,g,h)
lnf
lnf = J(2,1,.)
d = __gsem_eval_scale(15,0,(1\1),(3,1.2,1\2,0,0),(0\0),(0\0),.7,lnf,g,h)
lnf
d = __gsem_eval_scale(16,0,(1\1),(3,1.2,1\2,0,0),(0\0),(0\0),.7,lnf,g,h)
lnf
d = __gsem_Aeval_scale(16,0,(1\1),(3,1.2,1\2,0,0),(0\0),(0\0),.7,lnf,g,h)
lnf
lnf = .
d = __gsem_eval_scale(10,0,1,(2,0,1),.5,0,0,lnf,g,h)
lnf, -(.5 + 2*exp(-.5))
end

* Counts, proportions, guessing: nbinomial constant dispersion at y = 0 is
* -r ln(1 + delta); beta stops at y = 0 or 1; 3pl with c = 0 is the
* logistic model; a correct answer above 18 adds nothing, one below -18 and
* a wrong one below -18 are evaluated
trelm
lnf = .
d = __gsem_eval_scale(14,0,1,0,.4,0,.5,lnf,g,h)
lnf, -exp(.4)/exp(.5)*ln(1 + exp(.5))
lnf = J(3,1,9)
d = __gsem_eval_scale(20,0,(1\1\1),(.5\0\.5),(0\0\0),(0\0\0),0,lnf,g,h)
lnf
lnf = J(3,1,9)
d = __gsem_Aeval_scale(21,0,(1\1\1),(.5\1\.5),(0\0\0),(0\0\0),0,lnf,g,h)
lnf
lnf = .
d = __gsem_eval_scale(22,0,1,1,.8,0,0,lnf,g,h)
lnf, ln(1/(1+exp(-.8)))
lnf = J(3,1,.); g = J(3,2,.); h = J(3,3,.)
d = __gsem_eval_scale(23,2,(1\1\1),(1\1\0),(20\-20\-20),(0\0\0),-1,lnf,g,h)
lnf, g, h
cg = 1/(1+exp(1))
ln(cg + (1-cg)/(1+exp(20))), ln((1-cg)*(1-1/(1+exp(20))))
end

* An unselected row gets lnf 0 and zeros in the derivative entries asked for
trelm
lnf = J(2,1,9); g = J(2,2,9); h = J(2,3,9)
d = __gsem_eval_scale(12,1,(0\1),(1\1),(0\0),(0\0),1,lnf,g,h)
lnf, g, h
lnf = J(2,1,9); g = J(2,1,9); h = J(2,1,9)
d = __gsem_Aeval_scale(12,2,(0\1),(1\1),(0\0),(0\0),1,lnf,g,h)
lnf, g, h
end

* Checks in order; a refused call writes nothing
set obs 2
generate t = 2
generate t0 = 0
generate d = 1
trelm
lnf = 5; g = J(1,2,6); h = J(1,3,6)
d = __gsem_eval_scale(9,2,1,(2,0,1),0,0,0,lnf,g,h)
d = __gsem_eval_scale(24,2,1,1,0,0,0,lnf,g,h)
d = __gsem_eval_scale(10,2,1,2,0,0,0,lnf,g,h)
d = __gsem_eval_scale(11,2,1,(0,0,.),0,0,1,lnf,g,h)
V = .
ov_view(V, 1, ("t","t0","d"))
d = __gsem_eval_scale(15,2,1,V,0,0,0,lnf,g,h)
d = __gsem_Aeval_scale(17,2,1,("2","0","1"),0,0,0,lnf,g,h)
d = __gsem_eval_scale(12,2,1,(1,1),0,0,1,lnf,g,h)
d = __gsem_eval_scale(12,2,1,1,(0\0),0,1,lnf,g,h)
d = __gsem_eval_scale(12,2,1,1,0,0,(1,1),lnf,g,h)
d = __gsem_eval_scale(12,2,1,1,0,0,"1",lnf,g,h)
d = __gsem_eval_scale(12,2,1,1,0,0,1,lnf,6,h)
d = __gsem_eval_scale(12,2,1,1,0,0,1,lnf,g,J(1,2,6))
d = __gsem_Aeval_scale(12,2,1,1,0,0,1,lnf,g,h)
lnf, g, h
d = __gsem_eval_scale(12,0,1,1,0,0,1,lnf,"g","h")
lnf
end
