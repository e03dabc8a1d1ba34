* __gsem_sum_arg1(): A + B; with ix, column l of B into column ix[l] of A (a repeated index adds both)
trelm: A = (1,2\3,4) ; d = __gsem_sum_arg1(A, (10,20\30,40)) ; A ; rows(d), cols(d)
* A missing term, or a sum beyond the largest number, gives missing
trelm: A = (1,.a,3\1e308,.,4) ; __gsem_sum_arg1(A, (.b,1,1\1e308,.,1)) ; A
trelm: A = J(2,3,0) ; __gsem_sum_arg1(A, (1,2\3,4), (2,2)) ; A
trelm: A = J(2,3,0) ; __gsem_sum_arg1(A, (1,2,5\3,4,6), (3,1,3.7)) ; A
trelm: __gsem_sum_arg1(A, (1,2\3,4), (2,0))
trelm: __gsem_sum_arg1(A, (1,2\3,4), (2,4))
trelm: __gsem_sum_arg1(A, (1,2\3,4), (2,2,2))
trelm: __gsem_sum_arg1(A, (1,2\3,4), (2\2))
trelm: __gsem_sum_arg1(A, (1,2\3,4))
trelm: __gsem_sum_arg1(A, (1,2,3), (1,2,3))
trelm: A
* __gsem_prod_arg1(): row i times v[i], v may be a view; __gsem_div_arg1(): a v[i] of 0 or missing makes row i missing
trelm: A = (1,2\3,4\5,.) ; __gsem_prod_arg1(A, (2\.\-1)) ; A
trelm: A = (1,2\3,4\5,6) ; __gsem_div_arg1(A, (2\0\.)) ; A
trelm: __gsem_prod_arg1(A, (2,2,2)) 
trelm: __gsem_div_arg1(A, (2\2))
set obs 3
generate double v = _n
trelm: V = . ; ov_view(V, ., "v") ; A = J(3,2,1) ; __gsem_prod_arg1(A, V) ; A
trelm: __gsem_div_arg1(A, V)
* __gsem_colfill(): column k takes the value, missing or not
trelm: A = J(2,2,0) ; __gsem_colfill(A, 2, .) ; A ; __gsem_colfill(A, 3, 1)
* __gsem_colprod(): A[i,k] + X[i,.] B[i,e..]'; 1 + 2*20 + 3*30 = 131
trelm: A = 1 ; __gsem_colprod(A, 1, (2,3), (10,20,30), 2) ; A
trelm: A = (1,1\.,1\1,1) ; __gsem_colprod(A, 1, (2,3\1,1\1,.), (10,20\1,1\1,1)) ; A
* The columns must lie within B: e and g as given, or e alone with c columns, or the first c
trelm: A = 1
trelm: __gsem_colprod(A, 1, (2,3), (10,20,30), 2, 2)
trelm: __gsem_colprod(A, 1, (2,3), (10,20,30), 3)
trelm: __gsem_colprod(A, 1, (2,3,4,5), (10,20,30))
trelm: __gsem_colprod(A, 1, (2,3), (10,20,30), 2, 3) ; A
trelm: __gsem_colprod(A, 1, J(1,0,.), (10,20,30))
trelm: __gsem_colprod(A, 1, (2,3), (10,20,30), 0)
trelm: __gsem_colprod(A, 1, (2,3\1,1), (10,20,30))
trelm: __gsem_colprod(A, 2, (2,3), (10,20,30))
trelm: A
* __gsem_colprod2(): a one-row Y serves every row
trelm: A = (0\1) ; __gsem_colprod2(A, 1, (1,2\3,4), (10,100)) ; A
trelm: A = (0\1) ; __gsem_colprod2(A, 1, (1,2\3,4), (1,1\2,.)) ; A
trelm: __gsem_colprod2(A, 1, (1,2\3,4), (1,1,1))
trelm: __gsem_colprod2(A, 1, (1,2\3,4), J(3,2,1))
* __gsem_ps_colprod(): block i of rows adds its w-weighted inner products to A[i,k]
trelm: R = (1,2\3,3) ; X = (1,2\3,4\5,6) ; w = (1\2\.5) ; B = (0,1,1\0,1,-1\0,2,2)
trelm: A = (100,0\200,0) ; __gsem_ps_colprod(A, 1, R, X, w, B, 2) ; A
trelm: A = (100,0\200,0) ; __gsem_ps_colprod(A, 2, R, X, w, B[.,2..3]) ; A
* A missing w ends the block missing; a missing X or B factor makes the sum missing
trelm: A = J(2,1,0) ; __gsem_ps_colprod(A, 1, R, X, (1\.\1), B, 2) ; A
trelm: A = J(2,1,0) ; __gsem_ps_colprod(A, 1, R, (1,.\3,4\5,6), w, B, 2) ; A
* Columns past B, a bad block (3300, the rows before it kept), shapes
trelm: A = J(2,1,0)
trelm: __gsem_ps_colprod(A, 1, R, X, w, B, 3)
trelm: __gsem_ps_colprod(A, 1, R, X, w, B[.,1])
trelm: __gsem_ps_colprod(A, 1, R, X, w, B, 2, 2)
trelm: __gsem_ps_colprod(A, 1, (1,1\3,4), X, w, B, 2)
trelm: A
trelm: __gsem_ps_colprod(A, 1, (1,2), X, w, B, 2)
trelm: __gsem_ps_colprod(A, 1, R, X, (1,2,3), B, 2)
trelm: __gsem_ps_colprod(A, 1, R, X, w, B[1..2,.], 2)
* __gsem_ps_colprod2(): sums of X[r,m], X[r,m] Y[r,u], X[r,m] Y[r,u] Z[r,q] over each block
trelm: A = J(2,1,0) ; __gsem_ps_colprod2(A, 1, R, X, 2) ; A
trelm: A = J(2,1,0) ; __gsem_ps_colprod2(A, 1, R, X, 2, B, 3) ; A
trelm: A = J(2,1,0) ; __gsem_ps_colprod2(A, 1, R, X, 2, B, 3, w, 1) ; A
trelm: A = J(2,1,0) ; __gsem_ps_colprod2(A, 1, R, X, 2, B, 3, (1\.\1), 1) ; A
trelm: __gsem_ps_colprod2(A, 1, R, X, 2, B)
trelm: __gsem_ps_colprod2(A, 1, R, X, 2, B, 3, w)
trelm: __gsem_ps_colprod2(A, 1, (4,3\1,1), X, 2)
trelm: __gsem_ps_colprod2(A, 1, R, X, 3)
trelm: __gsem_ps_colprod2(A, 1, R, X, 2, B[1..2,.], 3)
trelm: __gsem_ps_colprod2(A, 1, R, X, 2, B, 4)
* __gsem_ps_colprod1(): sums of X[r,m] f; a missing f marks only A[1,k]
trelm: A = J(2,1,0) ; __gsem_ps_colprod1(A, 1, R, X, 1, 10) ; A
trelm: A = J(2,1,0) ; __gsem_ps_colprod1(A, 1, R, (.,1\1,1\1,1), 1, 10) ; A
trelm: A = J(2,2,5) ; __gsem_ps_colprod1(A, 2, R, X, 1, .) ; A
trelm: __gsem_ps_colprod1(A, 1, R, X, 3, 1)
trelm: __gsem_ps_colprod1(A, 1, (1,9\1,1), X, 1, 1)
trelm: __gsem_ps_colprod1(A, 1, R, X, 1, (1,1))
* Targets must be arrays: a view is refused, two views onto one variable too
trelm: __gsem_colfill(V, 1, 0); V
trelm: __gsem_sum_arg1(V, V); V
