* Timings of the Trelm linear-algebra built-ins on an n x n matrix; run as
*   build/orvel -q < bench/linalg/trelm_linalg.do   (n from the first line)
* and compare with numpy_linalg.py on the same data generator and threads.
trelm: n=1000
trelm: v=(1::n*n)/(n*n+1); for (k=1;k<=40;k++) v=4*v:*(1:-v); A=colshape(v',n); S=cross(A,A)+n*I(n); b=A[.,1]
timer clear
timer on 1
trelm: C=S; _cholesky(C)
timer off 1
timer on 2
trelm: G=invsym(S)
timer off 2
timer on 3
trelm: H=A; tau=.; p=.; _hqrdp_la(H,tau,p); y=b; _hqrdmult(H,tau,1,y)
timer off 3
timer on 4
trelm: T=A; s=.; _svd_la(T,s)
timer off 4
timer on 5
trelm: T=S; X=.; L=.; _symeigen_la(1,T,X,L)
timer off 5
timer on 6
trelm: T=A; y=b; _lusolve_la(T,y)
timer off 6
timer on 7
trelm: T=A; blk=.; _luinv_la(T,blk)
timer off 7
timer list
