* Band storage: row ku holds the diagonal, super-diagonals above it
trelm: A=(1,2,0\3,4,5\0,6,7); S=SPMATbandedmake(A,1,1); S
trelm: SPMATbandedunmake(S,1,1)==A
trelm: T=S; _SPMATbandedtranspose(T,1,1); T
trelm: SPMATbandedtrace(S,1,1), SPMATbandedtracemult(S,1,1,S,1,1)
trelm: SPMATbandedmultfull(S,1,1,(1\1\1))
* against full products, bandwidths (kl, ku) = (2, 1) and (0, 2)
trelm: F=(4,-1,0,0,0\2,5,3,0,0\1,-2,6,1,0\0,3,1,7,-3\0,0,2,-1,8)
trelm: G=(1,2,-1,0,0\0,3,1,4,0\0,0,2,5,-2\0,0,0,-1,6\0,0,0,0,9)
trelm: SF=SPMATbandedmake(F,2,1); SG=SPMATbandedmake(G,0,2); rows(SF), rows(SG)
trelm: SPMATbandedunmake(SPMATbandedmult(SF,2,1,SG,0,2),2,3)==F*G, SPMATbandedunmake(SPMATbandedmult(SG,0,2,SF,2,1),2,3)==G*F
trelm: SPMATbandedunmake(SPMATbandedplus(SF,2,1,SG,0,2),2,2)==F+G, SPMATbandedunmake(SPMATbandedminus(SF,2,1,SG,0,2),2,2)==F-G
trelm: SPMATbandedunmake(SPMATbandedcross(SF,2,1),3,3)==F'F
trelm: T=SF; _SPMATbandedtranspose(T,2,1); SPMATbandedunmake(T,1,2)==F'
trelm: P=F*G; SPMATbandedtracemult(SF,2,1,SG,0,2)==P[1,1]+P[2,2]+P[3,3]+P[4,4]+P[5,5]
trelm: X=(1,-2\0,3\2,1\-1,0\4,2); SPMATbandedmultfull(SF,2,1,X)==F*X
* bandwidths are capped at n - 1; a diagonal and a tridiagonal sum to 3 rows
trelm: U=(1,2,3,4\0,5,6,7\0,0,8,9\0,0,0,1); SU=SPMATbandedmake(U,0,3); R=SPMATbandedmult(SU,0,3,SU,0,3); rows(R)
trelm: SPMATbandedunmake(R,0,3)==U*U
trelm: rows(SPMATbandedplus(SPMATbandedmake(I(3),0,0),0,0,S,1,1))
* shape rules: 3200 for the conversions, 3001 for the others
trelm: SPMATbandedmake(A,1,3)
trelm: SPMATbandedmake(A,-1,1)
trelm: SPMATbandedmake(A,.,1)
trelm: SPMATbandedmake(J(2,3,0),0,0)
trelm: SPMATbandedunmake(S,0,1)
trelm: SPMATbandedmult(S,1,1,S,1,3)
trelm: SPMATbandedtrace(S,0,1)
trelm: SPMATbandedmultfull(S,1,1,(1\1))
trelm: SPMATbandedplus(S,1,1,SF,2,1)
* argument types
trelm: SPMATbandedmake(C(A),1,1)
trelm: SPMATbandedmake("a",0,0)
trelm: SPMATbandedmult(C(S),1,1,S,1,1)
trelm: SPMATbandedtrace(S,(1,1),1)
trelm: SPMATbandedtrace(S,"1",1)
set obs 3
gen a1 = 1
trelm: V=.; ov_view(V,.,1); SPMATbandedtrace(V,0,0)
