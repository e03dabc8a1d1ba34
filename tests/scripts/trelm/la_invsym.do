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
* Views are refused
set obs 1
generate x = 2
trelm: V=.; ov_view(V,1,1)
trelm: invsym(V)
trelm: invsym(4,V)
