* Views onto the dataset under the operators: a view stands for its cells
set obs 3
generate y = _n*10
generate z = _n
replace z = . in 2
generate str2 s = "s" + string(_n)
replace s = "" in 2
* V a range view, W a 1 x 1 view, L a list of observations, R a range from
* observation 2, M two variables, S a string view, T a 1 x 1 string view
trelm: V = .; ov_view(V, ., "y")
trelm: W = .; ov_view(W, 1, "y")
trelm: L = .; ov_view(L, (3 \ 1), "y")
trelm: R = .; ov_view(R, (2, 3), "y")
trelm: M = .; ov_view(M, ., "y z")
trelm: S = .; ov_sview(S, ., "s")
trelm: T = .; ov_sview(T, 1, "s")
trelm: trelm_representation(W), trelm_representation(L), trelm_representation(S)
trelm: V - (1 \ 1 \ 1)
trelm: V / 2
trelm: -V
trelm: !V
trelm: W + 1
trelm: L + R
trelm: M + M
trelm: (V, M)
trelm: V \ L
trelm: S + S
trelm: (S, S)
trelm: T + S[3]
* Each line below puts one operator to every kind of view it takes: the
* result must be an array of the type, shape and values that arrays of the
* same cells give (v, w, l, r, m, s and t)
trelm: v = ov_data(., "y"); w = ov_data(1, "y"); l = ov_data((3 \ 1), "y"); r = ov_data((2, 3), "y"); m = ov_data(., "y z"); s = ov_sdata(., "s"); t = ov_sdata(1, "s"); c = (1+1i \ 2 \ .)
trelm: real scalar function same(transmorphic a, transmorphic b) return(!isview(a) & eltype(a) == eltype(b) & rows(a) == rows(b) & cols(a) == cols(b) & a == b)
* + and -
trelm: same(V + V, v + v), same(W + W, w + w), same(L + R, l + r), same(M + m, m + m), same(v - V, v - v), same(W - 1, w - 1), same(1 - W, 1 - w), same(M - M, m - m)
trelm: same(S + S, s + s), same(s + S, s + s), same(T + T, t + t), same(T + "x", t + "x"), same(V + c, v + c), same(c - V, c - v), same(W + 1i, w + 1i)
* / ^ and unary minus
trelm: same(V / W, v / w), same(M / 4, m / 4), same(W / W, w / w), same(L / 1i, l / 1i), same(W ^ 2, w ^ 2), same(2 ^ W, 2 ^ w), same(W ^ .5i, w ^ .5i), same(-M, -m), same(-W, -w), same(-L, -l)
* * and '
trelm: same(V * W, v * w), same(W * M, w * m), same(M' * M, m' * m), same(L' * R, l' * r), same(M * c[|1 \ 2|], m * c[|1 \ 2|]), same(S * 2, s * 2), same(W * T, w * t), same(V', v'), same(M', m'), same(S', s')
* the joins
trelm: same((V, V), (v, v)), same((W, W), (w, w)), same((L, R), (l, r)), same((V, c), (v, c)), same(V \ W, v \ w), same(M \ M, m \ m), same(L \ R \ W, l \ r \ w), same(W \ 1i, w \ 1i)
trelm: same((S, S), (s, s)), same((S, s), (s, s)), same(S \ T, s \ t), same((T, "x"), (t, "x"))
* == != < <= > >=
trelm: same(V == v, 1), same(M == m, 1), same(L == l, 1), same(S == s, 1), same(T == "s1", 1), same(W == 10, 1), same(V != R, 1), same(S != s, 0), same(V == v :+ 0i, 1), same(W != 10, 0)
trelm: same(V < v :+ 1, 1), same(V <= v, 1), same(L > R, 0), same(R > l, 0), same(M >= m, 1), same(W < 11, 1), same(S <= s, 1), same(S < s, 0), same(T > "s", 1), same(V <= c, 0), same(L >= l * 1i, 1)
* & | and !
trelm: same(W & 1, 1), same(0 | W, 1), same(W & W, 1), same(!V, !v), same(!M, !m), same(!W, !w), same(!L, !l)
* the colon operators
trelm: same(V :+ V, v :+ v), same(M :- W, m :- w), same(M :* V, m :* v), same(M :/ W, m :/ w), same(L :^ R, l :^ r), same(V :* c, v :* c), same(S :+ S, s :+ s), same(S :+ "x", s :+ "x")
trelm: same(M :== m, m :== m), same(L :!= R, l :!= r), same(M :< W, m :< w), same(M :<= W, m :<= w), same(R :> L, r :> l), same(V :>= v, v :>= v), same(M :& V, m :& v), same(M :| 0, m :| 0), same(S :== T, s :== t), same(S :< "s2", s :< "s2")
* ranges, subscripts, conditions and dereference
trelm: same(W .. 7, w .. 7), same(1 :: W / 5, 1 :: w / 5), same(V[2], v[2]), same(M[2, 1], m[2, 1]), same(M[|2, 1 \ 3, 2|], m[|2, 1 \ 3, 2|]), same(S[3], s[3]), same(S[|1 \ 2|], s[|1 \ 2|]), same(v[L / 10], v[l / 10]), same(m[R / 10, .], m[r / 10, .])
trelm: if (W) "W is true"; else "W is false"
trelm: p = &M; same(*p + M, m + m)
* the built-ins that take a matrix and read a view
trelm: same(abs(-M), abs(-m)), same(abs(L), abs(l)), same(diagonal(M), diagonal(m)), same(J(2, 1, V), J(2, 1, v)), same(J(1, 2, S), J(1, 2, s)), same(missingof(M), missingof(m)), same(missingof(T), missingof(t))
trelm: rows(M), cols(M), length(L), rows(S), length(T), isreal(M), isstring(S), iscomplex(V), ispointer(S), isrealvalues(M), isfleeting(V)
trelm: eltype(M), eltype(S), orgtype(W), orgtype(V), orgtype(M), orgtype(S)
* An assigned view is a copy of its cells; the view itself follows the data
trelm: X = M; X[2, 2] = 99; (X, M)
replace y = -y
trelm: (V, X[., 1]); L
replace y = -y
* Wrong operands give the same errors as arrays do
trelm: V + (1, 2)
trelm: V + W
trelm: S + V
trelm: V - S
trelm: S - S
trelm: -S
trelm: !S
trelm: V / V
trelm: S / W
trelm: V ^ 2
trelm: W ^ T
trelm: V & 1
trelm: T | 1
trelm: V < (1, 2)
trelm: S < V
trelm: (V, S)
trelm: M \ V
trelm: if (T) 1
trelm: if (V) 1
* A view is not an array: # and the increments refuse it
trelm: V # W
trelm: W++
trelm: ++V
* ... and a built-in whose argument must be an array refuses it: I(),
* rowshape() and _fillmissing() stop with 3103, and the cells stay
trelm: I(W)
trelm: rowshape(M, 2)
trelm: _fillmissing(V); V
