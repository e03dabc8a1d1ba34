* A product whose operands are transposed gives what the product of the
* transposes made first gives. agree() shows the shape, whether the two
* agree exactly or to 1e-14, and how many elements are missing; forms()
* sets A'B, A*B', A'B' and A'A beside the product with A' made first, for
* A (m x n) and B (m x p). Exactly where both are the same computation
* (empty and 1 x 1 operands, products too small for BLAS and operands
* holding a missing value, whose transposes are made first); to 1e-14
* where BLAS reads the transposed operands as they are, whose kernels may
* sum the terms in another order than for the transposes made first (as
* for X'X of a real X, which is summed as a cross product).
set seed 1
trelm
void agree(string scalar what, C, E, real scalar exact)
{
    printf("%-26s %3.0f x %-3.0f %s %f missing %3.0f\n", what, rows(C), cols(C),
        exact ? "exact" : "close", exact ? C == E : mreldif(C, E) < 1e-14, missing(C))
}
void forms(string scalar what, A, B, real scalar exact)
{
    At = A'
    P = At
    Q = B'
    agree(what + ": A'B", A'B, At*B, exact)
    agree(what + ": A*B'", P*Q', At*B, exact)
    agree(what + ": A'B'", A'Q', At*B, exact)
    agree(what + ": A'A", A'A, At*A, exact & !isreal(A))
}
end
trelm: A = runiform(300, 20); B = runiform(300, 15); Ac = A + 1i*runiform(300, 20); Bc = B - 2i*B
trelm: forms("real", A, B, 0)
trelm: forms("complex", Ac, Bc, 0)
trelm: forms("real, complex", A, Bc, 0)
trelm: forms("complex, real", Ac, B, 0)
* Views, on either side
quietly set obs 300
forvalues j = 1/20 {
    quietly generate double x`j' = runiform()
}
trelm: V = .; ov_view(V, ., "x1-x20"); W = .; ov_view(W, ., "x1-x15")
trelm: forms("view", V, B, 0)
trelm: forms("array, view", A, W, 0)
* Empty operands, 1 x 1 operands and products too small for BLAS
trelm: forms("0 x k", J(0, 20, .), J(0, 15, .), 1)
trelm: forms("k x 0", J(300, 0, .), B, 1)
trelm: forms("1 x 1", 2, runiform(1, 15), 1)
trelm: forms("1 x 1 complex", 1+2i, runiform(1, 15), 1)
trelm: forms("small", runiform(5, 3), runiform(5, 2), 1)
* A row times a column sums its terms directly, in order, whatever their
* magnitudes
trelm: x = (runiform(5000, 1) :- 0.5) :* 10:^mod(1::5000, 9); y = runiform(5000, 1) :- 0.5
trelm: xr = x'; yr = y'; x'y == xr*y, x'x == xr*x, xr*yr' == xr*y, x'yr' == xr*y
* A missing value makes its row and column of the product "."
trelm: Am = A; Am[3,4] = .; Bm = B; Bm[7,2] = .a
trelm: forms("missing", Am, Bm, 1)
trelm: forms("missing, complex", Am, Bc, 1)
* X'X of a real matrix is exactly symmetric
trelm: i = 1::5000; X = J(5000, 20, .); for (j = 1; j <= 20; j++) X[., j] = sqrt(i*j) :/ 97
trelm: C = X'X; Xt = X'; issymmetric(C), mreldif(C, Xt*X) < 1e-14
trelm: ov_view(V, ., "x1-x20"); issymmetric(V'V)
* Errors are those of the transposes made first
trelm: A'runiform(299, 15)
trelm: F = runiform(299, 15); A*F'
trelm: F = runiform(15, 299); A'F'
trelm: s = "ab"; A'*s
trelm: x = 3; s*x'
trelm: p = &A; A'*p
trelm: A*p'
* The left operand is transposed before the right one is evaluated
trelm
real matrix grow()
{
    external real matrix G
    G = G * 10
    return(I(2))
}
end
trelm: G = (1,2\3,4); G'*grow()
trelm: G
