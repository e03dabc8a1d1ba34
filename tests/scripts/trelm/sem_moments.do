* _cov_ms(): third central moments, row c and column r(a,b) for the pairs a <= b in the order (1,1), (1,2), (2,2)
trelm: X = (1,2\3,5\4,4\8,1) ; m = (4,3) ; D = X :- m ; P = (D[.,1]:*D[.,1], D[.,1]:*D[.,2], D[.,2]:*D[.,2])
trelm: _cov_ms(X,m)
trelm: mreldif(_cov_ms(X,m), D'P/4)
* Deviations of +1 or -1 in both columns together: every third moment is 0
trelm: _cov_ms((1,2\3,4),(2,3))
* _cov_ss(): fourth central moments less S[a][b] S[c][d]; symmetric, upper triangle summed and mirrored
trelm: S = (2,1\1,3)
trelm: G = _cov_ss(X,m,S) ; G
trelm: s = (S[1,1], S[1,2], S[2,2])
trelm: mreldif(G, P'P/4 - s's)
trelm: _cov_ss((1,2\3,4),(2,3),J(2,2,1))
* One variable: the third moment, and the fourth less S squared
trelm: _cov_ms((1\2\6),3), _cov_ss((1\2\6),3,2)
* Weights divide by their sum; a column of 2s gives the unweighted moments; one row means no weights
trelm: w = (1\2\1\3)
trelm: mreldif(_cov_ms(X,w,m), D'(w:*P)/7) < 1e-15, mreldif(_cov_ss(X,w,m,S), (w:*P)'P/7 - s's) < 1e-15
trelm: _cov_ms(X,J(4,1,2),m) == _cov_ms(X,m), _cov_ss(X,J(4,1,2),m,S) == G, _cov_ss(X,5,m,S) == G
* Compensated sums: the cubes 2.7e16, 1, -2.7e16, 1 sum to 2, where a plain sum loses the first 1
trelm: _cov_ms((3e5\1\-3e5\1), 0)
* X may be a view of the data
set obs 4
gen a = cond(_n == 1, 1, cond(_n == 2, 3, cond(_n == 3, 4, 8)))
gen b = cond(_n == 1, 2, cond(_n == 2, 5, cond(_n == 3, 4, 1)))
trelm: V = . ; ov_view(V,.,("a","b")) ; _cov_ms(V,m) == _cov_ms(X,m), _cov_ss(V,m,S) == G
* Errors: weights of N + 1 rows, not real or a view; means and S of the wrong kind or size
trelm: _cov_ms(X,J(5,1,1),m)
trelm: _cov_ss(X,("a"\"b"\"c"\"d"),m,S)
trelm: W = . ; ov_view(W,.,"a") ; _cov_ms(X,W,m)
trelm: _cov_ms(("a","b"),m)
trelm: Vm = . ; ov_view(Vm,1,("a","b")) ; _cov_ms(X,Vm)
trelm: _cov_ms(X,m')
trelm: _cov_ms(X,(1,2,3))
trelm: _cov_ms(X,("a","b"))
trelm: _cov_ss(X,m,V)
trelm: _cov_ss(X,m,(1,2,3\4,5,6))
trelm: _cov_ss(X,m,I(3))
trelm: _cov_ss(X,m)
