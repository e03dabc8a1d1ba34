* invsym() inverts a symmetric matrix by the sweep; only the upper triangle is read
trelm: invsym((2,1\1,2))
trelm: invsym((2,1\99,2))
trelm: X=(1,2,3\4,5,6\7,8,10\1,0,1)
trelm: S=X'X
trelm: abs(invsym(S)*S-I(3)) :< 1e-10
* Pivots below their tolerance are dropped: their row and column are zero
trelm: invsym((4,2\2,1))
trelm: invsym(4)
trelm: invsym(0)
trelm: invsym(-3)
* The third column is the sum of the first two: one column goes
trelm: X=(1,2,3\4,5,9\7,8,15\1,0,1)
trelm: S=X'X
trelm: Si=invsym(S)
trelm: Si
trelm: abs(Si[(1,3),(1,3)]*S[(1,3),(1,3)]-I(2)) :< 1e-10
trelm: Si=invsym(S,(1,2))
trelm: Si
trelm: abs(Si[|1,1\2,2|]*S[|1,1\2,2|]-I(2)) :< 1e-10
trelm: invsym(S,(3,1))
trelm: invsym(S,J(1,0,.))
* Missing values give a matrix of missing values, not an error
trelm: invsym((1,.\.,1))
trelm: A=(1,2\.,4)
trelm: _invsym(A)
trelm: A
* _invsym() works in place
trelm: A=(4,2\2,3)
trelm: _invsym(A)
trelm: A
trelm: A=J(0,0,.)
trelm: _invsym(A)
trelm: rows(A), cols(A)
trelm: rows(invsym(J(0,0,.)))
* Bad arguments
trelm: invsym((1,2\2,5),(2.7,2.2))
trelm: invsym((1,2\2,5),(1,2,1))
trelm: invsym((1,2\2,5),0)
trelm: invsym((1,2\2,5),3)
trelm: invsym((1,2\2,5),(1,2\2,1))
trelm: invsym((1,2\2,5),"a")
trelm: invsym((1,2,3\4,5,6))
trelm: invsym(("a","b"\"c","d"))
trelm: invsym((1,2\2,5)*1i)
trelm: invsym(&A)
* A view is refused, as the matrix or as the order
set obs 1
generate x = 2
trelm: V=.; ov_view(V,1,1)
trelm: invsym(V)
trelm: invsym(4,V)
* Large orders: the pivots are swept in blocks; drops, zeros and the kept inverse as for small ones
trelm: n=150; v=(1::(n+10)*n)/((n+10)*n+1); for (k=1;k<=40;k++) v=4*v:*(1:-v); X=colshape(v', n)
trelm: X[.,64]=X[.,62]+X[.,63]; X[.,65]=X[.,1]-X[.,2]; X[.,100]=2*X[.,99]; X[.,150]=X[.,3]+X[.,149]
trelm: S=cross(X,X); G=invsym(S,1..n)
trelm: sum(diagonal(G):==0), all(G[(64,65,100,150),.]:==0), all(G[.,(64,65,100,150)]:==0), issymmetric(G)
trelm: K=(1..63,66..99,101..149); mreldif(G[K,K]*S[K,K], I(cols(K))) < 1e-8
trelm: T=S; _invsym(T,1..n); T==G
trelm: H=invsym(S); sum(diagonal(H):==0), issymmetric(H), mreldif(H*S*H, H) < 1e-8, mreldif(S*H*S, S) < 1e-8
* Only the upper triangle is read, and a missing value anywhere gives missing values
trelm: T=S; T[150,1]=1e300; T[70,3]=-5; invsym(T,1..n)==G
trelm: T[70,3]=.; missing(invsym(T)) == n*n
trelm: n=129; v=(1::(n+10)*n)/((n+10)*n+1); for (k=1;k<=40;k++) v=4*v:*(1:-v); X=colshape(v', n); S=cross(X,X)
trelm: mreldif(invsym(S)*S, I(n)) < 1e-8
trelm: n=200; v=(1::(n+10)*n)/((n+10)*n+1); for (k=1;k<=40;k++) v=4*v:*(1:-v); X=colshape(v', n); S=cross(X,X)
trelm: mreldif(invsym(S)*S, I(n)) < 1e-8
