* The optimiser's linear predictors and score and cross-product sums.
trelm
X = (1,2\3,4)
function f0() return(0)
end
* One equation: columns 3 and 4 of b, its constant b[5]; a block of the wrong length
trelm: _mopt_xb(&X, 1, (9,9,1,1,10), 3, 5, NULL, 0, 0)
trelm: _mopt_xb(&X, 1, (9,9,1,1,10), 3, 4, NULL, 0, 0)
trelm: _mopt_xb(&X, 0, (9,9,1,1,10), 0, 1, NULL, 0, 0)
* No regressors: the constant plus the addend (2.5), or 0; a missing addend counts as 0
trelm: _mopt_xb(NULL, 1, (.5), 1, 1, NULL, 0, 2), _mopt_xb(NULL, 0, (.5), 1, 1, NULL, 0, 0), _mopt_xb(NULL, 1, (.5), 1, 1, NULL, 0, .)
* Offsets and exposure: a nonpositive exposure and a missing regressor give missing predictors
trelm: off = (1\0); _mopt_xb(&X, 0, (1,1), 1, 2, &off, 0, 0), _mopt_xb(&X, 0, (1,1), 1, 2, &off, 1, 0)
trelm: Xm = (1,.\3,4); _mopt_xb(&Xm, 1, (1,1,1), 1, 3, &off, 0, 5)
* Targets are checked before they are read: offset rows, strings, a function
trelm: _mopt_xb(&X, 0, (1,1), 1, 2, &(1\2\3), 0, 0)
trelm: _mopt_xb(&X, 0, (1,1), 1, 2, &("a"\"b"), 0, 0)
trelm: _mopt_xb(&("a","b"\"c","d"), 0, (1,1), 1, 2, NULL, 0, 0)
trelm: _mopt_xb(&X, 0, (1,1), 1, 2, &f0(), 0, 0)
* All equations into XB: (x1 b1 + 10 + offset, constant only + 0); the missing addend is written back as 0
trelm: XB = J(2,2,.); a = (0,.); _mopt_xbmat((&X, NULL), (1,1), (1,1,10,7), (&off, NULL), (0,0), a, XB); XB; a
trelm: _mopt_xbmat((&X, NULL), (1,0), (1,1,10), (NULL, NULL), (0,0), (0,0), XB)
trelm: _mopt_xbmat((&X, NULL), (1,1), (1,1,10), (NULL, NULL), (0,0), (0,0), XB)
trelm: _mopt_xbmat((&X, &("a"\"b")), (1,1), (1,1,10,7), (NULL, NULL), (0,0), (0,0), XB)
trelm: _mopt_xbmat((&X, NULL), (1,1), (1,1,10,7), (NULL, &("a"\"b")), (0,0), (0,0), XB)
trelm: _mopt_xbmat((&X, &f0()), (1,1), (1,1,10,7), (NULL, NULL), (0,0), (0,0), XB)
trelm: _mopt_xbmat((&X, NULL), (1,1), (1,1,10,7), (&f0(), NULL), (0,0), (0,0), XB)
trelm: _mopt_xbmat((&X, NULL), (1,1), (1,1,10,7), (NULL, NULL), (0,0), (0,0), J(3,2,0))
* Hold, shift and restore a column; d of 0 or missing leaves XB; columns outside 1..2
trelm: XB = (1,2\3,4); _mopt_holdxbi(XB, 2, h=.); _mopt_xbdelta(XB, 2, .5); XB; _mopt_xbdelta(XB, 2, 0); _mopt_xbdelta(XB, 2, .); XB
trelm: _mopt_unholdxbi(XB, 2, h); XB, h
trelm: _mopt_xbdelta(XB, 0, 1)
trelm: _mopt_holdxbi(XB, 3, h)
trelm: _mopt_unholdxbi(XB, 1, (1\2\3))
* Columns of the dataset: the view is read and written through its cells; a view over op.vars cannot be restored
set obs 6
generate a = mod(_n-1,3) + 1
generate x = _n * 1.5
trelm: ov_view(P=., ., "x"); _mopt_holdxbi(P, 1, h=.); _mopt_xbdelta(P, 1, 1); P'; _mopt_unholdxbi(P, 1, h); P'
trelm: ov_view(V=., ., "i.a c.x#i.a"); _mopt_unholdxbi(V, 2, J(6,1,0))
* Gradient block g = sum s x with a constant: (12, 6); a missing regressor skipped (8, 4, v stays 0) or not (v missing)
trelm: X = (1\2\3); v = 0; _mopt_vecsum(&X, 1, NULL, (2), 1, v), v
trelm: Xm = (1\.\3); _mopt_vecsum(&Xm, 1, NULL, (2), 1, v, 1), v
trelm: _mopt_vecsum(&Xm, 1, NULL, (2), 1, v, .), v
trelm: v = 0; _mopt_vecsum(&Xm, 1, NULL, (2), 1, v), v
* A zero score passes over its row unread; a missing score stops with v missing
trelm: v = 0; _mopt_vecsum(&Xm, 1, NULL, (1\0\1), 1, v), v
trelm: v = 0; _mopt_vecsum(&X, 1, NULL, (1\.\1), 1, v), v
* Weights: one row is ignored; N rows multiply; column 2 of S; no regressors; v missing on entry sums nothing
trelm: v = 0; w = 5; w3 = (1\2\3); S = (1,2\1,2\1,2); _mopt_vecsum(&X, 1, &w, (2), 1, v), _mopt_vecsum(&X, 1, &w3, S, 2, v)
trelm: _mopt_vecsum(NULL, 1, &w3, S, 1, v), cols(_mopt_vecsum(NULL, 0, NULL, S, 1, v))
trelm: v = .; _mopt_vecsum(&X, 1, NULL, (2), 1, v), v
* Misuse: a column of S outside 1..2, S without rows, a weight of the wrong shape or length, X rows against S
trelm: v = 0; _mopt_vecsum(&X, 1, NULL, S, 0, v)
trelm: _mopt_vecsum(&X, 1, NULL, S, 3, v)
trelm: _mopt_vecsum(&X, 1, NULL, J(0,1,0), 1, v)
trelm: _mopt_vecsum(&X, 1, &(1,2), S, 1, v)
trelm: _mopt_vecsum(&X, 1, &(1\2), S, 1, v)
trelm: _mopt_vecsum(&(1\2), 1, NULL, S, 1, v)
trelm: _mopt_vecsum(X, 1, NULL, S, 1, v)
trelm: _mopt_oldvecsum(&X, 1, NULL, S, 1, v, 1)
* Hessian blocks: sum d x x' (14,6\6,3); the cross block with a second equation; weights, skipping, missing d
trelm: v = 0; _mopt_matsum_xx(&X, 1, NULL, (1\1\1), v)
trelm: _mopt_matsum_xx(&X, 1, &w3, (1\1\1), v); _mopt_oldmatsum_xx(&X, 0, NULL, (2), v)
trelm: _mopt_matsum_xx(&Xm, 1, NULL, (1\1\1), v, 1); v
trelm: _mopt_matsum_xx(&Xm, 1, NULL, (1\1\1), v); v
trelm: v = 0; _mopt_matsum_xx(&X, 1, NULL, (.), v); v
trelm: v = 0; X2 = (1,0\0,1\1,1); _mopt_matsum_xy(&X, 1, &X2, 0, NULL, (1\2\3), v); _mopt_oldmatsum_xy(&X, 0, NULL, 1, &w3, (1), v)
trelm: _mopt_matsum_xy(&X, 1, &X2, 0, NULL, (1\2\3), v, 1); _mopt_matsum_xy(&Xm, 1, &X2, 0, NULL, (1\2\3), v, 1); v
trelm: _mopt_matsum_xx(&X, 1, NULL, (1,1), v)
trelm: _mopt_matsum_xx(&X, 1, NULL, J(0,1,0), v)
* A factor-variable view sums like the array of its cells
trelm: A = ov_data(., "i.a c.x#i.a"); s = (1\-2\3\.5\2\1); v = 0; _mopt_vecsum(&V, 1, NULL, s, 1, v) == _mopt_vecsum(&A, 1, NULL, s, 1, v), _mopt_matsum_xx(&V, 1, NULL, s, v) == _mopt_matsum_xx(&A, 1, NULL, s, v), v
* With a missing regressor (x at 5): skipped as in the column path, or v missing; cross blocks with a plain view, weighted
generate double z = mod(_n, 4) - 1
replace x = . in 5
trelm: A = ov_data(., "i.a c.x#i.a"); ov_view(Z=., ., "z"); s = (1\-2\3\.5\2\1); ws = (1\2\1\2\1\2); v = 0
trelm: _mopt_vecsum(&V, 1, &ws, s, 1, v, 1) == _mopt_vecsum(&A, 1, &ws, s, 1, v, 1), _mopt_matsum_xx(&V, 0, &ws, s, v, 1) == _mopt_matsum_xx(&A, 0, &ws, s, v, 1), v
trelm: _mopt_vecsum(&V, 1, NULL, s, 1, v); v
trelm: v = 0; _mopt_matsum_xy(&V, 1, &Z, 1, &ws, s, v, 1) == _mopt_matsum_xy(&A, 1, &Z[.,1], 1, &ws, s, v, 1), _mopt_matsum_xy(&Z, 0, &V, 0, NULL, s, v, 1) == _mopt_matsum_xy(&Z[.,1], 0, &A, 0, NULL, s, v, 1), _mopt_matsum_xy(NULL, 1, &V, 1, NULL, (2), v, 1) == _mopt_matsum_xy(NULL, 1, &A, 1, NULL, (2), v, 1), v
trelm: _mopt_matsum_xy(&V, 1, &Z, 1, NULL, s, v); v
* A factor alone: base level 0, the others count their scores
trelm: ov_view(F=., ., "i.a"); v = 0; _mopt_vecsum(&F, 1, NULL, s, 1, v)
* Many rows go to the blocked update: the same sums as the product, to rounding
trelm: rseed(7); Xb = runiform(6000, 9) :- .5; db = runiform(6000, 1) :- .3; v = 0; Hb = _mopt_matsum_xx(&Xb, 1, NULL, db, v); X1 = (Xb, J(6000,1,1)); mreldif(Hb, quadcross(X1, db, X1)) < 1e-12, issymmetric(Hb), v
* Group sums: groups 1,1 and 2,2,2 give 2*2^2 + 3*3^2 = 35; ids 1,2,1 are three groups; a missing b anywhere
trelm: v = 0; _mopt_matbysum_xx((1\1\2\2\2), NULL, 1, NULL, J(5,1,1), J(5,1,1), v), _mopt_matbysum_xx((1\2\1), NULL, 1, NULL, J(3,1,1), J(3,1,1), v)
trelm: _mopt_matbysum_xx((1\2\1), NULL, 1, NULL, J(3,1,1), (1\.\1), v), v
* With X: u of group 1 is (1+2, 2) times b = 1, A = 2; group 2 is (3, 1), A = 1
trelm: v = 0; _mopt_matbysum_xx((1\1\2), &X, 1, &(1\1\1), J(3,1,1), J(3,1,1), v)
trelm: _mopt_matbysum_xy((1\1\2), &X, 1, NULL, 1, NULL, J(3,1,1), J(3,1,1), (2\2\2), v)
trelm: _mopt_matbysum_xx((1\1\2), &Xm, 1, NULL, J(3,1,1), J(3,1,1), v); v
trelm: _mopt_matbysum_xx((1\1\2), &X, 1, &J(4,1,1), J(3,1,1), J(3,1,1), v)
trelm: _mopt_matbysum_xx((1\1\2), &X, 1, NULL, J(2,1,1), J(3,1,1), v)
