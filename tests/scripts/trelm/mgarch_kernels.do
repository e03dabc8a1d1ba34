* _mgarch_loop_u(): no lags, expflag 0, one covariate column of ones: H is gamma, Zs is E / sqrt(gamma)
trelm: Z1 = J(3,1,1) ; Zp = J(1,1,NULL) ; Zp[1] = &Z1 ; Np = J(1,1,NULL)
trelm: H = J(3,1,0) ; g = J(3,1,0) ; Zs = J(3,1,0) ; E = (2\4\6) ; u = J(3,1,0)
trelm: _mgarch_loop_u(1,3,0,(4),(1,1),H,Np,Np,g,Zp,0,u,0,E,Zs)
trelm: H, Zs
* ARCH and GARCH lag 1 from period 1: where u[t] passes the lag both terms take h0 (1.5), else E[t-1]^2 and H[t-1]
trelm: Z3 = J(3,1,1) ; Zp[1] = &Z3 ; A1 = J(1,1,NULL) ; A1[1] = &(1) ; G1 = J(1,1,NULL) ; G1[1] = &(1)
trelm: H = (1\0\0\0) ; g = J(4,1,0) ; Zs = J(4,1,0) ; E = (1\2\3\4) ; u = (0\0\2\0)
trelm: _mgarch_loop_u(1,4,1,(.2,.7,.5),(1,3),H,A1,G1,g,Zp,0,u,1.5,E,Zs)
trelm: H', mreldif(Zs[2..4], E[2..4] :/ sqrt(H[2..4])) < 1e-15
* Two series, the second through exp: theta positions from ranges, each series its own covariates
trelm: Z2 = (1,0\1,1\1,2) ; Zq = J(2,1,NULL) ; Zq[1] = &Z1 ; Zq[2] = &Z2 ; N2 = J(2,1,NULL)
trelm: H = J(3,2,0) ; g = J(3,1,0) ; Zs = J(3,2,0) ; E = (1,2\2,3\3,4) ; u = J(3,1,0)
trelm: _mgarch_loop_u(2,3,0,(4,0.1,0.2),(1,1\2,3),H,N2,N2,g,Zq,(0\1),u,(0,0),E,Zs)
trelm: mreldif(H, (4,exp(.1)\4,exp(.3)\4,exp(.5))), mreldif(Zs, E :/ sqrt(H))
* An exponentiated term that overflows gives result 1 and stops there
trelm: H = J(3,1,0) ; Zs = J(3,1,0) ; _mgarch_loop_u(1,3,0,(1000),(1,1),H,Np,Np,g,Zp,1,u,0,E[.,1],Zs), H'
* Errors: covariates and parameters that disagree (series 1 is written first), NULL covariates, a data lag before the first row, n < 1, views
trelm: Z4 = J(3,3,1) ; Zq[2] = &Z4 ; H = J(3,2,0) ; Zs = J(3,2,0)
trelm: _mgarch_loop_u(2,3,0,(4,0.1,0.2),(1,1\2,3),H,N2,N2,g,Zq,(0\1),u,(0,0),E,Zs)
trelm: H
trelm: _mgarch_loop_u(1,3,0,(4),(1,2),J(3,1,0),Np,Np,g,Zp,0,u,0,E[.,1],J(3,1,0))
trelm: Zn = J(1,1,NULL) ; _mgarch_loop_u(1,3,0,(4),(1,1),J(3,1,0),Np,Np,g,Zn,0,u,0,E[.,1],J(3,1,0))
trelm: Z3 = J(4,1,1) ; Zp[1] = &Z3 ; H = J(4,1,7)
trelm: _mgarch_loop_u(1,4,0,(.2,.7,.5),(1,3),H,A1,G1,J(4,1,0),Zp,0,J(4,1,0),1.5,(1\2\3\4),J(4,1,0))
trelm: H'
trelm: _mgarch_loop_u(0,3,0,(4),(1,1),J(3,1,0),Np,Np,g,Zp,0,u,0,E[.,1],J(3,1,0))
trelm: _mgarch_loop_u(1,3,0,(4),(1,1),J(3,1,0),(1),Np,g,Zp,0,u,0,E[.,1],J(3,1,0))
set obs 3
gen th = 4
trelm: V = . ; ov_view(V,1,"th") ; Zp[1] = &Z1 ; _mgarch_loop_u(1,3,0,V,(1,1),J(3,1,0),Np,Np,g,Zp,0,u,0,E[.,1],J(3,1,0))
trelm: W = . ; ov_view(W,.,"th") ; Zw = J(1,1,NULL) ; Zw[1] = &W ; _mgarch_loop_u(1,3,0,(4),(1,1),J(3,1,0),Np,Np,g,Zw,0,u,0,E[.,1],J(3,1,0))
* The correlation kernels, checked against the recursions written out
trelm
Zs = (0.5, -0.2 \ 1.1, 0.4 \ -0.7, 0.9 \ 0.3, -1.2 \ 0.8, 0.1 \ -0.4, 0.6)
H = (1.2, 0.8 \ 1.0, 0.9 \ 1.4, 1.1 \ 0.9, 1.3 \ 1.1, 0.7 \ 1.3, 1.0)
T = 6 ; n = 2
function ll_of(R, x, h, dist, df) {
    L = R ; _cholesky(L)
    q = x*invsym(R)*x' ; s = sum(ln(h)) ; n = cols(x)
    if (dist == 2) {
        K = lngamma(df/2) + (n/2)*ln((df-2)*3.141592653589793) - lngamma((n+df)/2)
        return(-0.5*s + ln(1 + q/(df-2))*(-(n+df)/2) - K - sum(ln(diagonal(L))))
    }
    return(-0.5*s - 0.5*q - (n/2)*1.8378770664093453 - sum(ln(diagonal(L))))
}
function corr_of(W) {
    D = W :- colsum(W)/rows(W) ; P = D'D ; d = sqrt(diagonal(P))
    return(P :/ (d*d'))
}
end
* _mgarch_ll_ccc_u(): R from theta, normal and t; R = I gives -0.5 sum z^2 - 0.5 sum ln h - ln(2 pi); on return R holds its factor
trelm: R = I(2) ; ll = J(4,1,.) ; _mgarch_ll_ccc_u(0,(9,0),1,n,T,2,H,Zs,R,1,0,ll), mreldif(ll, -0.5*rowsum(Zs[3..6,.]:^2) - 0.5*rowsum(ln(H[3..6,.])) :- 1.8378770664093453)
trelm: R = I(2) ; ll = J(4,1,.) ; r = _mgarch_ll_ccc_u(0,(9,.3),1,n,T,2,H,Zs,R,2,7,ll) ; w = J(4,1,.) ; for (t = 3; t <= 6; t++) w[t-2] = ll_of((1,0.3\0.3,1),Zs[t,.],H[t,.],2,7) ; mreldif(ll, w) < 1e-15 ; R
* Estimated from the sample rows: their correlation matrix
trelm: R = J(2,2,0) ; ll = J(4,1,.) ; r = _mgarch_ll_ccc_u(1,(9),0,n,T,2,H,Zs,R,1,0,ll) ; C = corr_of(Zs[3..6,.]) ; w = J(4,1,.) ; for (t = 3; t <= 6; t++) w[t-2] = ll_of(C,Zs[t,.],H[t,.],1,0) ; (mreldif(ll, w), mreldif(R*R', C)) :< 1e-15
* One series with estimate 1: R is neither estimated nor filled; logdet is ln of its factor
trelm: R = (4) ; ll = J(2,1,.) ; r = _mgarch_ll_ccc_u(1,(9),0,1,3,1,H[1..3,1],Zs[1..3,1],R,1,0,ll) ; mreldif(ll, -0.5*Zs[2..3,1]:^2/4 - 0.5*ln(H[2..3,1]) :- 0.5*1.8378770664093453 :- ln(2)), R
* _mgarch_ll_dcc_u(): Q starts from the weighted Rbar and the sum of z z' over the sample, then Q = (1-a-b) Rbar + b Q + a v v'
trelm
function dcc_check(adjust, dist, df) {
    Zs = (0.5, -0.2 \ 1.1, 0.4 \ -0.7, 0.9 \ 0.3, -1.2 \ 0.8, 0.1 \ -0.4, 0.6)
    H = (1.2, 0.8 \ 1.0, 0.9 \ 1.4, 1.1 \ 0.9, 1.3 \ 1.1, 0.7 \ 1.3, 1.0)
    a = 0.1 ; bt = 0.8 ; b = 2 ; T = 6
    Rbar = I(2) ; R = J(2,2,0) ; Q = J(2,2,0) ; ll = J(T-b,1,.)
    r = _mgarch_ll_dcc_u((9, 0.3), 1, 2, T, b, H, Zs, Rbar, R, Q, a, bt, dist, df, adjust, ll)
    Rb = (1, 0.3 \ 0.3, 1)
    Qh = ((1-a-bt)/(1-bt))*Rb + (a/(1-bt))*Zs[b+1..T,.]'Zs[b+1..T,.]
    w = J(T-b,1,.)
    for (t = b+1; t <= T; t++) {
        v = Zs[t-1,.]'
        if (adjust) v = v :* sqrt(diagonal(Qh))
        Qh = (1-a-bt)*Rb + bt*Qh + a*v*v'
        d = sqrt(diagonal(Qh)) ; Rt = Qh :/ (d*d')
        w[t-b] = ll_of(Rt, Zs[t,.], H[t,.], dist, df)
    }
    L = Rt ; _cholesky(L)
    return((r, mreldif(ll, w) < 1e-14, mreldif(Q, Qh) < 1e-14, mreldif(R, L) < 1e-14, Rbar == Rb))
}
end
trelm: dcc_check(0, 1, 0) \ dcc_check(1, 1, 0) \ dcc_check(1, 2, 6)
* alpha = beta = 0: Q is Rbar in every period; with T = b no period runs and Q is the first term alone
trelm: Q = J(2,2,0) ; R = J(2,2,0) ; ll = J(4,1,.) ; r = _mgarch_ll_dcc_u((9,.3),1,n,T,2,H,Zs,I(2),R,Q,0,0,1,0,0,ll) ; Q
trelm: Q = J(2,2,0) ; ll = J(0,1,.) ; r = _mgarch_ll_dcc_u((9,.3),1,n,T,6,H,Zs,I(2),R,Q,.1,.5,1,0,0,ll) ; Q, (0.4/0.5)*(1,0.3\0.3,1)
* One series: no recursion, q = z^2 and logdet 0
trelm: ll = J(2,1,.) ; r = _mgarch_ll_dcc_u((9),0,1,3,1,H[1..3,1],Zs[1..3,1],(1),(1),(1),.1,.8,1,0,0,ll) ; mreldif(ll, -0.5*Zs[2..3,1]:^2 - 0.5*ln(H[2..3,1]) :- 0.5*1.8378770664093453)
* _mgarch_ll_vcc_u() with b = 2: the caller's Psi in periods 2 and 3 (normalised), then the correlation of the last b rows
trelm
function vcc_check() {
    Zs = (0.5, -0.2 \ 1.1, 0.4 \ -0.7, 0.9 \ 0.3, -1.2 \ 0.8, 0.1 \ -0.4, 0.6 \ 0.2, 0.3)
    H = (1.2, 0.8 \ 1.0, 0.9 \ 1.4, 1.1 \ 0.9, 1.3 \ 1.1, 0.7 \ 1.3, 1.0 \ 1.0, 1.0)
    a = 0.2 ; bt = 0.5 ; b = 2 ; T = 7
    Rbar = (1, 0.2 \ 0.2, 1) ; R = (1, .1 \ .1, 1) ; Psi = (4, 1 \ 1, 1) ; ll = J(T-b,1,.)
    r = _mgarch_ll_vcc_u((9), 0, 2, T, b, H, Zs, Rbar, R, Psi, a, bt, 1, 0, ll)
    Rh = (1, .1 \ .1, 1) ; P = (4, 1 \ 1, 1) ; d = sqrt(diagonal(P)) ; P = P :/ (d*d')
    w = J(T-b,1,.)
    for (t = b; t < T; t++) {
        if (t == b) Pu = (4, 1 \ 1, 1)
        else Pu = P
        Rh = (1-a-bt)*Rbar + bt*Rh + a*Pu
        w[t-b+1] = ll_of(Rh, Zs[t+1,.], H[t+1,.], 1, 0)
        if (t >= 2*b) P = corr_of(Zs[t-b+2..t+1,.])
    }
    return((r, mreldif(ll, w) < 1e-14, mreldif(R, Rh) < 1e-14, mreldif(Psi, P) < 1e-14))
}
end
trelm: vcc_check()
* Errors: an ll of T - b + 1 rows, a view for ll, b = 0 with two series in the dynamic kernel, n < 1, theta too short
trelm: _mgarch_ll_ccc_u(0,(9,.3),1,n,T,2,H,Zs,J(2,2,0),1,0,J(5,1,.))
trelm: _mgarch_ll_dcc_u((9,.3),1,n,T,2,H,Zs,J(2,2,0),J(2,2,0),J(2,2,0),.1,.8,1,0,0,J(5,1,.))
trelm: _mgarch_ll_vcc_u((9),0,n,T,2,H,Zs,I(2),I(2),I(2),.1,.8,1,0,J(5,1,.))
trelm: WL = . ; ov_view(WL,.,"th") ; _mgarch_ll_ccc_u(0,(9),0,1,3,0,H[1..3,1],Zs[1..3,1],(1),1,0,WL)
trelm: _mgarch_ll_dcc_u((9,.3),1,n,T,0,H,Zs,J(2,2,0),J(2,2,0),J(2,2,0),.1,.8,1,0,0,J(6,1,.))
trelm: _mgarch_ll_dcc_u((9,.3),1,0,T,2,H,Zs,J(2,2,0),J(2,2,0),J(2,2,0),.1,.8,1,0,0,J(4,1,.))
trelm: _mgarch_ll_ccc_u(0,(9),1,n,T,2,H,Zs,J(2,2,0),1,0,J(4,1,.))
trelm: _mgarch_ll_ccc_u(0,(9,.3),1,n,T,7,H,Zs,J(2,2,0),1,0,J(4,1,.))
trelm: _mgarch_ll_ccc_u(0,(9,.3),1,n,T,2,H,Zs[1..5,.],J(2,2,0),1,0,J(4,1,.))
trelm: _mgarch_ll_ccc_u(0,("a","b"),1,n,T,2,H,Zs,J(2,2,0),1,0,J(4,1,.))
trelm: _mgarch_ll_ccc_u(0,(9,.3\1,2),1,n,T,2,H,Zs,J(2,2,0),1,0,J(4,1,.))
