* Selected eigenvalues of a symmetric matrix: a query, then all of them
trelm: A=(2,1\1,2); _flopin(A); m=.; w=.; z=.; wk=.; ifail=.; info=.; wa=.; LA_DSYEVX("V","A","L",.,A,.,.,.,.,.,0,m,w,z,.,wk,.,.,ifail,info); wk[1]>=16, cols(wk), info
trelm: LA_DSYEVX("V","A","L",.,A,.,.,.,.,.,0,m,w,z,.,wk,wk[1],.,ifail,info); m; w; rows(z), cols(z), info; ifail
* The k-th to l-th eigenvalues of a 4 x 4: A Z = Z diag(w)
trelm: A0=(4,1,0,2\1,3,1,0\0,1,5,1\2,0,1,6); A=A0; _flopin(A); LA_DSYEVX("V","I","U",.,A,.,"a","b",2,3,0,m,w,z,6,wk,200,.,ifail,info); m, rows(z), cols(z), info
trelm: _flopout(z); Z=z[(1::4),.]; all(abs(A0*Z-Z:*w[(1,2)]) :< 1e-10), all(abs(Z'Z-I(2)) :< 1e-10)
* A value range, eigenvalues only
trelm: A=A0; _flopin(A); LA_DSYEVX("N","A","L",.,A,.,.,.,.,.,0,m,wa,z,.,wk,200,.,ifail,info); wa
trelm: A=A0; _flopin(A); LA_DSYEVX("N","V","L",.,A,.,0,4.5,.,.,0,m,w,z,.,wk,200,.,ifail,info); m, rows(z), cols(z); all(abs(w[(1,2)]-wa[(1,2)]) :< 1e-10)
* The Hermitian twin
trelm: H0=(2,1i\-1i,3); H=H0; _flopin(H); rw=.; LA_ZHEEVX("V","A","L",.,H,.,.,.,.,.,0,m,w,z,.,wk,50,rw,.,ifail,info); info, m, cols(rw); eltype(w)
trelm: _flopout(z); all(abs(H0*z-z:*w) :< 1e-10)
* Bounds that RANGE does not use are not looked at; the rest are checked
trelm: A=A0; _flopin(A); LA_DSYEVX("V","A","L",.,A,.,"x",.,.,.,"x",m,w,z,.,wk,200,.,ifail,info)
trelm: LA_DSYEVX("V","V","L",.,A,.,"x",.,.,.,0,m,w,z,.,wk,200,.,ifail,info)
trelm: LA_DSYEVX("V","I","L",.,A,.,.,.,0,2,0,m,w,z,.,wk,200,.,ifail,info)
trelm: LA_DSYEVX("V","I","L",.,A,.,.,.,3,2,0,m,w,z,.,wk,200,.,ifail,info)
trelm: LA_DSYEVX("V","I","L",.,A,.,.,.,2,5,0,m,w,z,.,wk,200,.,ifail,info)
trelm: LA_DSYEVX("V","A","L",.,A,.,.,.,.,.,0,m,w,z,-1,wk,200,.,ifail,info)
trelm: LA_DSYEVX("V","A","L",.,A,.,.,.,.,.,0,m,w,z,2,wk,200,.,ifail,info)
trelm: info
trelm: LA_ZHEEVX("V","A","L",.,A,.,.,.,.,.,0,m,w,z,.,wk,50,rw,.,ifail,info)
* Machine constants, in either case
trelm: r=.; LA_DLAMCH("e",r); a=r; LA_DLAMCH("E",r); a==r, r==epsilon(1)/2
trelm: LA_DLAMCH("b",r); r; LA_DLAMCH("P",r); r==epsilon(1); LA_DLAMCH("o",r); r>1e307
trelm: LA_DLAMCH("X",r)
trelm: LA_DLAMCH("",r)
set obs 1
generate x = 1
trelm: X=.; ov_view(X,.,"x"); LA_DLAMCH("e",X)
* The banded product y := alpha op(A) x + beta y
trelm: y=J(1,5,0); LA_DGBMV("N",5,3,1,1,1,J(3,3,1),.,J(1,3,1),1,0,y,1); y
trelm: y=J(1,3,1); LA_DGBMV("t",5,3,1,1,2,J(3,3,1),.,(1,2,3,4,5),1,10,y,1); y
trelm: y=J(1,5,0); LA_DGBMV("N",5,3,1,1,1,J(3,3,1),.,(1,0,2,0,3),2,0,y,1); y
* Vector lengths follow TRANS; strides must be nonzero and reach inside
trelm: LA_DGBMV("N",5,3,1,1,1,J(3,3,1),.,J(1,2,1),1,0,y,1)
trelm: y=J(1,3,0); LA_DGBMV("T",5,3,1,1,1,J(3,3,1),.,J(1,3,1),1,0,y,1)
trelm: y=J(1,5,0); LA_DGBMV("N",5,3,1,1,1,J(3,3,1),.,J(1,3,1),0,0,y,1)
trelm: LA_DGBMV("N",5,3,1,1,1,J(3,3,1),.,J(1,3,1),1,0,y,.)
trelm: LA_DGBMV("N",5,3,1,1,1,J(3,3,1),.,J(1,3,1),1,0,y,2)
trelm: LA_DGBMV("N",5,3,.,1,1,J(3,3,1),.,J(1,3,1),1,0,y,1)
trelm: LA_DGBMV("N",5,3,1,.,1,J(3,3,1),.,J(1,3,1),1,0,y,1)
trelm: LA_DGBMV("X",5,3,1,1,1,J(3,3,1),.,J(1,3,1),1,0,y,1)
* What DGBMV refuses itself is reported, and Y is left alone
trelm: y=J(1,5,7); LA_DGBMV("N",5,3,1,2,1,J(3,3,1),.,J(1,3,1),1,0,y,1)
trelm: y
trelm: LA_DGBMV("N",5,3,2e9,2e9,1,J(3,3,1),.,J(1,3,1),1,0,y,1)
trelm: LA_DGBMV("N",.,3,1,1,1,J(3,3,1),.,J(1,3,1),1,0,y,1)
trelm: LA_DGBMV("N",5,3,-1,1,1,J(3,3,1),.,J(1,3,1),1,0,y,1)
trelm: y
