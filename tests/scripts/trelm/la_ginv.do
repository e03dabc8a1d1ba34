* _svd_2() leaves U in A, with A = U diag(w) V'
trelm: A=(3,0\0,4\0,0); w=.; V=.; _svd_2(A,w,V); w; abs(A*(w':*V')-(3,0\0,4\0,0)) :< 1e-12
trelm: A0=(1,2,3\4,5,6\7,8,10\1,0,1); A=A0; _svd_2(A,w,V)
trelm: abs(A*(w':*V')-A0) :< 1e-12
trelm: abs(A'A-I(3)) :< 1e-12; abs(V'V-I(3)) :< 1e-12
trelm: A=J(3,0,.); _svd_2(A,w,V); rows(w), cols(w), rows(V), cols(V)
* Errors of the decomposition
trelm: A=(1,2,3\4,5,6); _svd_2(A,w,V)
trelm: A=(1,2\3,.\5,6); _svd_2(A,w,V)
trelm: A=(1,2\3,4\5,6)*1i; _svd_2(A,w,V)
trelm: A=(1,2\3,4); _svd_2(A,A,V)
trelm: A=(1,2\3,4); _svd_2(A,w,w)
* ginvr() is the generalized inverse; small singular values count as zero
trelm: ginvr(I(2))
trelm: ginvr((1\2\2)) :* 9
trelm: ginvr((1,0\0,1e-8))
trelm: ginvr(J(2,2,0))
trelm: X=(1,2,3\4,5,9\7,8,15\1,0,1); G=ginvr(X)
trelm: abs(X*G*X-X) :< 1e-10; abs(G*X*G-G) :< 1e-10
trelm: abs((X*G)'-X*G) :< 1e-10; abs((G*X)'-G*X) :< 1e-10
trelm: _ginvEditVal=1e-10
trelm: ginvr((1,0\0,1e-8))
trelm: ginvr((1\.))
trelm: ginvr((1,2,3\4,5,6))
trelm: ginvr((1,2\3,4)*1i)
trelm: ginvr("a")
