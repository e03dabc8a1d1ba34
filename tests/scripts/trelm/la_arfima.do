* fracdiff(): (1 - L)^d truncated at the start of the series
trelm: fracdiff((1\1\1),.5)
trelm: x=(2\-1\4\0\3\1); d=.3; c=J(6,1,1); for (i=2;i<=6;i++) c[i]=c[i-1]*(i-2-d)/(i-1)
trelm: M=J(6,6,0); for (t=1;t<=6;t++) for (s=1;s<=t;s++) M[t,s]=c[t-s+1]
trelm: mreldif(fracdiff(x,d), M*x) < 1e-15, fracdiff(x,1e-17)==x, rows(fracdiff(J(0,1,0),.5))
trelm: fracdiff((1\1\1),-.999)'
trelm: fracdiff((1\1\1),1)
trelm: fracdiff((1\1\1),-1)
trelm: fracdiff((1\1\1),.)
trelm: fracdiff((1,1),.5)
trelm: fracdiff((1\1),(.5,.5))
* _toeplitzscale_u(): Durbin-Levinson prediction errors, standardised
trelm: _toeplitzscale_u(0,(1\.5),(1\2))
trelm: _toeplitzscale_u(1,(1\.5),(1\2))
trelm: v=.; ld=0; E=_toeplitzscale_u(0,(1\.5),(1\2),v,ld); E; v; ld
* against the Cholesky factor L of T: L E = Y and ln|T| = 2 sum ln L[i,i]
trelm: r=(2\1.2\.5\-.1); Y=(1,0\-2,1\.5,3\2,-1\0,2\1,1); n=6
trelm: T=J(n,n,0); for (i=1;i<=n;i++) for (j=1;j<=n;j++) T[i,j]=(abs(i-j)<4 ? r[abs(i-j)+1] : 0)
trelm: L=T; _cholesky(L); lt=0; for (i=1;i<=n;i++) lt=lt+2*ln(L[i,i])
trelm: E=_toeplitzscale_u(0,r,Y); mreldif(L*E, Y) < 1e-14
trelm: v=.; ld=.; E=_toeplitzscale_u(0,r,Y,v,ld); reldif(ld, lt) < 1e-14, mreldif(E:/sqrt(v), _toeplitzscale_u(0,r,Y)) < 1e-15
trelm: v=J(1,1,0); P=_toeplitzscale_u(1,r,Y,v); mreldif(P+_toeplitzscale_u(0,r,Y,v), Y) < 1e-15, rows(v)
trelm: mreldif(v, rowsum(L:^2 :* I(n))) < 1e-14
* a process that is not stationary stops: the first element missing, no error
trelm: _toeplitzscale_u(0,(1\1),(1\2\3))'
trelm: v=(9\9); ld=0; _toeplitzscale_u(0,(1\1),(1\2),v,ld)'; v'; ld
trelm: E=_toeplitzscale_u(0,1,J(0,2,0)); rows(E), cols(E)
trelm: _toeplitzscale_u(0,(1\.5),J(0,2,0))
trelm: _toeplitzscale_u(0,(1\.5),(1\.))
trelm: _toeplitzscale_u(0,(1\.5\.2),(1))
trelm: _toeplitzscale_u(0,(1,.5),(1\2))
trelm: _toeplitzscale_u((0,0),(1\.5),(1\2))
trelm: _toeplitzscale_u(0,(1\.5),(1\2),J(1,2,0))
trelm: _toeplitzscale_u(0,(1\.5),(1\2),.,(1,1))
* _hypergeometricseries_u(): G(a, c; x) = sum (a)_(j+1) / (c)_(j+1) x^j
trelm: H=.; _hypergeometricseries_u((0,0),1,2,.5,H), reldif(H, (-ln(.5)-.5)/.25) < 1e-9
trelm: H=.; _hypergeometricseries_u((0,2),1,2,0,H); H
* shifts -1 to 1 of a = 1, c = 2 at x = .5 and .2, against closed forms
trelm: x=(.5,.2); H=.; _hypergeometricseries_u((1,-1),1,2,x,H); H[1,.]
trelm: reldif(H[2,.], (-ln(1:-x):-x):/x:^2) < J(1,2,1e-9), reldif(H[3,.], 2*(-ln(1:-x):-x:-x:^2/2):/x:^3) < J(1,2,1e-9)
trelm: z=C(.3,.2); H=.; _hypergeometricseries_u((0,0),1,2,z,H); w=conj(z); reldif(H,(-ln(1-w)-w)/w^2) < 1e-9
trelm: H=.; _hypergeometricseries_u((0,0),1,1,.5,H); H
trelm: H=.; _hypergeometricseries_u((0,0),1,2,.9,H,1e-10,1); H
trelm: H=.; _hypergeometricseries_u((0,1,2),1,2,.5,H)
trelm: H=.; _hypergeometricseries_u((0,0),1,2,.5,H,0)
trelm: H=.; _hypergeometricseries_u((0,0),1,2,.5,H,.1,0)
trelm: H=.; _hypergeometricseries_u((0,0),1,2,"a",H)
trelm: H=.; _hypergeometricseries_u((0,0),1,2,.5,H,.1,(1,1))
* arfimaacf_u(): with p = q = 0, gamma(h) = s2 K[len(K) - h]
trelm: E0=J(1,0,C(0)); arfimaacf_u(2,E0,C(1),J(0,0,C(0)),(3\2\1),E0,2)'
trelm: arfimaacf_u(2,E0,C(1),J(0,0,C(0)),(3\2\1),E0,0)'
* q = 1: gamma(h) = sum over j of psi[j] K[len(K) - 3 - h + j]
trelm: arfimaacf_u(2,E0,C((1,2,3)),J(0,0,C(0)),(1..5)',E0,1)', (1*3+2*4+3*5, 2+6+12, 1+4+9)
* p = 1, root .5: (F[L-h] rho^2 + F[h] + rho) K[3-h] / D
trelm: arfimaacf_u(2,C(.5),C(1),C((1\2\3)),(1\1\1),C(2),1)', ((3*.25+1+.5), (2*.25+2+.5), (1*.25+3+.5))/2
trelm: arfimaacf_u(2,C(.5),C(1),C((1\2\3)),(1\1\1),C(0,1),1)'
* inputs too short for the lags asked are refused
trelm: arfimaacf_u(1,C(.5),C(1),C((1\2\3)),(1\1\1),C(2),1)
trelm: arfimaacf_u(2,C(.5),C(1),C((1\2)),(1\1\1),C(2),1)
trelm: arfimaacf_u(2,E0,C(1),J(0,0,C(0)),(2\1),E0,2)
trelm: arfimaacf_u(2,E0,C((1,2)),J(0,0,C(0)),(3\2\1),E0,2)
trelm: arfimaacf_u(2,C(.5),C(1),C((1\2\3)),(1\1\1),C((2,2)),1)
trelm: arfimaacf_u(2,.5,C(1),C((1\2\3)),(1\1\1),C(2),1)
trelm: arfimaacf_u(2,C(.5),C(1),(1\2\3),(1\1\1),C(2),1)
trelm: arfimaacf_u(2,C(.5),C(1),C((1\2\3)),J(0,1,0),C(2),1)
