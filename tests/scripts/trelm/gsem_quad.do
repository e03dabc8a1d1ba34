* __gsem_update_abs(): column k of A becomes B S + M, the other columns stay
trelm: A = J(2,3,0) ; B = (1,2,3\4,5,6) ; S = (2,2,2\3,3,3) ; M = (10,10,10\20,20,20)
trelm: d = __gsem_update_abs(A,B,S,M,2) ; A ; rows(d), cols(d)
* k is truncated and must name a column; the shapes must agree; A must be a real array
trelm: __gsem_update_abs(A,B,S,M,0)
trelm: __gsem_update_abs(A,B,S,M,4)
trelm: __gsem_update_abs(A,B,S,M,3.9) ; A
trelm: __gsem_update_abs(A,B,S,M[1,.],1)
trelm: __gsem_update_abs(A,B,S,M,(1,2))
trelm: __gsem_update_abs(A,B,S*1i,M,1)
trelm: __gsem_update_abs(A,B,S,M,.)
* __gsem_update_wgt(): exp(Z^2/2) sqrt(2 pi) W0 S; missing where the exponential overflows (Z 40)
trelm: W = J(4,1,.) ; __gsem_update_wgt(W,(0\1\40\2),(1\1\1\.5),(1\1\1\3),1) ; W
trelm: printf("%21.17g %21.17g\n", W[1], W[2]) ; W[1] == 2.5066282746310002, W[2] == 4.132731354122493, reldif(W[4], exp(2)*2.5066282746310002*3*.5) < 1e-15
* __gsem_scale_wgt(W, S, Z, k): phi(Z) S; a missing Z gives missing
trelm: W = J(2,2,-1) ; __gsem_scale_wgt(W,(1,1\2,2),(9,0\9,.),2) ; W ; printf("%21.17g\n", W[1,2])
trelm: __gsem_scale_wgt(W,(1,1\2,2),(9,0\9,.),3)
trelm: __gsem_scale_wgt(W,(1,1\2,2),(9,0),2)
* __gsem_adapt_abs(): k 1 copies column 1 of B whatever R, I and L hold
trelm: A = J(3,2,0) ; B = (1,10\2,20\3,30)
trelm: __gsem_adapt_abs(A,1,B,(3,2),J(3,2,.),J(0,0,.)) ; A
* k 2: each block takes B[a,2] + L[1,q] B[a,1] of its first row a, q = I[a,2]
trelm: I = (0,2\0,1\0,1) ; L = (100,1000)
trelm: __gsem_adapt_abs(A,2,B,(1,2\3,3),I,L) ; A
* A bad block or a q outside the columns of L stops there: the blocks before it stay written
trelm: A = J(3,2,0) ; __gsem_adapt_abs(A,2,B,(1,1\3,2),I,L)
trelm: A
trelm: __gsem_adapt_abs(A,2,B,(2,3\1,1),(0,0\0,3\0,1),L)
trelm: A
trelm: __gsem_adapt_abs(A,2,B,(0,1),I,L)
* Shapes: R of 2 columns, I like A, L with at least k - 1 rows
trelm: __gsem_adapt_abs(A,2,B,(1,2,3),I,L)
trelm: __gsem_adapt_abs(A,2,B,(1,2),I[1..2,.],L)
trelm: __gsem_adapt_abs(A,3,J(3,3,0),(1,2),J(3,3,1),L)
trelm: __gsem_adapt_abs(A,3,B,(1,2),I,L)
* __gsem_rescale(): an overflow ahead moves the scale by delta = m + l - s - 708 and rescales v
trelm: m=0; u=0; r=0; s=0; e=-1; l=800; v=2
trelm: __gsem_rescale(m,0,0,u,r,s,e,l,v) ; s, l, v, e, u, r ; reldif(v, 2*exp(-92)) < 1e-15, reldif(e, exp(-92)) < 1e-15
* delta above 708: v and e become 0
trelm: m=1; u=0; r=0; s=0; e=-1; l=1500; v=2 ; __gsem_rescale(m,0,0,u,r,s,e,l,v) ; s, l, v, e, u, r
* An underflow ahead with nothing accumulated (f2 off, s 0): the scale moves, v and e stay; f3 reports it
trelm: m=0; u=0; r=0; s=0; e=-1; l=-800; v=2 ; __gsem_rescale(m,0,1,u,r,s,e,l,v) ; s, l, v, e, u, r
* The flags are the low byte of their integer part: 256 is off, 257 and -1 are on
trelm: m=0; u=0; r=0; s=0; e=-1; l=-800; v=2 ; __gsem_rescale(m,256,256,u,r,s,e,l,v) ; s, l, v, e, u, r
trelm: m=0; u=0; r=0; s=0; e=-1; l=-800; v=2 ; __gsem_rescale(m,257,-1,u,r,s,e,l,v) ; s, l, v, e, u, r
* Accumulation started: a shift within 708 rescales v; one beyond shifts nothing (s 5, l -800: delta -1513)
trelm: m=750; u=0; r=0; s=10; e=-1; l=-720; v=2 ; __gsem_rescale(m,1,0,u,r,s,e,l,v) ; s, l, u, r ; reldif(v, 2*exp(688)) < 1e-15, reldif(e, exp(688)) < 1e-15, m + l
trelm: m=0; u=0; r=0; s=5; e=-1; l=-800; v=2 ; __gsem_rescale(m,0,1,u,r,s,e,l,v) ; s, l, v, e, u, r
* Rows within range change only l; the indicators are never reset, e is written only where rescaled
trelm: u=1; r=1; s=(0\0\3); e=(7\7\7); l=(10\800\-2); v=(1\1\1)
trelm: __gsem_rescale(0,0,0,u,r,s,e,l,v) ; s, l, v, e ; u, r
* Checks: the scalars in the order m, f3, f2, the indicators, then s (a column) and e, l, v with its rows
trelm: s=(0\0); e=l=v=(0\0)
trelm: __gsem_rescale((0,0),"x",0,0,0,s,e,l,v)
trelm: __gsem_rescale(0,"x",(0,0),0,0,s,e,l,v)
trelm: __gsem_rescale(0,0,(0,0),0,0,s,e,l,v)
trelm: __gsem_rescale(0,0,0,0,(0,0),s,e,l,v)
trelm: __gsem_rescale(0,0,0,0,0,(0,0),e,l,v)
trelm: __gsem_rescale(0,0,0,0,0,s,e,l,(0\0\0))
trelm: __gsem_rescale(0,0,0,0,0,s,e,(0,0),v)
* Outputs must be arrays: a view onto the dataset is refused
set obs 2
generate double x = 1
trelm: X = . ; ov_view(X,.,"x") ; __gsem_update_wgt(X,(0\0),(1\1),(1\1),1)
trelm: __gsem_rescale(0,0,0,0,0,X,e,l,v)
