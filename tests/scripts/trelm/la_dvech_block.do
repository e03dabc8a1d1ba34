* Blocks are named by matrix, 1-based corner and size; vec stacks a block's columns
trelm: X=(1,2,3\4,5,6\7,8,9); Y=(2,0,1\1,3,0\0,1,4); W=(1,2,0,1\0,1,3,2\2,0,1,1\1,1,0,2)
trelm: xs=colshape(X[|2,2\3,3|]',1); ys=colshape(Y[|1,2\2,3|]',1); xs', ys'
* _dvech_iphp(): a rectangle of A times one of B is added into G
trelm: G=J(3,3,1); _dvech_iphp(X,1,2,2,3,Y,2,1,G,2,2); G
trelm: G[|2,2\3,3|] == 1 :+ X[|1,2\2,3|]:*Y[|2,1\3,2|]
trelm: G=J(3,3,1); _dvech_iphp(X,2,1,1,3,Y,1,1,G,1,1); sum(G)
* Its rectangle tests come late: the caller's error, G unchanged
trelm: _dvech_iphp(X,1,1,2,2,Y,3,1,G,1,1)
trelm: _dvech_iphp(X,0,1,1,1,Y,1,1,G,1,1)
trelm: sum(G)
trelm: _dvech_iphp(X,1,1,2,2,Y,1,1,G,1,(1,1))
* _dvech_iphpk(): G_s += A_s :* B_s for n x n blocks
trelm: G=J(3,3,1); _dvech_iphpk(X,2,2,Y,1,2,2,G,1,1); G
trelm: G[|1,1\2,2|] == 1 :+ X[|2,2\3,3|]:*Y[|1,2\2,3|]
trelm: G=J(3,3,1); _dvech_iphpk(X,1,1,Y,1,1,0,G,1,1); sum(G)
trelm: _dvech_iphpk(X,0,1,Y,1,1,0,G,1,1)
trelm: _dvech_iphpk(X,2,2,Y,1,2,2,G,3,1)
trelm: _dvech_iphpk(X,2,2,Y,1,2,-1,G,1,1)
* _dvech_svop(): M block := u w' + w u', u and w from one row of X
trelm: M=J(4,4,9); _dvech_svop(X,3,1,2,2,M,2,3); M
trelm: u=X[3,1..2]'; w=X[3,2..3]'; M[|2,3\3,4|] == u*w'+w*u'
trelm: M=J(2,2,0); _dvech_svop(X,1,2,2,2,M,1,1); M == 2*X[1,2..3]'X[1,2..3]
trelm: _dvech_svop(X,4,1,1,2,M,1,1)
trelm: _dvech_svop(X,1,1,3,2,M,1,1)
* _dvech_vqprod(): vec(X_s)' W vec(Y_s)
trelm: o=0; _dvech_vqprod(X,2,2,W,Y,1,2,2,o); o, xs'W*ys
trelm: _dvech_vqprod(X,1,1,W,Y,1,1,3,o)
trelm: _dvech_vqprod(X,3,3,W,Y,1,1,2,o)
* _dvech_qprod(): x' W_n y with x and y taken from rows
trelm: o=0; _dvech_qprod(X,2,1,W,Y,3,2,2,o); o, X[2,1..2]*W[|1,1\2,2|]*Y[3,2..3]'
trelm: _dvech_qprod(X,2,1,(1,2),Y,3,2,2,o)
trelm: _dvech_qprod(X,2,3,W,Y,3,2,2,o)
* _dvech_vabdvc(): a row of E += (vec(A_s)'B) :* vec(D_s)', or -= without the flag
trelm: E=J(2,4,1); _dvech_vabdvc(X,2,2,W,Y,1,2,2,2,1,E); E
trelm: E[2,.] == 1 :+ (xs'W):*ys'
trelm: E=J(2,4,1); _dvech_vabdvc(X,2,2,W,Y,1,2,2,1,0,E); E[1,.] == 1 :- (xs'W):*ys'
trelm: _dvech_vabdvc(X,2,2,W,Y,1,2,2,1,1,J(2,5,0))
trelm: _dvech_vabdvc(X,2,2,W,Y,1,2,2,3,1,E)
trelm: _dvech_vabdvc(X,2,2,(1,2\3,4),Y,1,2,2,1,1,E)
* _dvech_vbx(): the first n elements of a row of Out += v' X_s
trelm: O=J(2,3,1); _dvech_vbx((1\-1),X,2,2,2,2,O); O
trelm: O[2,1..2] == 1 :+ (1,-1)*X[|2,2\3,3|]
trelm: _dvech_vbx((1,2,3),X,2,2,2,2,O)
trelm: _dvech_vbx((1,2),X,2,2,2,3,O)
trelm: _dvech_vbx(J(2,2,1),X,2,2,2,1,O)
* _dvech_vidvbx(): a row of Out += (row of V) :* vec(X_s)'; the flag is truncated
trelm: V=(1,2,3,4\5,6,7,8); O=J(1,4,1); _dvech_vidvbx(1,V,2,X,2,2,2,O,1); O == 1 :+ V[2,.]:*xs'
trelm: O=J(1,4,1); _dvech_vidvbx(.7,V,2,X,2,2,2,O,1); O == 1 :- V[2,.]:*xs'
trelm: O=J(1,4,1); _dvech_vidvbx(-1,V,2,X,2,2,2,O,1); O == 1 :+ V[2,.]:*xs'
trelm: _dvech_vidvbx(1,V,3,X,2,2,2,O,1)
trelm: _dvech_vidvbx(1,V,1,X,2,2,2,J(1,3,0),1)
* _dvech_vaxbx(): V += diag(vec(X_s)) B_s, B_s the n^2 x n^2 block of B
trelm: B=J(5,5,1); B[|2,2\5,5|]=W; V=J(4,4,1); _dvech_vaxbx(X,2,2,B,2,2,2,V); V == 1 :+ (I(4):*xs)*W
trelm: _dvech_vaxbx(X,2,2,B,2,2,2,J(4,3,0))
trelm: _dvech_vaxbx(X,2,2,B,3,2,2,V)
* _dvech_advbxcx(): an M block := A + diag(vec(X_s)), whatever it held
trelm: M=J(5,5,9); _dvech_advbxcx(W,X,2,2,2,M,2,1); M
trelm: M[|2,1\5,4|] == W + I(4):*xs
trelm: _dvech_advbxcx(J(3,3,0),X,2,2,2,M,1,1)
trelm: _dvech_advbxcx(W,X,2,2,2,M,2,3)
* _dvech_vaxbvcx() and _dvech_vaxbvcxp(): M block -= (diag(J) K_s + diag(vec X_s) B diag(vec Y_s))/2
trelm: M=J(4,4,1); _dvech_vaxbvcx(X,2,2,W,Y,1,2,2,M,1,1); M == 1 :- ((I(4):*xs)*W*(I(4):*ys))/2
trelm: K=J(5,5,1); K[|2,2\5,5|]=W'; j=(1\0\2\-1)
trelm: M=J(4,4,1); _dvech_vaxbvcxp(X,2,2,W,Y,1,2,2,j,K,2,2,M,1,1); M == 1 :- ((I(4):*j)*W' + (I(4):*xs)*W*(I(4):*ys))/2
trelm: _dvech_vaxbvcx(X,2,2,(1,2\3,4),Y,1,2,2,M,1,1)
trelm: _dvech_vaxbvcx(X,2,2,W,Y,1,2,2,M,2,1)
trelm: _dvech_vaxbvcxp(X,2,2,W,Y,1,2,2,(1\2\3),K,2,2,M,1,1)
trelm: _dvech_vaxbvcxp(X,2,2,W,Y,1,2,2,J(2,2,0),K,2,2,M,1,1)
trelm: _dvech_vaxbvcxp(X,2,2,W,Y,1,2,2,j,K,3,2,M,1,1)
* Arguments are real arrays and real 1 x 1 values
trelm: _dvech_vbx((1\2),X,2,2,2,"1",O)
trelm: _dvech_iphpk(X,1,1,Y*1i,1,1,1,G,1,1)
