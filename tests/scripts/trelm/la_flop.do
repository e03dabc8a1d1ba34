* _flopin() stores a matrix column by column and exchanges its counts: a real one reads as its transpose
trelm: X=(1,2,3\4,5,6); _flopin(X); rows(X), cols(X); X
trelm: _flopout(X); X
trelm: v=(1,2,3); _flopin(v); v; _flopout(v); v
trelm: E=J(0,3,.); _flopin(E); rows(E), cols(E); _flopout(E); rows(E), cols(E)
* A complex matrix comes back whole, under both trelmfavor settings
trelm: C0=(1+2i,3-4i,5\6i,-7,8+1i); C=C0; _flopin(C); rows(C), cols(C); _flopout(C); C==C0
set trelmfavor speed
trelm: X=(1,2,3\4,5,6); _flopin(X); X; _flopout(X); X
trelm: C=C0; _flopin(C); _flopout(C); C==C0
set trelmfavor space
* _flopout() alone transposes a real matrix too
trelm: X=(1,2,3\4,5,6); _flopout(X); X
* Refusals leave the argument as it was
trelm: S=("a","b"); _flopin(S)
trelm: rows(S), cols(S)
trelm: _flopout(S)
trelm: _flopin(&X)
trelm: _flopout(&X)
set obs 2
generate a = _n
generate b = 2*_n
trelm: V=.; ov_view(V,.,("a","b")); _flopin(V)
trelm: _flopout(V)
trelm: rows(V), cols(V), V[2,1]
* _invlower_u() inverts in place and reports the rank
trelm: L=(2,0\1,4); r=.; _invlower_u(r,L,0); r; L
trelm: L=(2,0\1,4); _invlower_u(r,L,3); r; L
trelm: L=(2,0\1,4); _invlower_u(r,L,2); r; L
trelm: L0=(3,0,0,0\1,2,0,0\-1,4,5,0\2,-3,1,.5); L=L0; _invlower_u(r,L,1e-12); r; all(abs(L*L0-I(4)) :< 1e-10)
* Only the lower triangle is read or written
trelm: L=(2,9\1,4); _invlower_u(r,L,0); L
* With d every pivot is d, and the diagonal becomes 1/d
trelm: L=(5,0,0\1,7,0\2,3,9); _invlower_u(r,L,0,1); r; L; all(abs(L*(1,0,0\1,1,0\2,3,1)-I(3)) :< 1e-12)
trelm: L=(2,0\1,4); _invlower_u(r,L,0,.); L
* A skipped middle row is zeroed left of its diagonal; the rows below use it as it stands
trelm: L=(2,0,0\1,1e-20,0\3,1,4); _invlower_u(r,L,1e-10); r; L
trelm: L=J(0,0,.); r=9; _invlower_u(r,L,0); r
* Complex lower-triangular matrices
trelm: L0=(2+1i,0,0\1-1i,3i,0\4,2+2i,1-1i); L=L0; _invlower_u(r,L,0); r; all(abs(L*L0-I(3)) :< 1e-12)
trelm: L=(2+0i,0\1,4); _invlower_u(r,L,0,1+1i); L
trelm: L=(1i,0\1,1i); _invlower_u(r,L,1); r; L
* The tolerance may be a view
trelm: T=.; ov_view(T,1,"a"); L=(2,0\1,4); _invlower_u(r,L,T); r
* Bad arguments
trelm: L=(2,0\1,4); _invlower_u(r,L,0,(1,1))
trelm: _invlower_u(r,L,0,1i)
trelm: _invlower_u(r,&L,0)
trelm: _invlower_u((1,2),L,0)
trelm: _invlower_u("r",L,0)
trelm: R=.; ov_view(R,1,"a"); _invlower_u(R,L,0)
trelm: _invlower_u(r,L,(0,0))
trelm: _invlower_u(r,L,"0")
trelm: _invlower_u(r,V,0)
trelm: _invlower_u(r,(1,2),0)
trelm: _invlower_u(r,("a","b"\"c","d"),0)
trelm: _invlower_u(r,L)
