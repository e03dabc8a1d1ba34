* givens(): plane rotations reduce A to R in place and apply Q' to b
trelm: A=(3,1\4,2); b=(1\1); givens(A,b); A; b
* against the normal equations: R'R = A'A, and R x = Q'b solves A x = b
trelm: A0=(2,-1,3\1,4,0\5,2,-2\0,1,1); b0=(1\2\3\4); A=A0; b=b0; givens(A,b)
trelm: A[2,1], A[3,1], A[4,1], A[3,2], A[4,2], A[4,3]
trelm: mreldif(A'A, A0'A0) < 1e-14, reldif(sum(b:^2), sum(b0:^2)) < 1e-14
trelm: x=invsym(A0'A0)*A0'b0; mreldif(A[|1,1\3,3|]*x, b[|1\3|]) < 1e-13
* a column zero below its pivot stays; a zero pivot swaps rows, negating one
trelm: A=(1,2\0,3); b=(4\5); givens(A,b); A, b
trelm: A=(0,1\2,3); b=(1\2); givens(A,b); A, b
* k = 2 starts at column 2; k = 1, m = 3 skips the row next to the pivot
trelm: A=(1,2\3,4\5,6); b=(1\1\1); givens(A,b,2); A; b
trelm: A=(3,1\7,1\4,2); b=(1\1\1); givens(A,b,1,3); A; b
* errors leave A and b unchanged
trelm: A=(3,1\4,2); b=(1\1\1); givens(A,b)
trelm: A, b[|1\2|]
trelm: givens(A,(1\1),0)
trelm: givens(A,(1\1),2,2)
trelm: givens(A,(1\1),(1,2))
trelm: givens(A,(1\1),"1")
trelm: givens(C(A),(1\1))
set obs 2
gen a1 = 1
gen a2 = 2
trelm: V=.; ov_view(V,.,(1,2)); givens(V,(1\1))
* _fft() and _invfft() in place: X[k] = sum over j of x[j] exp(+2 pi i jk/n)
trelm: h=C((1,0,0,0)); _fft(h); h
trelm: h=C((0,1,0,0)); _fft(h); mreldif(h, C((1,0,-1,0),(0,1,0,-1))) < 1e-15
trelm: h=C(1..8); _fft(h); _invfft(h); Re(h); Im(h)==J(1,8,0)
* against the transform summed directly, for a column of 16
trelm: x=C((1..16)':^2/7, (16..1)'); n=16; W=exp(C(0, 2*3.141592653589793*((0..15)'*(0..15))/n))
trelm: h=x; _fft(h); mreldif(h, W*x) < 1e-13
trelm: _invfft(h); mreldif(h, x) < 1e-14
trelm: h=C(2,3); _fft(h); h; _invfft(h); h
trelm: h=C(J(1,0,0)); _fft(h); cols(h)
trelm: h=C((1,.,3,4)); _fft(h); h
trelm: h=C((1..6)); _fft(h)
trelm: h=C(I(2)); _fft(h)
trelm: h=(1..4); _invfft(h)
* traces of products with a diagonal weight
trelm: trace_ABBAV(I(2),(1,2\3,4),(1\1)), trace_ABBAV(I(2),(1,2\3,4),(1\0)), trace_AVBV((1,2\2,1),(1,2\2,1),(1\1))
trelm: A=(2,1,0\1,3,1\0,1,4); B=(1,-1,2\-1,5,0\2,0,3); v=(1\2\-3); D=I(3); D[2,2]=2; D[3,3]=-3
trelm: P=A*B*B*A*D; reldif(trace_ABBAV(A,B,v), P[1,1]+P[2,2]+P[3,3]) < 1e-15
trelm: P=A*D*B*D; reldif(trace_AVBV(A,B,v), P[1,1]+P[2,2]+P[3,3]-(2*1*1+3*5*4+4*3*9)) < 1e-15
trelm: trace_ABBAV(A,(1,.,2\-1,5,0\2,0,3),v), trace_ABBAV(J(0,0,1),J(0,0,1),J(0,1,1)), trace_AVBV(J(0,0,1),J(0,0,1),J(0,1,1))
trelm: trace_ABBAV(A,B,(1,2,3))
trelm: trace_AVBV(A,B,(1\2))
trelm: trace_AVBV(A,C(B),v)
