* __gsem_vec2mat(): M[i,j] = v[I[i,j]], indices truncated toward zero; the result is 0 x 0
trelm: M = J(2,2,0) ; d = __gsem_vec2mat((1,3\2.9,2),(10,20,30),M) ; M ; rows(d), cols(d)
* An index outside 1..k stops the call; the elements before it keep their new values
trelm: M = J(2,2,0) ; __gsem_vec2mat((3,2\4,1),(10,20,30),M)
trelm: M
trelm: __gsem_vec2mat((1,.),(10,20,30),J(1,2,0))
trelm: __gsem_vec2mat((1,0.5),(10,20,30),J(1,2,0))
trelm: __gsem_vec2mat((1,1),(10,20,30),J(2,2,0))
trelm: __gsem_vec2mat((1,1),(10\20),J(1,2,0))
trelm: __gsem_vec2mat((1,1),(10,20),("a","b"))
* __gsem_mat2vec(): the first occurrence of each index wins; once v is full no further index is read
trelm: v = (0,0) ; __gsem_mat2vec((2,1,2),(5,6,7),v) ; v
trelm: v = (0,0) ; __gsem_mat2vec((2,1,99),(5,6,7),v) ; v
trelm: v = (9,9,9) ; __gsem_mat2vec((1,2\1,2),(4,5\6,7),v) ; v
trelm: v = (0,0) ; __gsem_mat2vec((1,99),(5,6),v)
trelm: v
trelm: __gsem_mat2vec((1,2),(5,6,7),v)
* __gsem_accum_mat2vec(): every element is added; a failure keeps the sums already made
trelm: v = (10,10) ; __gsem_accum_mat2vec((1,2,1),(1,2,3),v) ; v
trelm: v = (10,10) ; __gsem_accum_mat2vec((1,2\3,1),(1,2\3,4),v)
trelm: v
* __gsem_accum_vechmat2mat(): each vech element goes into the one cell its index pair names
trelm: A = J(3,3,0) ; __gsem_accum_vechmat2mat((1,3\1,3),(1,2,3\10,20,30),A) ; A
trelm: A = J(3,3,0) ; __gsem_accum_vechmat2mat((3,1),(1,2,3),A) ; A
trelm: __gsem_accum_vechmat2mat((1,4),(1,2,3),A)
trelm: __gsem_accum_vechmat2mat((1,3),(1,2),A)
trelm: __gsem_accum_vechmat2mat((1,3),(1,2,3),J(3,2,0))
* __qform_in_vech_rows(): each row vech(V) becomes vech(A'VA) for a lower-triangular A
trelm: S = (1,0,1) ; __qform_in_vech_rows(S,(2,0\1,1)) ; S
* A row with a missing element becomes all missing; the other rows are unaffected
trelm: A = (2,0,0\1,3,0\-1,.5,1) ; V = (4,1,0\1,3,-1\0,-1,2) ; S = ((4,1,0,3,-1,2) \ (1,.,0,1,0,1) \ (1,0,0,1,0,1))
trelm: __qform_in_vech_rows(S,A) ; S
trelm: B = A'*V*A ; C = A'*A ; S[1,.] :- (B[1,1],B[2,1],B[3,1],B[2,2],B[3,2],B[3,3]) \ S[3,.] :- (C[1,1],C[2,1],C[3,1],C[2,2],C[3,2],C[3,3])
* No rows, and a 0 x 0 A with rows of no columns
trelm: S = J(0,3,0) ; __qform_in_vech_rows(S,I(2)) ; rows(S)
trelm: S = J(2,0,0) ; __qform_in_vech_rows(S,J(0,0,0)) ; rows(S), cols(S)
trelm: __qform_in_vech_rows(J(1,3,0),(1,0,0\0,1,0))
trelm: __qform_in_vech_rows(J(1,6,0),I(2))
trelm: __qform_in_vech_rows(J(1,3,0)*1i,I(2))
* __gsem_XL(): covariate rows, with a constant, times the lower triangle of L into columns col to col + f - 1
trelm: X = (1,2\3,4) ; L = (1,99,99\2,3,99\4,5,6) ; R = J(2,4,-1)
trelm: __gsem_XL(R,2,X,1,(1,1,1),L) ; R
trelm: R[.,2..4] :- (X,J(2,1,1))*(1,0,0\2,3,0\4,5,6)
* A selection element of 0 drops its covariate, even a missing one; a missing flag counts as set
trelm: R = J(2,3,0) ; __gsem_XL(R,1,(.,2\.,4),.,(0,1,1),L) ; R
* No covariates: the constant alone; an L of higher order adds its diagonal past the constant
trelm: R = J(3,1,0) ; __gsem_XL(R,1,J(3,0,0),1,1,5) ; R
trelm: R = J(1,3,0) ; __gsem_XL(R,1,2,1,(1,1),L) ; R
* Refused before anything is written: col not whole, below 1, past R; L not square or of order below the row; rows; selection
trelm: R = J(2,4,-1)
trelm: __gsem_XL(R,2.5,X,1,(1,1,1),L)
trelm: __gsem_XL(R,0,X,1,(1,1,1),L)
trelm: __gsem_XL(R,3,X,1,(1,1,1),L)
trelm: __gsem_XL(R,1,X,1,(1,1,1),(1,0\2,3))
trelm: __gsem_XL(R,1,X,0,(1,1),(1))
trelm: __gsem_XL(R,1,X,1,(1,1,1),L[.,1..2])
trelm: __gsem_XL(R,1,X\X,1,(1,1,1),L)
trelm: __gsem_XL(R,1,X,1,(1,1),L)
trelm: __gsem_XL(R,1,J(2,0,0),0,J(1,0,0),(1))
trelm: __gsem_XL(R,1,X,1,(1,1,1)\(1,1,1),L)
trelm: __gsem_XL(R,1,X,1,(1,1,1),"L")
trelm: __gsem_XL(R,(1,2),X,1,(1,1,1),L)
trelm: R
* The covariates may be a view onto the dataset; the output may not
set obs 2
generate a = 2*_n - 1
generate b = 2*_n
trelm: V = . ; ov_view(V,.,.) ; R = J(2,3,0) ; __gsem_XL(R,1,V,1,(1,1,1),L) ; R
trelm: __gsem_XL(V,1,X,1,(1,1,1),L)
* __gsem_dXL(): the same products with the lower-triangular dL whose vech is column col of V
trelm: dV = ((1,2,3,4,5,6)', (6,5,4,3,2,1)') ; D = J(2,3,0)
trelm: __gsem_dXL(D,X,1,(1,1,1),dV,2) ; D
trelm: D :- (X,J(2,1,1))*(6,0,0\5,3,0\4,2,1)
trelm: D = J(2,3,0) ; __gsem_dXL(D,V,1,(1,0,1),dV,1) ; D
trelm: D = J(2,1,0) ; __gsem_dXL(D,J(2,0,0),1,1,(7,8),2) ; D
trelm: __gsem_dXL(D,X,1,(1,1,1),dV[1..5,.],1)
trelm: __gsem_dXL(J(2,3,0),X,1,(1,1,1),dV,1.5)
trelm: __gsem_dXL(J(2,3,0),X,1,(1,1,1),dV,3)
trelm: __gsem_dXL(J(2,2,0),X,1,(1,1,1),dV,1)
trelm: __gsem_dXL(J(2,3,0),X,1,(1,1),dV,1)
* __gsem_xpSy(): x'S_i y added into column col (truncated); a second call adds as much again
trelm: R = J(2,2,0) ; S = (1,2,3\0,1,0) ; x = (1\2) ; y = (3\4)
trelm: __gsem_xpSy(R,2,x,S,y) ; R
trelm: __gsem_xpSy(R,2.7,x,S,y) ; R
trelm: x'*(1,2\2,3)*y, x'*(0,1\1,0)*y
trelm: __gsem_xpSy(R,0.9,x,S,y)
trelm: __gsem_xpSy(R,3,x,S,y)
trelm: __gsem_xpSy(R,1,x,S,(3\4\5))
trelm: __gsem_xpSy(R,1,x,S[.,1..2],y)
trelm: __gsem_xpSy(R,1,x',S,y)
