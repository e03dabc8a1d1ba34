* Built-ins take a view onto the dataset as they take the view's copy: as
* the values they read (observation and variable numbers, a scalar count,
* the data to store, a name) and as the matrix they change in place, whose
* changes reach the view's cells.
set obs 4
generate x = _n
generate y = cond(_n == 2, ., 10*_n)
generate str8 n = cond(_n == 1, "y", "x")
generate strL L = "long text"
generate str1 m = "L"
trelm: V = .; ov_view(V, ., "x y"); O = .; ov_view(O, (1 \ 3), "x"); N = .; ov_sview(N, 1, "n")
* numbers and names read from views
trelm: ov_data(O, N), J(V[2, 1], V[1, 1], 5), I(V[2, 1])
trelm: ov_addvar("double", "z"); ov_store(., "z", V[., 1] :* 100); ov_store(O, "z", ov_data(O, "y"))
list
* the data to store may be the very cells it goes to
trelm: ov_store(., ("x", "y"), V[., (2, 1)])
list x y
* changed in place: the changes go to the view's cells
trelm: _editmissing(V, -1); V
list x y
trelm: S = .; ov_sview(S, 1, "m"); _ov_strlpart(S, 1, 4), _ov_strlpart("L", 1, 4)
* a built-in that gives its matrix a new shape gives the view one: it is
* the changed matrix from then on, as its copy would be, and the data stay;
* a square one keeps its shape, and its cells take the new elements
trelm: W = .; ov_view(W, (1::3), "x y"); _transpose(W); W; isview(W)
list x y in 1/3
trelm: Q = .; ov_view(Q, (1::2), "x y"); _transpose(Q); Q; isview(Q)
list x y in 1/2
