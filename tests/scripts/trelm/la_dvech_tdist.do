* One observation, no lags: out = -(n+nu)/2 ln(1 + r^2/(nu-2)) = -3 ln 4
trelm: out=J(1,1,.); _dvech_nogaps_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),J(1,1,0),0,J(1,0,0),J(1,0,0),J(1,1,0),(1),J(1,1,0),J(1,1,0),(3),(1),out)
trelm: out, -3*ln(4)
* A covariance that is not positive definite makes all of out missing, no error
trelm: out=J(1,1,0); _dvech_nogaps_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),J(1,1,0),0,J(1,0,0),J(1,0,0),J(1,1,0),(-1),J(1,1,0),J(1,1,0),(3),(1),out)
trelm: out
trelm: out=J(1,1,0); _dvech_gapsfast_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),0,J(1,0,0),J(1,0,0),0,J(1,0,0),0,J(1,0,0),J(1,0,0),(-1),J(1,1,0),J(1,1,0),(3),(1),out)
trelm: out
* A lag beyond the first observation takes the pre-sample matrix P0
trelm: out=J(2,1,0); _dvech_nogaps_tdist_u(1,2,5,0,J(1,1,0),J(1,1,0),1,(3),(.5),J(1,2,0),0,J(1,0,0),J(1,0,0),J(1,2,0),(1),J(1,1,0),(2),(1\1),(1\1),out)
trelm: out', -.5*ln(2)-3*ln(.5/3+1)
* The whole recursion against a reference written in the language itself
trelm
real colvector ref(real scalar gaps, real scalar nu, real scalar kappa, real matrix A, real matrix B, real matrix Om, real matrix P0, real matrix F, real matrix R, real colvector s)
{
    real scalar T, n, t, i, d
    real matrix H, Hp, Ep, L
    real colvector out
    T = rows(R)
    n = cols(R)
    out = J(T, 1, .)
    Ep = P0
    Hp = P0
    for (t = 1; t <= T; t++) {
        H = Om
        if (gaps | s[t] != 0) H = Om + A:*Ep + B:*Hp
        L = H
        _cholesky(L)
        d = 1
        for (i = 1; i <= n; i++) d = d*L[i,i]^2
        out[t] = s[t] == 0 ? 0 : -.5*ln(d) + kappa - (n+nu)/2*ln(1 + R[t,.]*invsym(H)*R[t,.]'/(nu-2))
        Ep = (gaps & s[t] == 0) ? F : R[t,.]'R[t,.]
        Hp = H
    }
    return(out)
}
end
trelm: R=(.5,-1\1,.2\-.3,.4\2,1\0,-.5\1,1); s=(1\1\0\1\1\1); T=6
trelm: Om=(1,.2\.2,.5); A=(.1,.05\.05,.2); B=(.6,.1\.1,.7); P0=(1,.1\.1,1); F=(.5,0\0,.5)
trelm: out=J(T,1,.); E=J(2,2*T,0); Hh=J(2,2*T,0); SA=J(2,2,0); SB=J(2,2,0); H=J(2,2,0)
trelm: _dvech_nogaps_tdist_u(2,T,7,.3,SA,SB,1,(1),A,E,1,(1),B,Hh,Om,H,P0,R,s,out)
trelm: out[3], mreldif(out, ref(0,7,.3,A,B,Om,P0,F,R,s)) < 1e-12
* The outer products and covariances stay in E and Hh, one block per observation
trelm: E[|1,9\2,10|] == R[5,.]'R[5,.], Hh[|1,5\2,6|] == Om
trelm: out=J(T,1,.); E=P0; Hh=P0
trelm: _dvech_gapsfast_tdist_u(2,T,7,.3,SA,SB,1,(1),1,A,E,1,(1),1,B,Hh,Om,H,F,R,s,out)
trelm: mreldif(out, ref(1,7,.3,A,B,Om,P0,F,R,s)) < 1e-12, E == R[T,.]'R[T,.]
* T = 0 computes nothing; n = 0 counts as a missing covariance
trelm: o=J(0,1,0); _dvech_nogaps_tdist_u(1,0,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),J(1,0,0),0,J(1,0,0),J(1,0,0),J(1,0,0),(1),J(1,1,0),J(1,1,0),J(0,1,0),J(0,1,0),o)
trelm: o=J(2,1,0); _dvech_nogaps_tdist_u(0,2,5,0,J(0,0,0),J(0,0,0),0,J(1,0,0),J(0,0,0),J(0,0,0),0,J(1,0,0),J(0,0,0),J(0,0,0),J(0,0,0),J(0,0,0),J(0,0,0),J(2,0,0),(1\1),o)
trelm: o'
* H_5 = r_4^2 = 0 is singular: out is missing throughout, observations 1 to 4 too
trelm: R=(1\2\1\0\1\2\1\2\1\1); o=J(10,1,0)
trelm: _dvech_nogaps_tdist_u(1,10,5,0,J(1,1,0),J(1,1,0),1,(1),(1),J(1,10,0),0,J(1,0,0),J(1,0,0),J(1,10,0),(0),J(1,1,0),(1),R,J(10,1,1),o)
trelm: o'
* Refused before anything is written: lags outside the history, work matrices of another order
trelm: o=J(1,1,7); E=J(1,1,0); Hh=J(1,1,0)
trelm: _dvech_gapsfast_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),1,(2),1,(.1),E,0,J(1,0,0),1,J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_gapsfast_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),1,(0),1,(.1),E,0,J(1,0,0),1,J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_gapsfast_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),1,J(1,0,0),E,1,(3),1,(.1),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_nogaps_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),1,(-1),(.1),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_nogaps_tdist_u(1,1,5,0,J(2,2,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_nogaps_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),J(2,2,0),(1),(1),o)
trelm: _dvech_gapsfast_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),1,J(1,0,0),E,0,J(1,0,0),1,J(1,0,0),Hh,(1),J(1,1,0),J(2,2,0),(1),(1),o)
trelm: o
* Shapes and types, argument by argument
trelm: _dvech_nogaps_tdist_u(1,1,5,0,J(1,2,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_nogaps_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),1,J(2,2,1),(.1),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_nogaps_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),1,(1\1),(.1),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_nogaps_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),J(2,1,0))
trelm: _dvech_nogaps_tdist_u(1,1,"5",0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_nogaps_tdist_u(-1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
trelm: _dvech_nogaps_tdist_u(1,1,(5,5),0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(1),(1),o)
* Scalars may be views, read through them; matrices may not
set obs 1
generate x = 1
trelm: V=.; ov_view(V,1,1); o=J(1,1,0)
trelm: _dvech_nogaps_tdist_u(V,V,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,(1),J(1,1,0),(0),(3),(1),o)
trelm: o
trelm: _dvech_nogaps_tdist_u(1,1,5,0,J(1,1,0),J(1,1,0),0,J(1,0,0),J(1,0,0),E,0,J(1,0,0),J(1,0,0),Hh,V,J(1,1,0),(0),(3),(1),o)
