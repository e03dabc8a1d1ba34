* cross() forms X'Z in one pass; the constant is the last row and column
trelm: X=(1,2\3,4); cross(X,X); cross(X,1,X,1)
trelm: cross(X,1,X,0)
trelm: cross(X,(1\2))
trelm: cross(2,(1\2\3)), cross(.,(1\2\3))
* Rows with a missing value anywhere are skipped
trelm: X=(1,2\3,.); cross(X,X)
trelm: cross((1\2\3),(1\.\1))
trelm: cross((1\.\3),(1\2\1))
* Weights: a vector weighs each row, a missing weight drops its row
trelm: X=(1,2\3,4\5,6); w=(1\2\.); cross(X,w,X); cross(X,1,w,X,1)
trelm: cross(X,(1,2,.),(1\1\1))
trelm: cross(X,2,X), cross(X,.,X)
trelm: cross(X,1,2,X,1)
* The compensated sums recover what plain sums lose
trelm: x=(1\1\1); z=(1e16\1\-1e16); cross(x,z), quadcross(x,z)
trelm: X=(1,1e16\1,1\1,-1e16); quadcross(X,X); quadcross(X,1,X,1)[3,2]
trelm: quadcross(X,(1\1\1),X)[1,2], cross(X,(1\1\1),X)[1,2]
* No rows: zeros of the full shape
trelm: cross(J(0,2,.),1,J(0,2,.),1)
* Views are read in place
set obs 3
generate a = _n
generate b = _n^2
trelm: V=.; ov_view(V,.,("a","b")); cross(V,1,V,1); quadcross(V,V)
trelm: cross(V,(1\0\1),V[.,1])
* Bad arguments
trelm: cross(X)
trelm: cross(X,1,1,X,1,1)
trelm: cross("a",X)
trelm: cross(X,(1,1),X,1)
trelm: cross(X,(1,1\1,1),X)
trelm: cross(X,(1,2),X)
trelm: cross((1\2),(1\2\3))
trelm: cross(X,1,X,"c")
* Large cross products follow the same rules; the integer values here make
* every order of the sums exact, so the plain and the compensated agree
drop _all
set obs 1100
generate x1 = mod(_n, 7) - 3
generate x2 = mod(_n * 3, 11) - 5
generate x3 = mod(_n * 5, 13)
replace x3 = . if mod(_n, 101) == 0
replace x1 = .a in 17
generate w = mod(_n, 3)
replace w = . in 40
trelm: V = .; ov_view(V, ., "x1 x2 x3"); W = .; ov_view(W, ., "w"); A = V; a = W
trelm: R = J(3, 3, 0); for (i = 1; i <= 1100; i++) if (!hasmissing(A[i,.])) R = R + A[i,.]' * A[i,.]; R
trelm: cross(V, V) == R, quadcross(V, V) == R, cross(A, A) == R, quadcross(A, A) == R
trelm: S = .; ov_view(S, ., "x1 x2 x3", 0); rows(S), cross(S, S) == R, quadcross(S, 1, S, 1) == cross(A, 1, A, 1)
trelm: cross(V, 1, W, V, 1) == cross(A, 1, a, A, 1), quadcross(V, W, V) == cross(A, a, A), cross(V, 2, V) == 2 * R
trelm: cross(V, 1, W, V, 1)
trelm: cross(V, 1, V[., (2, 3)], 0) == cross(A, 1, A[., (2, 3)], 0), quadcross(2, 1, V, 1) == quadcross(J(1100, 1, 2), 1, A, 1)
trelm: cross(V, ., V); cross(V, 1, ., V, 1)
