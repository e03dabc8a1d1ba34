* _transposeonly() and _transpose() work in place; _transpose() conjugates
trelm: A=(1,2,3\4,5,6); _transposeonly(A); A
trelm: A=(1+2i,3-4i); _transpose(A); A
trelm: A=(1+2i,3-4i); _transposeonly(A); A
trelm: A=J(2,1020,0); for (j=1; j<=1020; j++) A[2,j]=j; B=A; _transposeonly(B); rows(B), cols(B), B[1020,2], B[7,2], B[7,1]
trelm: A=J(0,3,.); _transposeonly(A); rows(A), cols(A)
trelm: A=(1,.\3,4)+(1,.\1,1)*1i; _transpose(A); A
* _conj() conjugates complex data and leaves real data alone
trelm: A=(1+2i,3-4i); _conj(A); A
trelm: A=(1,2); _conj(A); A
trelm: A="a"; _conj(A)
trelm: A=("a","b"); _transpose(A)
* Exact symmetry tests
trelm: issymmetriconly((1,2\2,1)), issymmetriconly((1,2,3\2,1,3)), issymmetriconly(J(0,0,"")), issymmetriconly("x")
trelm: A=(1,.a\.a,1); issymmetric(A); A[1,2]=.b; issymmetric(A)
trelm: A=(1,2+1i\2-1i,3); issymmetric(A), issymmetriconly(A)
trelm: A=(1,2+1i\2+1i,3); issymmetric(A), issymmetriconly(A)
trelm: issymmetric(1+1i), issymmetriconly(1+1i)
trelm: issymmetric(("a","b"\"b","c")), issymmetric(("a","b"\"B","c"))
trelm: p=&A; q=&A; issymmetric((p,q\q,p)); B=A; issymmetric((p,&B\q,p))
set obs 2
generate a = _n
generate b = cond(_n==1, 2, 5)
trelm: V=.; ov_view(V,.,("a","b")); issymmetric(V)
* _makesymmetric() mirrors the lower triangle (Hermitian for complex)
trelm: A=(1,9\2,3); _makesymmetric(A); A
trelm: A=(1+5i,9\2+1i,3+2i); _makesymmetric(A); A
trelm: A=(1,2,3\4,5,6); _makesymmetric(A)
trelm: A=("a","b"\"c","d"); _makesymmetric(A)
trelm: _makesymmetric(V)
* epsilon() scales the machine epsilon
trelm: epsilon(1)
trelm: epsilon(-2)/epsilon(1), epsilon(.)
trelm: epsilon(J(0,0,.))
trelm: epsilon((1,2))
trelm: epsilon("a")
trelm: epsilon(V)
trelm: more()
