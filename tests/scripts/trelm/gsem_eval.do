* Generalized SEM evaluators of the families without an ancillary parameter
* (ids 1 to 9): lnf with d/d eta and d2/d eta2, and the third and fourth
* derivatives for the Laplace approximation
trelm
lnf = g = h = .
d = __gsem_eval_noaux(2,2,1,1,20,0,lnf,g,h)
(lnf, g, h), (rows(d), cols(d))
d = __gsem_eval_noaux(2,2,1,0,20,0,lnf,g,h)
printf("%18.10f %14.10f %14.10f\n", lnf, g, h)
printf("%18.10f\n", ln(1/(1 + exp(18))))
d = __gsem_eval_noaux(3,2,1,0,-7,0,lnf,g,h)
(lnf, g, h)
d = __gsem_eval_noaux(3,2,1,1,-7,0,lnf,g,h)
printf("%18.10f %18.10f\n", lnf, ln(normal(-6)))
end

* Every id against its log-likelihood written out, its derivatives against
* differences of the lower ones (columns: id, lnf, g, h, d3, d4 agree)
trelm
real colvector nx_ref(real scalar id, real matrix y, real colvector eta, real colvector m)
{
    real colvector t0
    if (id == 1) return((y:!=0):*ln(1:-exp(-exp(eta))) - (y:==0):*exp(eta))
    if (id == 2) return(y:*ln(1:/(1:+exp(-eta))) + (1:-y):*ln(1:/(1:+exp(eta))))
    if (id == 3) return(y:*ln(normal(eta)) + (1:-y):*ln(normal(-eta)))
    if (id == 4) return(y:*ln(1:-exp(-exp(eta))) - (m-y):*exp(eta))
    if (id == 5) return(y:*ln(1:/(1:+exp(-eta))) + (m-y):*ln(1:/(1:+exp(eta))))
    if (id == 6) return(y:*ln(normal(eta)) + (m-y):*ln(normal(-eta)))
    if (id == 7) return(eta:*y - exp(eta))
    t0 = y[,2]:*(y[,2]:>0)
    if (id == 8) return(eta:*y[,3] - (y[,1]-t0):*exp(eta))
    return(-(y[,1]-t0):*exp(-eta) - eta:*y[,3])
}
real rowvector nx_check(real scalar id, real matrix y, real colvector eta, real colvector m)
{
    real colvector s, o, f, g, h, f1, g1, h1, f0, g0, h0, a3, a4, b3, b4, c3, c4
    real scalar e, N
    N = rows(y)
    s = J(N,1,1)
    o = J(N,1,0)
    e = 1e-5
    f = g = h = f1 = g1 = h1 = f0 = g0 = h0 = a3 = a4 = b3 = b4 = c3 = c4 = J(N,1,.)
    __gsem_eval_noaux(id,2,s,y,eta,m,o,f,g,h)
    __gsem_eval_noaux(id,2,s,y,eta:+e,m,o,f1,g1,h1)
    __gsem_eval_noaux(id,2,s,y,eta:-e,m,o,f0,g0,h0)
    __gsem_eval_noaux_lap(id,s,y,eta,m,o,a3,a4)
    __gsem_eval_noaux_lap(id,s,y,eta:+e,m,o,b3,b4)
    __gsem_eval_noaux_lap(id,s,y,eta:-e,m,o,c3,c4)
    return((id, mreldif(f,nx_ref(id,y,eta,m)) < 1e-12, mreldif(g,(f1-f0)/(2*e)) < 1e-6,
        mreldif(h,(g1-g0)/(2*e)) < 1e-6, mreldif(a3,(h1-h0)/(2*e)) < 1e-6,
        mreldif(a4,(b3-c3)/(2*e)) < 1e-6))
}
eta = (-2\-.5\.3\1.7\4)
b = (0\1\1\0\1)
m = (5\3\4\6\2)
k = (0\1\2\6\2)
T = (2,0,1\1.5,.5,0\3,-1,1\.7,.2,1\4,1,0)
nx_check(1,b,eta,m) \ nx_check(2,b,eta,m) \ nx_check(3,b,eta,m) \ nx_check(4,k,eta,m) \ nx_check(5,k,eta,m) \ nx_check(6,k,eta,m) \ nx_check(7,k,eta,m) \ nx_check(8,T,eta,m) \ nx_check(9,T,eta,m)
end

