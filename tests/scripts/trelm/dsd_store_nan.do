* A real read from bytes can be NaN or infinite; each way of storing it
* into the data (ov_store, _ov_store, a view) holds it as .
set obs 3
generate double x = 0
trelm: N = bufget((2\1420), char((0,0,0,0,0,0,248,127)), 0, "%8z"); P = bufget((2\1420), char((0,0,0,0,0,0,240,127)), 0, "%8z"); M = bufget((2\1420), char((0,0,0,0,0,0,240,255)), 0, "%8z")
trelm: N == ., P == ., M == .
trelm: ov_store(1, 1, N); _ov_store(2, 1, P)
trelm: V = .; ov_view(V, ., "x"); V[3] = M
list
count if missing(x)
summarize x
* so do a matrix and a scalar made from them
trelm: ov_matrix("A", (N, P, M, 1)); ov_numscalar("s", N)
matrix list A, format(%21x)
display scalar(s) " " missing(scalar(s))
