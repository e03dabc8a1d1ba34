* Hessenberg-triangular reduction of a pencil: A = Q H Z', B = Q T Z'
trelm: A0=(4,1,2,3\1,3,0,1\2,1,5,2\1,1,1,6); B0=(2,1,0,1\0,3,1,0\0,0,1,2\0,0,0,4); A=A0; B=B0; _flopin(A); _flopin(B); Q=J(4,4,0); Z=J(4,4,0); info=.
trelm: LA_DGGHRD("I","I",.,1,4,A,.,B,.,Q,.,Z,.,info); info; H=A; T=B; _flopout(H); _flopout(T); _flopout(Q); _flopout(Z)
trelm: all(abs(Q*H*Z'-A0) :< 1e-10), all(abs(Q*T*Z'-B0) :< 1e-10), H[3,1]==0 & H[4,1]==0 & H[4,2]==0, T[2,1]==0 & T[4,3]==0
* The QZ iteration continues it: A = Q S Z', B = Q P Z'
trelm: _flopin(Q); _flopin(Z); ar=.; ai=.; be=.; w=.; LA_DHGEQZ("S","V","V",.,1,4,A,.,B,.,ar,ai,be,Q,.,Z,.,w,.,info); info, w[1]>=4
trelm: LA_DHGEQZ("S","V","V",.,1,4,A,.,B,.,ar,ai,be,Q,.,Z,.,w,w[1],info); info; S=A; P=B; _flopout(S); _flopout(P); _flopout(Q); _flopout(Z)
trelm: all(abs(Q*S*Z'-A0) :< 1e-10), all(abs(Q*P*Z'-B0) :< 1e-10), all(abs(Q'Q-I(4)) :< 1e-10)
* The complex twins
trelm: A0=(1+1i,2,0\1,3i,1\2,1,1-1i); B0=(1,1i,2\0,2,1\0,0,3); A=A0; B=B0; _flopin(A); _flopin(B); Q=C(J(3,3,0)); Z=Q; LA_ZGGHRD("I","I",.,1,3,A,.,B,.,Q,.,Z,.,info); info
trelm: al=.; be=.; rw=.; LA_ZHGEQZ("S","V","V",.,1,3,A,.,B,.,al,be,Q,.,Z,.,w,30,rw,info); info, cols(rw); _flopout(A); _flopout(B); _flopout(Q); _flopout(Z)
trelm: all(abs(Q*A*Z'-A0) :< 1e-10), all(abs(Q*B*Z'-B0) :< 1e-10), A[2,1]==0, B[3,2]==0
* Balancing a pencil: D1 A D2 and D1 B D2 come out, and LA_DGGBAK() applies D2
trelm: A0=(1,100,1e4\1e-2,2,100\1e-4,1e-2,3); B0=(1,0,0\0,2,0\0,0,3); A=A0; B=B0; _flopin(A); _flopin(B); ilo=J(3,3,0); ihi=.; ls=.; rs=.; w=.; LA_DGGBAL("S",.,A,.,B,.,ilo,ihi,ls,rs,w,info); info, rows(ilo), cols(ilo), ilo, ihi, cols(w)
trelm: _flopout(A); V=I(3); _flopin(V); LA_DGGBAK("S","R",.,ilo,ihi,ls,rs,.,V,.,info); _flopout(V); all(abs((I(3):*ls)*A0*V-A) :< 1e-10), all(abs(V-I(3):*rs) :< 1e-12)
trelm: A=C(A0); B=C(B0); _flopin(A); _flopin(B); LA_ZGGBAL("S",.,A,.,B,.,ilo,ihi,ls,rs,w,info); info, eltype(ls)=="real", eltype(w)=="real"; V=C(I(3)); _flopin(V); LA_ZGGBAK("S","L",.,ilo,ihi,ls,rs,.,V,.,info); _flopout(V); all(abs(V-I(3):*ls) :< 1e-12)
* Shapes are checked against N and the leading dimensions
trelm: A=J(3,3,1); LA_DGGBAL("N",.,A,.,J(2,3,1),.,ilo,ihi,ls,rs,w,info)
trelm: LA_DGGBAL("N",.,A,.,J(3,3,1),4,ilo,ihi,ls,rs,w,info)
trelm: LA_DGGBAK("S","R",.,1,3,J(1,3,1),J(1,4,1),.,J(3,3,1),.,info)
trelm: LA_DGGBAK("S","R",.,1,3,J(1,3,1),J(1,4,1),.,J(3,3,1),2,info)
trelm: LA_DGGHRD("N","N",.,1,3,A,.,J(3,3,1),.,J(0,0,.),.,J(3,3,1),.,info)
trelm: LA_DGGHRD("N","N",.,1,3,A,.,J(3,3,1),.,J(2,3,1),.,J(3,3,1),.,info)
trelm: LA_DGGHRD("N","N",.,1,3,A,.,J(3,3,1),.,J(3,3,1),.,J(3,3,1),2,info)
trelm: LA_DGGHRD("N","N",.,1,4,A,.,J(3,3,1),.,J(3,3,1),.,J(3,3,1),.,info)
trelm: info
trelm: LA_DHGEQZ("E","N","N",.,1,3,A,.,J(4,3,1),.,ar,ai,be,J(3,3,1),.,J(3,3,1),.,w,10,info)
trelm: LA_DHGEQZ("E","N","N",.,1,3,A,.,J(3,3,1),.,ar,ai,be,J(3,3,1),.,J(2,3,1),.,w,10,info)
