* Hessenberg reduction: a workspace query, then Q H Q' gives A back
timer clear 1
trelm: A0=(4,1,2,3\1,3,0,1\2,1,5,2\0,1,1,6); A=A0; _flopin(A); tau=.; w=.; info=.; LA_DGEHRD(.,1,4,A,.,tau,w,.,info); w[1]>=4, cols(w), info, cols(tau)
trelm: LA_DGEHRD(.,1,4,A,.,tau,w,100,info); info, cols(w)
trelm: H=A; _flopout(H); H=H:*(1,1,1,1\1,1,1,1\0,1,1,1\0,0,1,1); Q=A; LA_DORGHR(.,1,4,Q,.,tau,w,100,info); info; _flopout(Q)
trelm: all(abs(Q*H*Q'-A0) :< 1e-10), all(abs(Q'Q-I(4)) :< 1e-10)
* The reduction's time goes to stopwatch 1
quietly timer list 1
display r(nt1)
* The complex twins
trelm: A0=(1+1i,2,3i\-1,4-2i,1\2i,1,5); A=A0; _flopin(A); tau=.; w=.; info=.; LA_ZGEHRD(.,.,.,A,.,tau,w,50,info)
trelm: LA_ZGEHRD(.,1,3,A,.,tau,w,50,info); info, eltype(tau)=="complex", cols(tau)
trelm: H=A; _flopout(H); H[3,1]=0; Q=A; LA_ZUNGHR(.,1,3,Q,.,tau,w,50,info); _flopout(Q); all(abs(Q*H*Q'-A0) :< 1e-10)
* An order-1 reduction leaves TAU 1 x 0, which LA_DORGHR() cannot take
trelm: A=5; tau=.; w=.; info=.; LA_DGEHRD(.,1,1,A,.,tau,w,10,info); rows(tau), cols(tau), info
trelm: LA_DORGHR(.,1,1,A,.,tau,w,10,info)
trelm: A=J(3,3,1); LA_DORGHR(.,1,3,A,.,J(2,2,0),w,10,info)
trelm: LA_DORGHR(.,1,3,A,.,(0,0,0),w,10,info)
* Balancing: JOB N changes nothing; JOB S scales by D, and LA_DGEBAK() applies D
trelm: A=(1,2\3,4); _flopin(A); ilo=0; ihi=0; sc=.; info=.; LA_DGEBAL("N",.,A,.,ilo,ihi,sc,info); ilo, ihi, info; sc; _flopout(A); A
trelm: A=(1,100,1e4\1e-2,2,100\1e-4,1e-2,3); A0=A; _flopin(A); LA_DGEBAL("S",.,A,.,ilo,ihi,sc,info); ilo, ihi, info
trelm: B=A; _flopout(B); V=I(3); _flopin(V); LA_DGEBAK("S","R",.,ilo,ihi,sc,.,V,.,info); _flopout(V); all(abs(V-I(3):*sc) :< 1e-12)
trelm: all(abs((I(3):/sc)*A0*V-B) :< 1e-10)
trelm: A=(1,100i\1e-2,2); A0=A; _flopin(A); LA_ZGEBAL("S",.,A,.,ilo,ihi,sc,info); eltype(sc); B=A; _flopout(B); V=C(I(2)); _flopin(V); LA_ZGEBAK("S","R",.,ilo,ihi,sc,.,V,.,info); _flopout(V); all(abs((I(2):/sc)*A0*V-B) :< 1e-10)
* ILO and IHI of LA_DGEBAL() must already be real scalars
trelm: A=(1,2\3,4); _flopin(A); LA_DGEBAL("N",.,A,.,J(0,0,.),ihi,sc,info)
trelm: LA_DGEBAL("N",.,A,.,ilo,"x",sc,info)
trelm: LA_DGEBAL("b",.,A,.,ilo,ihi,sc,info)
trelm: LA_DGEBAK("S","R",3,1,2,(1,1),.,I(2),.,info)
trelm: LA_DGEBAK("S","R",.,1,2,(1,1),3,I(2),.,info)
* The QR algorithm on a Hessenberg matrix: Z T Z' gives H back
trelm: H0=(1,2,3\4,5,6\0,7,8); H=H0; _flopin(H); Z=J(3,3,0); wr=.; wi=.; w=.; info=.; LA_DHSEQR("S","I",.,1,3,H,.,wr,wi,Z,.,w,.,info); info, w[1]>=3
trelm: LA_DHSEQR("S","I",.,1,3,H,.,wr,wi,Z,.,w,w[1],info); info; T=H; _flopout(T); _flopout(Z); all(abs(Z*T*Z'-H0) :< 1e-10), abs(sum(wr)-14) < 1e-10, sum(wi)==0, wi[1]!=0
trelm: H=(1,2\3,4); _flopin(H); Z=J(2,2,0); LA_DHSEQR("E","N",.,0,2,H,.,wr,wi,Z,.,w,10,info)
trelm: info
trelm: LA_DHSEQR("E","N",.,1,2,H,.,wr,wi,J(0,0,.),.,w,10,info)
trelm: LA_DHSEQR("E","N",.,1,2,H,.,wr,wi,J(3,2,0),.,w,10,info)
trelm: H0=(1i,2\3,4-1i); H=H0; _flopin(H); Z=C(J(2,2,0)); w=.; wk=.; LA_ZHSEQR("S","I",.,1,2,H,.,w,Z,.,wk,20,info); _flopout(H); _flopout(Z); info; all(abs(Z*H*Z'-H0) :< 1e-10)
* Eigenvalues and right eigenvectors: A V = V diag(w)
trelm: A=(2,1\1,2); _flopin(A); wr=.; wi=.; vl=.; vr=.; w=.; info=.; LA_DGEEV("N","N",.,A,.,wr,wi,vl,1,vr,1,w,.,info); cols(w), w[1]>=6, info; rows(vl), cols(vl)
trelm: LA_DGEEV("N","N",.,A,.,wr,wi,vl,1,vr,1,w,w[1],info); info; wr; wi
trelm: A0=(4,1,2\0,3,1\1,0,2); A=A0; _flopin(A); LA_DGEEV("N","V",.,A,.,wr,wi,vl,1,vr,3,w,100,info); info, rows(vr), cols(vr); _flopout(vr); wi==J(1,3,0), all(abs(A0*vr-vr:*wr) :< 1e-10)
trelm: A=(0,-1\1,0); _flopin(A); LA_DGEEV("N","N",.,A,.,wr,wi,vl,1,vr,1,w,100,info); wr; wi
trelm: A0=(1+1i,2\3i,4); A=A0; _flopin(A); w=.; vl=.; vr=.; wk=.; rw=.; LA_ZGEEV("V","V",.,A,.,w,vl,2,vr,2,wk,.,rw,info); info, cols(rw), eltype(rw)=="real"
* LWORK must be real: a complex WORK's first element is not. A complex output is in LAPACK order until _flopout()
trelm: LA_ZGEEV("V","V",.,A,.,w,vl,2,vr,2,wk,wk[1],rw,info)
trelm: LA_ZGEEV("V","V",.,A,.,w,vl,2,vr,2,wk,Re(wk[1]),rw,info); _flopout(vl); _flopout(vr); _flopout(w); wt=w; _transposeonly(wt); all(abs(A0*vr-vr:*wt) :< 1e-10), all(abs(vl'*A0-w:*vl') :< 1e-10)
* LDVL and LDVR size VL and VR; a missing one is refused at its place
trelm: A=(2,1\1,2); _flopin(A); LA_DGEEV("N","N",.,A,.,wr,wi,vl,.,vr,1,w,100,info)
trelm: LA_DGEEV("N","N",.,A,.,wr,wi,vl,1,vr,-3,w,100,info)
trelm: LA_DGEEV("N","V",.,A,.,wr,wi,vl,1,vr,1,w,100,info)
trelm: info
* Schur factorization: VS T VS' gives A back; nothing is ordered
trelm: A0=(4,1,2\0,3,1\1,0,2); A=A0; _flopin(A); sdim=9; wr=.; wi=.; VS=J(3,3,0); w=.; info=.; LA_DGEES("V","S",.,.,A,.,sdim,wr,wi,VS,.,w,100,.,info); info, sdim; T=A; _flopout(T); _flopout(VS); all(abs(VS*T*VS'-A0) :< 1e-10), T[2,1]==0 | T[3,2]==0
trelm: A=A0; _flopin(A); VS=J(5,5,0); LA_DGEES("N","N",.,.,A,.,sdim,wr,wi,VS,.,w,100,.,info); rows(VS), cols(VS)
trelm: A0=(1+1i,2\3i,4); A=A0; _flopin(A); w=.; VS=C(J(2,2,0)); wk=.; rw=.; LA_ZGEES("V","N",.,.,A,.,sdim,w,VS,.,wk,10,rw,.,info); _flopout(A); _flopout(VS); info, A[2,1]==0, all(abs(VS*A*VS'-A0) :< 1e-10)
* DGEES refuses a bad LDA with its own code; ZGEES with the parameter line
trelm: A=(1,2\3,4); _flopin(A); LA_DGEES("N","N",.,.,A,"x",sdim,wr,wi,VS,.,w,100,.,info)
trelm: A=C(A); LA_ZGEES("N","N",.,.,A,"x",sdim,w,VS,.,wk,10,rw,.,info)
trelm: A=(1,2\3,4); _flopin(A); LA_DGEES("V","N",.,.,A,.,sdim,wr,wi,J(2,3,0),2,w,100,.,info)
