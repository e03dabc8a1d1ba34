* _hqrdp_la() factors A P = Q R in place; p names the original columns
trelm: A=(1,0\0,2\0,0); tau=.; p=.; _hqrdp_la(A,tau,p); p; abs(A[1,1]), abs(A[2,2])
trelm: A=(1,0\0,2\0,0); tau=.; p=(1,0); _hqrdp_la(A,tau,p); p
trelm: A0=(1,2,3\4,5,6\7,8,10\1,0,1); H=A0; tau=.; p=.; _hqrdp_la(H,tau,p); p
trelm: R=(H[1,.]\0,H[2,(2,3)]\0,0,H[3,3]); Q=H; _hqrdq1(Q,tau)
trelm: abs(Q*R-A0[.,p]) :< 1e-12
trelm: abs(Q'Q-I(3)) :< 1e-12
* Q' B then Q (Q' B) gives B back; a QR least-squares solve
trelm: B=(1\2\3\4); C=B; _hqrdmult(H,tau,1,C); _hqrdmult(H,tau,0,C); abs(C-B) :< 1e-12
trelm: y=(1\2\3\5); c=y; _hqrdmult(H,tau,1,c); c=c[(1,2,3)]
trelm: b=J(3,1,0); b[3]=c[3]/R[3,3]; b[2]=(c[2]-R[2,3]*b[3])/R[2,2]; b[1]=(c[1]-R[1,2]*b[2]-R[1,3]*b[3])/R[1,1]
trelm: abs(A0[.,p]'(A0[.,p]*b-y)) :< 1e-10
* Complex matrices
trelm: A0=(1,2i\3,4\1i,1); H=A0; tau=.; p=.; _hqrdp_la(H,tau,p); Q=H; _hqrdq1(Q,tau)
trelm: R=(H[1,.]\0,H[2,2]); abs(Q*R-A0[.,p]) :< 1e-12
trelm: B=(1\1i\2); C=B; _hqrdmult(H,tau,1,C); _hqrdmult(H,tau,0,C); abs(C-B) :< 1e-12
* Missing values are no error
trelm: A=(1,.\3,4\5,6); tau=.; p=.; _hqrdp_la(A,tau,p); A; tau; p
trelm: H=(1,2\.,4\5,6); Q=H; _hqrdq1(Q,(1,1)); Q
trelm: H=(1,2\3,4\5,6); C=(1\.\3); _hqrdmult(H,(1,1),0,C); C'
trelm: A=J(2,0,.); tau=.; p=.; _hqrdp_la(A,tau,p); rows(p), cols(p), cols(tau)
* Bad arguments
trelm: A=(1,0\0,2\0,0); tau=.; p=(2,0); _hqrdp_la(A,tau,p)
trelm: A=(1,0\0,2\0,0); tau=.; p=(0,0,0); _hqrdp_la(A,tau,p)
trelm: A=(1,0,0\0,2,0); tau=.; p=.; _hqrdp_la(A,tau,p)
trelm: A=(1,0\0,2\0,0); tau=.; p=(0\0); _hqrdp_la(A,tau,p)
trelm: A=(1,0\0,2\0,0); tau=.; p="a"; _hqrdp_la(A,tau,p)
trelm: A=("a","b"); tau=.; p=.; _hqrdp_la(A,tau,p)
* tau must hold a factor for every column of H
trelm: H=(1,2\3,4\5,6); Q=H; _hqrdq1(Q,1)
trelm: H=(1,2\3,4\5,6); C=(1\2\3); _hqrdmult(H,1,0,C)
trelm: H=(1,2,3\4,5,6); Q=H; _hqrdq1(Q,(1,1,1))
trelm: H=(1,2\3,4\5,6); Q=H; _hqrdq1(Q,(1,1)*1i)
trelm: H=(1,2\3,4\5,6); Q=H; _hqrdq1(Q,(1\1))
trelm: H=(1,2\3,4\5,6); C=(1\2); _hqrdmult(H,(1,1),0,C)
trelm: H=(1,2\3,4\5,6); C=(1\2\3)*1i; _hqrdmult(H,(1,1),0,C)
trelm: H=(1,2\3,4\5,6); C=(1\2\3); _hqrdmult(H,(1,1),(0,1),C)
trelm: H=(1,2\3,4\5,6); C=(1\2\3); _hqrdmult(H,(1,1),"t",C)
