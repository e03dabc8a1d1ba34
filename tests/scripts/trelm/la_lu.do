* _lud2_la() factors A in place: P A = L U, pivots as LAPACK's interchanges
trelm: A=(1,2\3,4); p=.; b=.; _lud2_la(A,p,b); A; p; b
trelm: A=(1,2,3\4,5,6\7,8,10\1,0,1); p=.; b=.; _lud2_la(A,p,b); p'
trelm: L=A[.,(1,2,3)]; U=A[(1,2,3),.]
trelm: L=(1,0,0\L[2,1],1,0\L[3,1],L[3,2],1\L[4,1],L[4,2],L[4,3]); U=(U[1,.]\0,U[2,(2,3)]\0,0,U[3,3])
* p = (3,4,3): rows 1 and 3, then 2 and 4 are interchanged
trelm: abs(L*U-(7,8,10\1,0,1\1,2,3\4,5,6)) :< 1e-12
trelm: A=(1,.\3,4); p=.; _lud2_la(A,p,b); A; p
trelm: A=J(3,0,.); p=.; _lud2_la(A,p,b); rows(p), cols(p)
trelm: A=(1,2\3,4); p=.; _lud2_la(A,p,(1,2))
trelm: A=(1,2\3,4); p=.; _lud2_la(A,p,"b")
* _lusolve_la() replaces B by the solution and uses A up; 1 flags a singular A
trelm: A=(2,0\0,4); B=(2\8); _lusolve_la(A,B); B'; rows(A), cols(A)
trelm: A=(1,2,3\4,5,6\7,8,10); B=(1,0\0,1\2,2); X=B; _lusolve_la(A,X)
trelm: abs((1,2,3\4,5,6\7,8,10)*X-B) :< 1e-12
trelm: A=(2,1i\-1i,2); B=(1\1i); X=B; _lusolve_la(A,X); abs((2,1i\-1i,2)*X-B) :< 1e-12
trelm: A=(1,1\1,1+1e-15); B=(1\2); _lusolve_la(A,B); B'
trelm: A=(1,1\1,1+1e-15); B=(1\2); _lusolve_la(A,B,-1e-16)
trelm: A=(1,1\1,1+1e-15); B=(1\2); _lusolve_la(A,B,.)
trelm: A=(1,0,0\0,1e-20,0\0,0,5); B=(1\1\1); _lusolve_la(A,B)
* An exactly singular A is singular even with no tolerance left
trelm: A=(1,1\1,1); B=(1\2); _lusolve_la(A,B,0); B'
trelm: A=(2,0\0,4); B=(2\.); _lusolve_la(A,B); B'
trelm: A=J(0,0,.); B=J(0,2,.); _lusolve_la(A,B)
* _luinv_la() replaces A by its inverse
trelm: A=(4,7\2,6); b=.; _luinv_la(A,b); A; b
trelm: A=(1,2,3\4,5,6\7,8,10); Ai=A; _luinv_la(Ai,b); abs(Ai*A-I(3)) :< 1e-12
trelm: A=(2,1i\-1i,2); Ai=A; _luinv_la(Ai,b); abs(Ai*A-I(2)) :< 1e-12
trelm: A=(1,2\2,4); _luinv_la(A,b); A
trelm: A=(1,.\2,4); _luinv_la(A,b); A
trelm: A=J(0,0,.); b=.; _luinv_la(A,b); b
* Bad arguments
trelm: A=(1,2,3\4,5,6); _luinv_la(A,b)
trelm: A=(1,2\3,4); _luinv_la(A,(1,2))
trelm: A=(1,2\3,4); _luinv_la(A,b,"t")
trelm: A=(1,2\3,4); B=(1\2\3); _lusolve_la(A,B)
trelm: A=(1,2\3,4); B=(1\2)*1i; _lusolve_la(A,B)
trelm: A=(1,2\3,4); B=(1\2\3)*1i; _lusolve_la(A,B)
trelm: A=(1,2\3,4); B=("a"\"b"); _lusolve_la(A,B)
trelm: A=(1,2\3,4); B=(1\2); _lusolve_la(A,B,(1,2))
