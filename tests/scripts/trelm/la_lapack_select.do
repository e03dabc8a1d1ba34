* A Schur form to work on: A = VS T VS'
trelm: A0=(4,1,2\0,3,1\1,0,2); A=A0; _flopin(A); sdim=.; wr=.; wi=.; VS=J(3,3,0); w=.; info=.; LA_DGEES("V","N",.,.,A,.,sdim,wr,wi,VS,.,w,100,.,info); T=A; V=VS; info, wi==J(1,3,0)
* Eigenvectors of T itself, then of A by back-transformation with VS
trelm: X=J(3,3,0); m=.; w=.; sel=(0,0,0); LA_DTREVC("R","A",sel,.,T,.,X,1,X,3,3,m,w,info); m, cols(w), info; Tr=T; _flopout(Tr); _flopout(X); all(abs(Tr*X-X:*diagonal(Tr)') :< 1e-10)
trelm: X=V; vl=J(1,1,0); LA_DTREVC("R","B",sel,.,T,.,vl,1,X,3,3,m,w,info); _flopout(X); all(abs(A0*X-X:*wr) :< 1e-10)
* The routine's SELECT comes back as 1 and 0; 2, -1 and missing count as true
trelm: X=J(3,3,0); sel=(2,0,.); LA_DTREVC("R","S",sel,.,T,.,vl,1,X,3,3,m,w,info); sel; m
trelm: LA_DTREVC("R","A",(1,1),.,T,.,vl,1,X,3,3,m,w,info)
trelm: LA_DTREVC("R","A",(1,1,1),.,T,.,vl,1,J(4,3,0),3,3,m,w,info)
trelm: LA_DTREVC("L","A",(1,1,1),.,T,.,J(3,3,0),3,J(4,3,0),3,3,m,w,info); info
trelm: LA_DTREVC("R","A",(1,1,1),.,T,.,vl,1,X,3,-1,m,w,info)
* Reordering moves the selected eigenvalue to the top; A = Q T Q' still holds
trelm: Tr=T; Q=V; sel=(0,0,1); wr2=.; wi2=.; s=.; sep=.; iw=.; LA_DTRSEN("B","V",sel,.,Tr,.,Q,.,wr2,wi2,m,s,sep,w,.,iw,0,info); info, m, rows(iw), cols(iw), iw[1], w[1]
trelm: LA_DTRSEN("B","V",sel,.,Tr,.,Q,.,wr2,wi2,m,s,sep,w,w[1],iw,1,info)
trelm: LA_DTRSEN("B","V",sel,.,Tr,.,Q,.,wr2,wi2,m,s,sep,w,w[1],iw,iw[1],info); info, m, s>0, sep>0; _flopout(Tr); _flopout(Q); abs(Tr[1,1]-wr[3]) < 1e-10, all(abs(Q*Tr*Q'-A0) :< 1e-10)
trelm: Tr=T; LA_DTRSEN("N","N",(1,0,0),.,Tr,.,"anything",.,wr2,wi2,m,s,sep,w,100,iw,1,info); info
trelm: LA_DTRSEN("N","N",(1,0,0),.,Tr,.,Q,.,wr2,wi2,m,s,sep,w,"100",iw,1,info)
set obs 1
generate x = 1
trelm: X=.; ov_view(X,.,"x"); LA_DTRSEN("N","N",(1,0,0),.,Tr,.,Q,.,wr2,wi2,m,s,sep,X,100,iw,1,info)
trelm: LA_DTRSEN("N","N",(1,0,0),.,Tr,.,Q,.,wr2,wi2,m,s,sep,w,100,"iw",1,info)
trelm: LA_DTRSEN("N","N",(1,0,0),.,Tr,.,Q,.,wr2,wi2,m,s,sep,w,100,J(0,0,.),1,info)
trelm: LA_DTRSEN("N","V",(1,0,0),.,Tr,.,J(3,2,0),.,wr2,wi2,m,s,sep,w,100,iw,1,info)
* Eigenvectors of a Hessenberg matrix by inverse iteration: H VR = VR diag(wr)
trelm: H0=(4,1,0\1,3,1\0,1,2); H=H0; _flopin(H); Z=J(3,3,0); LA_DHSEQR("E","N",.,1,3,H,.,wr,wi,Z,.,w,100,info); H=H0; _flopin(H); VR=J(3,3,0); il=.; ir=.; LA_DHSEIN("R","N","N",(1,1,1),.,H,.,wr,wi,5,1,VR,3,3,m,w,il,ir,info); info, m, cols(w), cols(ir); ir
trelm: _flopout(VR); all(abs(H0*VR-VR:*wr) :< 1e-10)
* Shifts far from every eigenvalue: no vector converges, which INFO and IFAILR report without an error
trelm: LA_DHSEIN("R","N","N",(1,1,1),.,H,.,(100,200,300),(0,0,0),5,1,VR,3,3,m,w,il,ir,info); info, m; ir
trelm: LA_DHSEIN("R","N","N",(1,1,1),.,H,.,wr,wi,5,1,J(4,3,0),3,3,m,w,il,ir,info)
trelm: LA_DHSEIN("R","N","N",(1,1),.,H,.,wr,wi,5,1,J(3,3,0),3,3,m,w,il,ir,info)
trelm: LA_DHSEIN("R","N","N",(1,1,1),.,H,.,wr,(0,0),5,1,J(3,3,0),3,3,m,w,il,ir,info)
trelm: LA_DHSEIN("R","N","N",(1,1,1),.,H,.,wr,wi,5,1,J(3,3,0),3,.,m,w,il,ir,info)
trelm: LA_DHSEIN("B","N","N",(1,1,1),.,H,.,wr,wi,J(3,3,0),2,J(3,3,0),3,3,m,w,il,ir,info)
* The complex twins
trelm: A0=(1+1i,2,0\1,3i,1\2,1,1-1i); A=A0; _flopin(A); VS=C(J(3,3,0)); wc=.; rw=.; LA_ZGEES("V","N",.,.,A,.,sdim,wc,VS,.,w,50,rw,.,info); T=A; V=VS
trelm: X=V; LA_ZTREVC("R","B",(0,0,0),.,T,.,C(0),1,X,3,3,m,w,rw,info); info, cols(w), eltype(rw)=="real"; _flopout(X); ev=wc; _flopout(ev); _transposeonly(ev); all(abs(A0*X-X:*ev) :< 1e-10)
trelm: Tr=T; Q=V; wz=.; LA_ZTRSEN("N","V",(0,1,0),.,Tr,.,Q,.,wz,m,s,sep,w,50,info); info, m; _flopout(Tr); _flopout(Q); abs(Tr[1,1]-ev[2]) < 1e-10, all(abs(Q*Tr*Q'-A0) :< 1e-10)
trelm: H0=(1i,2,1\3,4-1i,2\0,1,2); H=H0; _flopin(H); Z=C(J(3,3,0)); wh=.; LA_ZHSEQR("E","N",.,1,3,H,.,wh,Z,.,w,50,info); H=H0; _flopin(H); VR=C(J(3,3,0)); LA_ZHSEIN("R","N","N",(1,1,1),.,H,.,wh,C(0),1,VR,3,3,m,w,rw,il,ir,info); info, m, cols(w), cols(rw); _flopout(VR); _flopout(wh); _transposeonly(wh); all(abs(H0*VR-VR:*wh) :< 1e-10)
* Generalized eigenvectors: A x beta = B x alpha
trelm: A0=(2,1,0\1,3,1\0,1,4); B0=(2,0,0\0,1,0\0,0,3); S=A0; P=B0; _flopin(S); _flopin(P); Q=J(3,3,0); Z=Q; LA_DGGHRD("I","I",.,1,3,S,.,P,.,Q,.,Z,.,info); ar=.; ai=.; be=.; LA_DHGEQZ("S","V","V",.,1,3,S,.,P,.,ar,ai,be,Q,.,Z,.,w,100,info); info, ai==J(1,3,0)
trelm: X=Z; LA_DTGEVC("R","B",(0,0,0),.,S,.,P,.,J(1,1,0),1,X,3,3,m,w,info); info, m, cols(w); _flopout(X); all(abs(A0*X:*be-B0*X:*ar) :< 1e-10)
trelm: LA_DTGEVC("R","A",(0,0,0),.,S,.,J(3,2,0),.,J(1,1,0),1,X,3,3,m,w,info)
trelm: LA_DTGEVC("R","A",(0,0,0),.,S,.,P,.,"VL",1,X,3,3,m,w,info)
trelm: LA_DTGEVC("L","A",(0,0,0),.,S,.,P,.,J(3,3,0),3,J(9,9,0),3,3,m,w,info); info
trelm: LA_DTGEVC("L","A",(0,0,0),.,S,.,P,.,J(2,3,0),3,X,3,3,m,w,info)
* Reordering the generalized Schur form keeps A = Q S Z' and B = Q P Z'
trelm: S2=S; P2=P; Q2=Q; Z2=Z; ar2=.; ai2=.; be2=.; pl=.; pr=.; dif=.; iw=.; LA_DTGSEN(0,1,1,(0,0,1),.,S2,.,P2,.,ar2,ai2,be2,Q2,.,Z2,.,m,pl,pr,dif,w,100,iw,.,info); info, m, rows(iw), cols(iw), cols(dif)
trelm: LA_DTGSEN(2.5,1,1,(0,0,1),.,S2,.,P2,.,ar2,ai2,be2,Q2,.,Z2,.,m,pl,pr,dif,w,100,iw,10,info); info, m, dif[1]>0; _flopout(S2); _flopout(P2); _flopout(Q2); _flopout(Z2); all(abs(Q2*S2*Z2'-A0) :< 1e-10), all(abs(Q2*P2*Z2'-B0) :< 1e-10), abs(ar2[1]/be2[1]-ar[3]/be[3]) < 1e-10
trelm: LA_DTGSEN(0,0,0,(0,0,1),.,S,.,P,.,ar2,ai2,be2,1,.,1,.,m,pl,pr,dif,w,100,iw,10,info); info
trelm: LA_DTGSEN(6,1,1,(0,0,1),.,S,.,P,.,ar2,ai2,be2,Q,.,Z,.,m,pl,pr,dif,w,100,iw,10,info)
trelm: LA_DTGSEN(.,1,1,(0,0,1),.,S,.,P,.,ar2,ai2,be2,Q,.,Z,.,m,pl,pr,dif,w,100,iw,10,info)
trelm: LA_DTGSEN(0,1,1,(0,0,1),.,S,.,J(4,3,0),.,ar2,ai2,be2,Q,.,Z,.,m,pl,pr,dif,w,100,iw,10,info)
trelm: LA_DTGSEN(0,1,1,(0,0,1),.,S,.,P,.,ar2,ai2,be2,Q,2,Z,.,m,pl,pr,dif,w,100,iw,10,info)
trelm: LA_DTGSEN(0,1,1,(0,0,1),.,S,.,P,.,ar2,ai2,be2,Q,.,J(2,3,0),.,m,pl,pr,dif,w,100,iw,10,info)
trelm: LA_DTGSEN(0,1,1,(0,0,1),.,S,.,P,.,ar2,ai2,be2,Q,.,Z,.,m,pl,pr,dif,w,100,"iw",10,info)
* The complex twins
trelm: A0=(1+1i,2,0\1,3i,1\2,1,1-1i); B0=(1,1i,2\0,2,1\0,0,3); S=A0; P=B0; _flopin(S); _flopin(P); Q=C(J(3,3,0)); Z=Q; LA_ZGGHRD("I","I",.,1,3,S,.,P,.,Q,.,Z,.,info); al=.; be=.; LA_ZHGEQZ("S","V","V",.,1,3,S,.,P,.,al,be,Q,.,Z,.,w,30,rw,info); info
trelm: X=Z; LA_ZTGEVC("R","B",(0,0,0),.,S,.,P,.,C(0),1,X,3,3,m,w,rw,info); info, cols(w), cols(rw), eltype(rw)=="complex"; _flopout(X); _flopout(al); _flopout(be); _transposeonly(al); _transposeonly(be); all(abs(A0*X:*be-B0*X:*al) :< 1e-10)
trelm: LA_ZTGSEN(0,1,1,(0,1,0),.,S,.,P,.,al,be,Q,.,Z,.,m,pl,pr,dif,w,100,iw,10,info); info, m; _flopout(S); _flopout(P); _flopout(Q); _flopout(Z); all(abs(Q*S*Z'-A0) :< 1e-10), all(abs(Q*P*Z'-B0) :< 1e-10)
