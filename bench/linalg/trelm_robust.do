* _robust_work() on 10^6 observations, one equation with 19 covariates and
* a constant (k = 20): 50 strata of 20 PSUs with the SRS matrices, then
* the 1,000 PSUs as clusters alone. numpy_robust.py does the same sums.
trelm: r=1000000; v=(1::r*20)/(r*20+1); for (k=1;k<=20;k++) v=4*v:*(1:-v); X=colshape(v',r)'; v=.
trelm: s=X[.,20]:-.5; X=X[.,1..19]; str=ceil((1::r)/20000); psu=ceil((1::r)/1000); one=J(r,1,1); E=J(0,1,0)
timer clear
timer on 1
trelm: V=0; V2=0; V3=0; _robust_work(V, V2, V3, sm=., ., ., a7=., a8=., a9=., E, s, &X, 1, E, one, one, 0, 1, E, str, psu, J(0,2,0), 1, 1)
timer off 1
trelm: V[1..3,1..3]
timer on 2
trelm: V=0; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, s, &X, 1, E, one, one, 0, 1, E, E, psu, J(0,2,0), 1, 1)
timer off 2
trelm: V[1..3,1..3]
timer list
