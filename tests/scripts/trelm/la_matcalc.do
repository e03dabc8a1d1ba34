* _dmatrix_u() sets the ones of the duplication matrix: D vech(A) = vec(A)
trelm: D=J(9,6,0); _dmatrix_u(D,3); D
trelm: D[4,2]
trelm: A=(1,2,4\2,3,5\4,5,6); v=J(6,1,0); _vech_u(A,v); D*v == colshape(A',1)
* Only the ones are written: a target of sevens keeps the rest
trelm: D=J(9,6,7); _dmatrix_u(D,3); sum(D:==1), sum(D:==7)
trelm: L=J(6,9,7); _lmatrix_u(L,3); sum(L:==1), sum(L:==7)
trelm: K=J(4,4,7); _kmatrix_u(K,2,2); sum(K:==1), sum(K:==7)
* A count is truncated; 0 works on empty targets; below 0 is out of range
trelm: D=J(4,3,0); _dmatrix_u(D,2.9); D
trelm: D=J(0,0,0); _dmatrix_u(D,0); rows(D), cols(D)
trelm: _dmatrix_u(J(0,0,0),-1)
trelm: _dmatrix_u(J(4,3,0),.)
trelm: _dmatrix_u(J(9,5,0),3)
trelm: _dmatrix_u(J(9,6,0),(3,3))
trelm: _dmatrix_u(J(9,6,"a"),3)
trelm: _dmatrix_u(J(9,6,0),"3")
* _lmatrix_u(): L vec(A) = vech(A) for any square A
trelm: A=(1,2,3\4,5,6\7,8,9); L=J(6,9,0); _lmatrix_u(L,3); v=J(6,1,0); _vech_u(A,v)
trelm: (L*colshape(A',1))', v'
trelm: _lmatrix_u(J(9,6,0),3)
* _kmatrix_u(): K vec(A) = vec(A')
trelm: K=J(6,6,0); _kmatrix_u(K,2,3); K*(1\4\2\5\3\6)
trelm: A=(1,2,3\4,5,6); K*colshape(A',1) == colshape(A,1)
trelm: _kmatrix_u(J(6,5,0),2,3)
trelm: _kmatrix_u(J(6,6,0),2,2)
trelm: _kmatrix_u(J(6,6,0),2,-3)
* _vec_u() stacks the columns, both planes of a complex matrix
trelm: v=J(6,1,0); _vec_u((1,2,3\4,5,6),v); v'
trelm: v=J(4,1,0i); _vec_u((1+1i,2\3,4-2i),v); v
trelm: v=J(0,1,0); _vec_u(J(0,3,0),v); rows(v)
trelm: _vec_u((1,2\3,4),J(4,1,0i))
trelm: _vec_u((1,2\3,4),J(2,2,0))
trelm: _vec_u((1,2\3,4),J(1,4,0))
trelm: _vec_u(("a"\"b"),J(3,1,""))
trelm: _vec_u(("a"\"b"),J(2,1,""))
* _vech_u(): the lower triangle by columns; a nonzero flag leaves the diagonal out
trelm: v=J(3,1,0); _vech_u((1,2\3,4),v); v
trelm: v=J(1,1,0); _vech_u((1,2\3,4),v,1); v
trelm: v=J(3,1,0); _vech_u((1,2\3,4),v,.4); v'
trelm: v=J(1,1,0); _vech_u((1,2\3,4),v,-2.5); v
trelm: v=J(0,1,0); _vech_u((5),v,1); rows(v)
trelm: v=J(3,1,0i); _vech_u((1,2\3i,4),v); v
trelm: _vech_u((1,2,3\4,5,6),J(3,1,0))
trelm: _vech_u((1,2\3,4),J(2,2,0))
trelm: _vech_u((1,2\3,4),J(2,1,0))
trelm: _vech_u((1,2\3,4),J(3,1,0),(1,1))
trelm: _vech_u((1,2\3,4),J(3,1,0),"1")
trelm: _vech_u((1,2\3,4),J(3,1,""))
* _diag() sets the diagonal from a scalar or a vector of min(rows, cols)
trelm: A=J(2,4,0); _diag(A,5); A
trelm: _diag(A,(1,2,3))
trelm: A
trelm: _diag(A,(7\8)); A
trelm: A=J(0,3,0); _diag(A,5); rows(A), cols(A)
trelm: _diag(A,(1,2))
trelm: A=J(2,2,1i); _diag(A,(3,4)); A
trelm: A=J(2,3,1); _diag(A,2-1i); A
trelm: A=J(2,2,1); _diag(A,"a")
trelm: A
trelm: _diag(A,J(2,2,0))
* Matrices must be arrays: a view onto the dataset is refused, and its cells stay
set obs 1
generate x = 0
trelm: V=.; ov_view(V,1,1); _diag(V,1)
list x
trelm: _dmatrix_u(V,1)
* The flag of _vech_u() may be a view: its value 0 keeps the diagonal
replace x = 0
trelm: v=J(1,1,0); _vech_u((3),v,V); v
