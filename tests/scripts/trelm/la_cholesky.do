* _cholesky() replaces A by L with A = L L'; the upper triangle is not read
trelm: C=(4,2\2,3); _cholesky(C); C
trelm: C=(4,99\2,3); _cholesky(C); C
trelm: C=4; _cholesky(C); C
trelm: X=(1,2,3\4,5,6\7,8,10\1,0,1)
trelm: S=X'X; L=S; _cholesky(L)
trelm: abs(L*L'-S) :< 1e-10
trelm: L[1,2], L[1,3], L[2,3]
* Hermitian input gives L with L L^H = A
trelm: C=(2,1-1i\1+1i,3); _cholesky(C); C
trelm: abs(C*C'-(2,1-1i\1+1i,3)) :< 1e-12
* Not positive definite or missing: missing below, zero above, no error
trelm: C=0; _cholesky(C); C
trelm: C=-1; _cholesky(C); C
trelm: C=(1,2\2,1); _cholesky(C); C
trelm: C=(1,0\.,1); _cholesky(C); C
trelm: C=(1,0\0,.)*1i; _cholesky(C); C
trelm: C=J(0,0,.); _cholesky(C); rows(C), cols(C)
* Bad arguments leave A as it was
trelm: C=(1,2,3\4,5,6); _cholesky(C)
trelm: C
trelm: C=("a","b"\"c","d"); _cholesky(C)
trelm: C=&C; _cholesky(C)
set obs 1
generate x = 2
trelm: V=.; ov_view(V,1,1); _cholesky(V)
