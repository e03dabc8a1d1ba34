* __sem_d2L_dS2(scale,K,A): pairs (1,1), (1,2), (2,2); row pairs from K on are zero, diagonal included
trelm: __sem_d2L_dS2(1,1,I(2))
trelm: A = (2,1\1,3) ; __sem_d2L_dS2(1,2,A)
trelm: __sem_d2L_dS2(4,2,A) == 4*__sem_d2L_dS2(1,2,A)
* With B = A the second factor gives the same matrix
trelm: __sem_d2L_dS2(1,2,A,A) == __sem_d2L_dS2(1,2,A)
* __sem_d2L_dth2(scale,K,r,A): means first, then the pairs; its covariance block is __sem_d2L_dS2()
trelm: H = __sem_d2L_dth2(1,2,(1,2),A) ; H
trelm: H[3..5,3..5] == __sem_d2L_dS2(1,2,A), H[1..2,1..2] == -A
trelm: __sem_d2L_dth2(1,1,(1,2),A)
* __sem_AtBA(A,G) with G = B A' is A B A', exactly symmetric
trelm: X = (1,2\0,1\3,-1) ; B = (2,1\1,3) ; __sem_AtBA(X,B*X') ; X*B*X'
* A missing value in row 2 of A: row 2 up to the diagonal and, mirrored, column 2 above it
trelm: __sem_AtBA((1,2\.,1\3,-1),B*X')
* A missing value in column 3 of G: column 3 from the diagonal down, and row 3 by mirroring
trelm: G = B*X' ; G[1,3] = . ; __sem_AtBA(X,G)
* __sem_dLdt_vechD(D,i,j,v,E) adds E[1,1] v[1] + E[2,1] v[2] + E[2,2] v[3] to D[i,j]; E[1,2] is not read
trelm: D = J(2,2,1) ; __sem_dLdt_vechD(D,1,2,(10,20,30),(1,.\2,3)) ; D
trelm: r = __sem_dLdt_vechD(D,2,2,(1,1,1),J(2,2,0)) ; rows(r), cols(r), D[2,2]
* Errors: K 0, past d or missing; a missing product; the wrong shapes and kinds
trelm: __sem_d2L_dS2(1,0,I(2))
trelm: __sem_d2L_dS2(1,3,I(2))
trelm: __sem_d2L_dS2(1,.,I(2))
trelm: __sem_d2L_dS2(.,1,I(2))
trelm: __sem_d2L_dS2((1,1),1,I(2))
trelm: __sem_d2L_dS2(1,1,(1,.\0,1))
trelm: __sem_d2L_dS2(1,1,J(2,3,1))
trelm: __sem_d2L_dS2(1,1,I(2),I(3))
trelm: __sem_d2L_dS2(1,1,("a","b"\"c","d"))
trelm: __sem_d2L_dth2(1,1,(1\2),A)
trelm: __sem_d2L_dth2(1,3,(1,2),A)
trelm: __sem_d2L_dth2(1,1,(1,2),I(3))
trelm: __sem_d2L_dth2(1,1,(1,2),A,I(3))
trelm: __sem_AtBA(X,B)
trelm: __sem_dLdt_vechD(D,3,1,(1,1,1),I(2))
trelm: __sem_dLdt_vechD(D,1,.,(1,1,1),I(2))
trelm: __sem_dLdt_vechD(D,1,1,(1,1),I(2))
trelm: __sem_dLdt_vechD(J(2,3,0),1,1,(1,1,1),I(2))
set obs 2
gen y = 1
trelm: V = . ; ov_view(V,.,"y") ; __sem_AtBA(V,V')
