* 10^5 calls on a 3 x 3 matrix in a Trelm loop; the empty loop is timer 1.
trelm: A=(4,1,2\1,3,0\2,0,5); b=(1\2\3); N=100000
timer clear
timer on 1
trelm: for (k=1;k<=N;k++) T=A
timer off 1
timer on 2
trelm: for (k=1;k<=N;k++) {; T=A; _cholesky(T); }
timer off 2
timer on 3
trelm: for (k=1;k<=N;k++) G=invsym(A)
timer off 3
timer on 4
trelm: for (k=1;k<=N;k++) {; T=A; tau=.; p=.; _hqrdp_la(T,tau,p); y=b; _hqrdmult(T,tau,1,y); }
timer off 4
timer on 5
trelm: for (k=1;k<=N;k++) {; T=A; s=.; _svd_la(T,s); }
timer off 5
timer on 6
trelm: for (k=1;k<=N;k++) {; T=A; X=.; L=.; _symeigen_la(1,T,X,L); }
timer off 6
timer on 7
trelm: for (k=1;k<=N;k++) {; T=A; y=b; _lusolve_la(T,y); }
timer off 7
timer list