* A missing linear predictor is no extreme one: for every link, whatever
* the outcome, the pass stops there with lnf missing (the next row as it
* was), the Laplace terms too (columns: id, y, lnf, next lnf, d3, next d3)
trelm
r = J(0,6,.)
for (id = 1; id <= 7; id++) {
    for (y = 0; y <= 1; y++) {
        f = g = h = a3 = a4 = J(2,1,9)
        __gsem_eval_noaux(id,2,(1\1),(y\y),(.\0),(1\1),(0\0),f,g,h)
        __gsem_eval_noaux_lap(id,(1\1),(y\y),(.\0),(1\1),(0\0),a3,a4)
        r = r \ (id, y, f[1], f[2], a3[1], a3[2])
    }
}
r
end

* Unselected rows get zeros; a failing step stops the pass with that lnf
* missing and the later rows as they were (poisson: exp(800) overflows)
trelm
lnf = g = h = J(4,1,9)
d = __gsem_eval_noaux(7,2,(0\1\1\1),(1\2\3\4),(0\0\800\0),J(4,1,0),lnf,g,h)
lnf, g, h
end
* binomial logit, m = 10: y = m with eta 30 is exactly 0, y = 11 stops
trelm
lnf = g = h = J(3,1,9)
d = __gsem_eval_noaux(5,2,(1\1\1),(10\11\5),(30\0\0),(10\10\10),(0\0\0),lnf,g,h)
lnf, g, h
end
* a missing selection value takes part; xb and offset enter only as their sum
trelm
lnf = g = h = J(2,1,9)
d = __gsem_eval_noaux(7,2,(.\1),(2\2),(1\.25),(-1\-.25),lnf,g,h)
lnf, g, h
end
* t0 = -1 is no delayed entry; at eta 0 id 9 differs from id 8 only in the
* sign of the d-term of the gradient
trelm
lnf = g = J(2,1,.)
d = __gsem_eval_noaux(8,1,(1\1),(3,-1,1\3,0,1),(0\0),(0\0),lnf,g,h)
lnf, g
d = __gsem_eval_noaux(9,1,(1\1),(3,-1,1\3,0,1),(0\0),(0\0),lnf,g,h)
lnf, g
end

* The order: 0 asks for lnf alone and never looks at g and h; its low 8
* bits count, so 256 is 0 and -1 (255) asks for everything
trelm
lnf = .; g = "g"; h = J(3,3,0)
d = __gsem_eval_noaux(7,0,1,2,0,0,lnf,g,h)
lnf
g
lnf = .
d = __gsem_eval_noaux(7,256,1,2,0,0,lnf,g,h)
lnf
g
g = .
d = __gsem_eval_noaux(7,1.9,1,2,0,0,lnf,g,h)
lnf, g
h = .
d = __gsem_eval_noaux(7,-1,1,2,0,0,lnf,g,h)
lnf, g, h
end
* an id is truncated: 7.9 is 7
trelm
lnf = .
d = __gsem_eval_noaux(7.9,0,1,2,0,0,lnf,g,h)
lnf
end

