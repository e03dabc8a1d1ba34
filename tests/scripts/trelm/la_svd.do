* _svd_la() with 2 arguments gives the singular values only, descending; A is used up
trelm: A=(3,0\0,4); s=.; _svd_la(A,s); s; rows(A), cols(A)
* With 4 arguments A = U diag(s) Vt
trelm: A=(3,0\0,4); U=.; s=.; Vt=.; _svd_la(A,U,s,Vt); abs(U); s'; abs(Vt)
trelm: A0=(1,2,3\4,5,6\7,8,10\1,0,1); A=A0; _svd_la(A,U,s,Vt); rows(U), cols(U), rows(Vt), cols(Vt)
trelm: abs(U[.,(1,2,3)]*(s:*Vt)-A0) :< 1e-12
trelm: abs(U'U-I(4)) :< 1e-12
trelm: A0=(1,2i\3,4-1i); A=A0; _svd_la(A,U,s,Vt); abs(U*(s:*Vt)-A0) :< 1e-12
* With 3 arguments A keeps its shape and holds the left singular vectors
trelm: A0=(1,2\3,4\5,6); A=A0; s=.; Vt=.; _svd_la(A,s,Vt); rows(A), cols(A), rows(Vt), cols(Vt)
trelm: abs(A*(s:*Vt)-A0) :< 1e-12
trelm: A=(1,2,3\4,5,6); _svd_la(A,s,Vt)
* Missing values flag 1 and fill the outputs
trelm: A=(1,2,3\4,.,6); U=.; s=.; Vt=.; _svd_la(A,U,s,Vt); U; s; Vt
trelm: A=(1,2\.,6\1,1); s=.; Vt=.; _svd_la(A,s,Vt); A; Vt
trelm: A=J(0,5,.); s=.; _svd_la(A,s); rows(s), cols(s)
* Bad arguments
trelm: A=(1,2\3,4); _svd_la(A,U,s,Vt,A)
trelm: _svd_la(A)
trelm: A=("a","b"); _svd_la(A,s)
