* __gsem_outer(): each row's x x', lower triangle column by column
trelm: __gsem_outer((1,2,3)\(0,1,-1))
* A missing x[j] makes the whole run of column j missing; a missing later factor, or an overflow, its product
trelm: __gsem_outer((.,2,3)\(2,.,3)\(1e200,1e200,0))
trelm: R = __gsem_outer(J(0,3,.)) ; rows(R), cols(R)
trelm: __gsem_outer((1,2)*1i)
trelm: X = (1,2) ; __gsem_outer(&X)
* __gsem_exp_colsum(): X = exp(X + Y); an overflow sets the indicator and ends the pass
trelm: X = (0\800\1) ; ind = 0 ; d = __gsem_exp_colsum(X, (0\0\0), ind) ; X, (ind\.\.) ; rows(d), cols(d)
trelm: X = (0\1) ; ind = 0 ; __gsem_exp_colsum(X, (1\-1), ind) ; X', ind
* An indicator that was 1 stays 1
trelm: X = (0\1) ; ind = 1 ; __gsem_exp_colsum(X, (0\0), ind) ; ind
trelm: __gsem_exp_colsum((0,1), 0, ind)
trelm: __gsem_exp_colsum((0\1), (0\0\0), ind)
trelm: __gsem_exp_colsum((0\1), (0\0), (0,0))
* __gsem_dF_product(D, F, ind): a new D f; the indicator stays as it was
trelm: ind = 0 ; __gsem_dF_product((1,3), 2, ind) ; ind
trelm: ind = 0 ; __gsem_dF_product((1,3\2,-1), (2\-.5), ind) ; ind
* A missing f or D factor sets the indicator; an overflow to infinity becomes missing and sets it
trelm: ind = 0 ; R = __gsem_dF_product((1,3\2,-1), (2\.), ind) ; R[1,.], R[2,1], ind
trelm: ind = 0 ; R = __gsem_dF_product((1,.\2,-1), (2\1), ind) ; R[1,1], ind
trelm: ind = 0 ; __gsem_dF_product((1e300,1), 1e10, ind) ; ind
trelm: __gsem_dF_product((1,3), (2\2), ind)
trelm: __gsem_dF_product((1,3), 2, "x")
* __gsem_d2F_expr(): h becomes f (h + g g'); __gsem_d2L_expr(): h becomes h/f - g g'
trelm: H = 3 ; ind = 0 ; __gsem_d2F_expr(H, .5, 2, ind) ; H, ind ; __gsem_d2L_expr(H, .5, 2, ind) ; H, ind
trelm: H = (1,2,3) ; ind = 0 ; __gsem_d2F_expr(H, 2, (1,2), ind) ; H, ind
trelm: __gsem_d2L_expr(H, 2, (1,2), ind) ; H, ind
* Two rows: each with its own f and g
trelm: H = (1,0,1\0,0,0) ; ind = 0 ; __gsem_d2F_expr(H, (1\3), (1,1\2,0), ind) ; H, (ind\.)
* Trouble ends the pass: a missing f (its h[1] made missing), an h with a missing element, a missing g[j]
trelm: H = (1,1,1\1,1,1) ; ind = 0 ; __gsem_d2F_expr(H, (.\1), (1,1\1,1), ind) ; H, (ind\.)
trelm: H = (1,.,1\1,1,1) ; ind = 0 ; __gsem_d2F_expr(H, (1\1), (1,1\1,1), ind) ; H, (ind\.)
trelm: H = (1,1,1\1,1,1) ; ind = 0 ; __gsem_d2L_expr(H, (1\1), (1,.\1,1), ind) ; H, (ind\.)
* f 0 in the division: the infinities become missing and set the indicator
trelm: H = 3 ; ind = 0 ; __gsem_d2L_expr(H, 0, 2, ind) ; H, ind
* Shapes: H must have P(P+1)/2 columns for the P of G, G N rows
trelm: H = (1,2,3) ; __gsem_d2F_expr(H, 1, (1,2,3), ind)
trelm: __gsem_d2F_expr(H, 1, (1,2\3,4), ind)
trelm: __gsem_d2F_expr(H, (1\1), (1,2), ind)
trelm: __gsem_d2L_expr(H, 1, (1,2), (0\0))
trelm: H
* Outputs must be arrays: a view is refused
set obs 2
generate double x = 1
trelm: X = . ; ov_view(X,.,"x") ; ind = 0 ; __gsem_exp_colsum(X, (0\0), ind)
trelm: __gsem_d2F_expr(X, (1\1), (1\1), ind)