* Checks stop at the first bad argument and write nothing
set obs 2
generate t = 2
generate t0 = 0
generate d = 1
trelm
lnf = 5; g = h = 6
d = __gsem_eval_noaux(5,2,1,1,0,0,lnf,g,h)
d = __gsem_eval_noaux(6,2,1,1,0,0,lnf,g,h)
d = __gsem_eval_noaux(10,2,1,1,0,0,lnf,g,h)
d = __gsem_eval_noaux(0,2,1,1,0,0,lnf,g,h)
d = __gsem_eval_noaux(.,2,1,1,0,0,lnf,g,h)
d = __gsem_eval_noaux((2,2),2,1,1,0,0,lnf,g,h)
d = __gsem_eval_noaux("2",2,1,1,0,0,lnf,g,h)
d = __gsem_eval_noaux(2,(2\2),1,1,0,0,lnf,g,h)
d = __gsem_eval_noaux(2,2,1,(1,1),0,0,lnf,g,h)
d = __gsem_eval_noaux(2,2,1,"1",0,0,lnf,g,h)
d = __gsem_eval_noaux(2,2,(1\1),1,0,0,lnf,g,h)
d = __gsem_eval_noaux(2,2,1,1,0,(0,0),lnf,g,h)
d = __gsem_eval_noaux(2,2,1,1,0,0,lnf,(1\2),h)
d = __gsem_eval_noaux(2,2,1,1,0,0,lnf,g,"h")
lnf, g, h
end
* the survival ids count the columns of y, and refuse a view and strings
trelm
d = __gsem_eval_noaux(8,2,1,(2,0),0,0,lnf,g,h)
Y = .
ov_view(Y, 1, ("t","t0","d"))
d = __gsem_eval_noaux(8,2,1,Y,0,0,lnf,g,h)
d = __gsem_eval_noaux(8,2,1,("2","0","1"),0,0,lnf,g,h)
d = __gsem_eval_noaux(8,0,1,Y[1,],0,0,lnf,g,h)
lnf
end
* an output must be an array: a view is refused
trelm
L = .
ov_view(L, 1, "t")
d = __gsem_eval_noaux(7,0,1,2,0,0,L,g,h)
L, isview(L)
end

* Laplace terms: the third and fourth derivatives of the same lnf
trelm
d3 = d4 = .
d = __gsem_eval_noaux_lap(7,1,1,0,0,d3,d4)
d3, d4
d = __gsem_eval_noaux_lap(2,1,1,0,0,d3,d4)
d3, d4
end
* logit at eta 25: y = 1 is exactly 0, y = 0 is evaluated at 18
trelm
d3 = d4 = J(2,1,.)
d = __gsem_eval_noaux_lap(2,(1\1),(1\0),(25\25),(0\0),d3,d4)
d3, d4
e3 = e4 = .
d = __gsem_eval_noaux_lap(2,1,0,18,0,e3,e4)
e3, e4
end
* exponential PH and AFT at eta 0: d3 of opposite sign, the same d4
trelm
d3 = d4 = J(2,1,.)
d = __gsem_eval_noaux_lap(8,(1\1),(3,1,1\3,1,0),(0\0),(0\0),d3,d4)
d3, d4
d = __gsem_eval_noaux_lap(9,(1\1),(3,1,1\3,1,0),(0\0),(0\0),d3,d4)
d3, d4
end
* a count above the denominator: logit evaluates it, cloglog and probit stop
trelm
d3 = d4 = J(2,1,7)
d = __gsem_eval_noaux_lap(5,(1\1),(4\1),(0\0),(3\3),(0\0),d3,d4)
d3, d4
d3 = d4 = J(2,1,7)
d = __gsem_eval_noaux_lap(4,(1\1),(4\1),(0\0),(3\3),(0\0),d3,d4)
d3, d4
d3 = d4 = J(2,1,7)
d = __gsem_eval_noaux_lap(6,(1\1),(4\1),(0\0),(3\3),(0\0),d3,d4)
d3, d4
end
* an unselected row gets zeros
trelm
d = __gsem_eval_noaux_lap(7,(0\1),(1\1),(0\0),(0\0),d3,d4)
d3, d4
d3 = d4 = 9
d = __gsem_eval_noaux_lap(5,1,1,0,0,d3,d4)
d = __gsem_eval_noaux_lap(12,1,1,0,0,d3,d4)
d = __gsem_eval_noaux_lap(8,1,(1,1),0,0,d3,d4)
d = __gsem_eval_noaux_lap(8,1,Y,0,0,d3,d4)
d = __gsem_eval_noaux_lap(7,1,1,0,0,d3,(1\1))
d3, d4
end
