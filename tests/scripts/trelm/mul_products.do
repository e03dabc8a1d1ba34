* Products of scalars: missing operands and overflow give "."
trelm: 2 * 3
trelm: . * 0
trelm: 1e300 * 1e300
* Scaling by a scalar, from either side
trelm: 2 * (1,2\3,4)
trelm: (1,.\3,4) * 2
trelm: . * (1,2\3,4)
trelm: A = (1,2\3,4)
trelm: B = 10 * A
trelm: A
trelm: B
* The matrix product
trelm: (1,2)*(3\4)
trelm: (1,.)*(3\4)
trelm: (1,0)*(.\4)
trelm: (1,2,3\4,5,6) * (1,0\0,1\1,1)
trelm: (1,2\.,4) * (1,0\0,1)
trelm: (1,2\3,4) * (1,.\0,1)
trelm: (1,2)*(1,2)
trelm: (1,2,3\4,5,6) * (1,2,3\4,5,6)
* Empty operands
trelm: Z = J(3,0,.) * J(0,4,.)
trelm: Z
trelm: rows(J(0,3,.) * J(3,2,.)), cols(J(0,3,.) * J(3,2,.))
* Complex products
trelm: (1+2i) * (3-1i)
trelm: 2 * (1+1i, 2)
trelm: (1+1i) * (1,2\3,4)
trelm: (1,1i) * (1i\1)
trelm: (1i,2\3,4) * (1,2\1i,1)
trelm: (1+1i,2\.,4) * (1,0\0,1i)
trelm: . * (1i, 2)
* String repetition
trelm: "ab"*3
trelm: 3*"ab"
trelm: "ab"*2.9
trelm: "ab"*0
trelm: "ab"*-1
trelm: "ab"*.
trelm: "x"*5
trelm: ("a","bc"\"","d")*2
trelm: "ab"*(1,2)
trelm: s = "ab"
trelm: z = 1i
trelm: p = &z
trelm: s*s
trelm: s*z
trelm: z*s
trelm: p*2
trelm: (1,2)*p
trelm: "ab"*1073741824
* Large products (past a few thousand terms) follow the same rules; the
* integer values here make every order of the sums exact
trelm: A = mod((1::40) * (1..50), 7) :- 3; B = mod((1::50) * (1..60), 5) :- 2
trelm: D = J(40, 60, 0); for (i = 1; i <= 40; i++) for (k = 1; k <= 50; k++) D[i,.] = D[i,.] + A[i,k] * B[k,.]
trelm: C = A*B; C == D, rows(C), cols(C)
trelm: A[3,7] = .; B[9,11] = .a; C = A*B; D[3,.] = J(1, 60, .); D[.,11] = J(40, 1, .); C == D
trelm: C[3,(1,2,60)], C[(1,2,40),11]', C[1,1] == D[1,1], C[40,60]
trelm: A[.,2] = J(40, 1, .z); C = A*B; C == J(40, 60, .)
trelm: B[., 5] = J(50, 1, .); C = A[(1,2),.] * B; rows(C), cols(C)
trelm: A = mod((1::40) * (1..50), 7) :- 3; B0 = mod((1::50) * (1..60), 5) :- 2; C(A, A) * C(B0, -B0) == C(2 * (A*B0), J(40, 60, 0))
trelm: Z = C(A, A); Z[3,7] = C(., 1); W = Z * B; (W[3,1], W[1,11], W[2,2] == D[2,2] + D[2,2]*1i)
trelm: rows(J(70, 0, 1) * J(0, 80, 1)), sum(J(70, 0, 1) * J(0, 80, 1))
* A view times a matrix reads the view's cells
set obs 40
generate v1 = mod(_n, 7) - 3
generate v2 = mod(_n * 3, 5)
generate v3 = mod(_n * 5, 11) - 5
replace v2 = . in 9
trelm: V = .; ov_view(V, ., "v1 v2 v3"); X = V; G = mod((1::3) * (1..60), 7); (V*G == X*G), hasmissing((V*G)[8,.]), (V*G)[9,(1,60)]
trelm: S = .; ov_view(S, ., "v1 v2 v3", 0); rows(S), S*G == X[(1..8, 10..40),.]*G, G'*S' == (S*G)'
