* Built-ins take a view onto the dataset where an argument may be one, as
* they take the view's copy: the values they read (a count, the values to
* fill with, a text) and a matrix they change in place, whose changes reach
* the view's cells. Where an argument must be an array (the observations or
* variables chosen, a matrix changed in place that must hold its own
* elements), a view is refused with 3103 before anything is written.
set obs 4
generate x = _n^2
replace x = . in 4
generate y = 10*_n
generate str3 s = "ab"
generate strL L = "long text"
generate str1 m = "L"
trelm: V = .; ov_view(V, ., "x"); W = .; ov_view(W, ., "x"); S = .; ov_sview(S, 1, "s")
* read as their copies are
trelm: colsum(V), J(1, 2, V[2, 1]), strlen(S)
trelm: substr(S, 2, 1), J(1, 2, S)
trelm: M = .; ov_sview(M, 1, "m"); _ov_strlpart(M, 1, 4), _ov_strlpart("L", 1, 4)
* arrays only: refused, and the cells stay
trelm: _editmissing(V, 0)
trelm: _substr(S, "x", 1)
trelm: O = .; ov_view(O, (1 \ 3), "x"); ov_data(O, 4)
trelm: __gsem_sum_arg1(V, W)
trelm: A = J(4, 1, 1); __gsem_sum_arg1(A, V)
trelm: _transpose(V)
list x s
* a view that may be changed is written through, as its copy would be
* changed: __gsem_prod_arg1() reads v through the view, _negate() and
* _mopt_xbdelta() change their first argument's cells
trelm: __gsem_prod_arg1(A, V); A'
trelm: _negate(V); V'
trelm: R = .; ov_view(R, (1::2), "x y"); _mopt_xbdelta(R, 2, 5); R
list x y
