* _xtdpd_getpinfoi(): usable rows, first time, running positions, the position table and the relative times
set obs 6
generate rel = 99
generate t = .
trelm: P = (1,3,0,0,0,0,0\4,5,9,9,0,0,0); T = (0,1,0,10\0,2,1,20\0,3,1,30\0,1,0,40\0,2,0,50); W = J(2,3,0); _xtdpd_getpinfoi(P,T,W,1); P; W
list rel in 1/5
* A missing marker counts as usable; a first usable row with a missing time leaves the next one first
trelm: P = (1,3,0,0,0,0,0); T = (0,.,1,5\0,4,.,6\0,6,0,7); W = J(1,3,0); _xtdpd_getpinfoi(P,T,W,1); P; W
list rel in 1/3
trelm: _xtdpd_getpinfoi((1,7,0,0,0,0,0),J(7,4,1),J(1,7,0),1)
trelm: _xtdpd_getpinfoi((1,6,0,0,0,0,0),J(5,4,1),J(1,5,0),1)
trelm: _xtdpd_getpinfoi((1,3,0,0,0,0,0),J(3,4,1),J(1,2,0),1)
trelm: _xtdpd_getpinfoi((1,3,0,0,0,0,0),J(3,4,1),J(1,3,0),3)
trelm: _xtdpd_getpinfoi((1,3,0,0,0,0),J(3,4,1),J(1,3,0),1)
trelm: _xtdpd_getpinfoi((1,3,0,0,0,0,0),J(3,4,1),J(1,3,0),(1,1))
* _xtdpd_mkzlev_infoi(): only an exact 1 marks a level row; an empty panel gets count 0
trelm: P = (1,3,0,0,0\4,5,0,0,0\6,5,0,0,0); Q = J(5,2,0),(1\2\1\1\.999); _xtdpd_mkzlev_infoi(P,Q); P
trelm: _xtdpd_mkzlev_infoi((1,6,0,0,0),Q)
trelm: _xtdpd_mkzlev_infoi((1,5,0,0,0),J(5,2,1))
* _xtdpd_update_tinfoi(): per period the lags the fullest panel can supply
replace t = _n
replace t = . in 4
trelm: TI = (4,0,0,0,0,0,0\5,0,0,0,0,0,0\0,0,0,0,0,0,0); _xtdpd_update_tinfoi((1,3\4,6),1,3,2,2,"t",TI); TI
trelm: _xtdpd_update_tinfoi(J(0,2,0),1,3,1,2,"t",TI); TI[.,2..4]
trelm: _xtdpd_update_tinfoi((1,6),3,1,1,2,"t",TI); TI[.,2..4]
trelm: _xtdpd_update_tinfoi((1,6),1,2,1,2,"nosuch",TI)
trelm: _xtdpd_update_tinfoi((1,6),1,2,3,2,"t",TI)
trelm: _xtdpd_update_tinfoi((1,7),1,2,1,2,"t",TI)
trelm: _xtdpd_update_tinfoi((1,6),1,2,1,2,"t",J(3,4,"a"))
* _xtdpd_mkzi(): a period's lags in the same columns for every panel, oldest first; lags outside the panel or missing give 0
trelm: OBS = (1,0,1,10\1,0,2,20\1,0,3,30\1,0,4,40\2,0,2,50\2,0,3,.\2,0,4,70); TI = (3,1,2,2\4,2,2,3\0,3,0,0)
trelm: PI = (1,4,3,0,2,0,0,4,5\5,7,6,0,2,0,0,4,5); Z = J(4,3,0); _xtdpd_mkzi(0,3,OBS,PI,TI,1,Z); Z
trelm: PI = (1,4,3,0,2,0,0,4,5\5,7,7,0,1,0,0,5,0); Z = J(3,3,0); _xtdpd_mkzi(0,3,OBS,PI,TI,1,Z); Z
trelm: Z = J(3,3,0); _xtdpd_mkzi(0,3,OBS,PI,TI,0,Z); Z == J(3,3,0)
* Two groups: the second block starts after the first group's total
trelm: OBS2 = OBS, OBS[.,4]:/10; TI2 = (3,1,2,2,1,1,1\4,2,2,3,1,1,1\0,3,0,0,2,0,0); Z = J(3,5,0); _xtdpd_mkzi(0,5,OBS2,PI,TI2,2,Z); Z
trelm: _xtdpd_mkzi(0,3,OBS,(1,4,4,0,1,0,0,4),TI,1,J(1,3,0))
trelm: Z = J(1,2,0); _xtdpd_mkzi(0,2,OBS,(1,4,1,0,1,0,0,3),(4,2,2,3\0,2,0,0),1,Z)
trelm: Z
trelm: _xtdpd_mkzi(0,4,OBS,PI,TI,1,J(3,3,0))
trelm: _xtdpd_mkzi(0,3,OBS,PI,TI,1,J(2,3,0))
trelm: _xtdpd_mkzi(0,3,OBS,(1,4,3,0,2,0,0,4),TI,1,J(2,3,0))
trelm: _xtdpd_mkzi(0,3,OBS,(1,4,3,0,1,0,0,9),TI,1,J(1,3,0))
trelm: _xtdpd_mkzi(0,2,OBS,(1,4,4,0,1,0,0,5),TI,1,J(1,2,0))
* _xtdpd_inmult3i(): block products with transposition and accumulation
trelm: A = (1,2\3,4); B = (5,6\7,8); Y = J(2,2,0)
trelm: _xtdpd_inmult3i(A,1,1,2,2,B,1,1,2,2,Y,1,1,2,2,0,0,0); Y
trelm: _xtdpd_inmult3i(A,1,1,2,2,B,1,1,2,2,Y,1,1,2,2,0,1,0); Y
trelm: _xtdpd_inmult3i(A,1,1,2,2,B,1,1,2,2,Y,1,1,2,2,0,0,1); Y
trelm: _xtdpd_inmult3i(A,1,1,2,2,B,1,1,2,2,Y,1,1,2,2,0,1,1); Y
trelm: _xtdpd_inmult3i(A,1,1,2,2,B,1,1,2,2,Y,1,1,2,2,1,0,0); Y
trelm: A3 = (0,1,2\0,3,4); B3 = (9,9,9\9,5,6\9,7,8); Y3 = J(3,4,-1); _xtdpd_inmult3i(A3,1,2,2,3,B3,2,2,3,3,Y3,2,2,3,4,0,0,0); Y3
trelm: _xtdpd_inmult3i(A3,1,2,1,3,B3,2,2,3,3,Y3,1,1,2,2,0,1,1); Y3
trelm: Y = J(2,2,7); _xtdpd_inmult3i(A,1,1,3,2,B,1,1,2,2,Y,1,1,2,2,0,0,0)
trelm: _xtdpd_inmult3i(A,1,1,2,2,B,1,1,2,2,Y,1,1,2,3,0,0,0)
trelm: _xtdpd_inmult3i(A,1,1,2,2,B,2,1,2,2,Y,1,1,2,2,0,0,0)
trelm: _xtdpd_inmult3i(A,1,1,2,2,B,1,1,2,2,Y,1,1,1,2,0,0,0)
trelm: _xtdpd_inmult3i(A,0,1,2,2,B,1,1,2,2,Y,1,1,2,2,0,0,0)
trelm: Y
* _xtdpd_inmult4i(): sum over panels of (Z'u)(u'Z), or (Z'u)(e'X) for another regressor matrix
trelm: Zs = (1,0\2,1\0,3\1,1\2,2); u = (1\-1\2\.5\1); e = (2\1\0\1\3); Xs = (1,2,3\0,1,0\2,2,1\1,0,0\3,1,2); PI = (2\0\3)
trelm: S1 = .; S2 = .; R = .; _xtdpd_inmult4i(PI,1,3,u,e,Zs,Zs,S1,S2,R); R == (Zs[1..2,.]'u[1..2])*(u[1..2]'Zs[1..2,.]) + (Zs[3..5,.]'u[3..5])*(u[3..5]'Zs[3..5,.]), issymmetric(R)
trelm: Z2 = Zs; _xtdpd_inmult4i(PI,1,3,u,e,Zs,Z2,S1,S2,R); R == (Zs[1..2,.]'u[1..2])*(e[1..2]'Zs[1..2,.]) + (Zs[3..5,.]'u[3..5])*(e[3..5]'Zs[3..5,.])
trelm: _xtdpd_inmult4i(PI,1,3,u,e,Zs,Xs,S1,S2,R); R == (Zs[1..2,.]'u[1..2])*(e[1..2]'Xs[1..2,.]) + (Zs[3..5,.]'u[3..5])*(e[3..5]'Xs[3..5,.]); S1', S2
trelm: _xtdpd_inmult4i((3\3),1,2,u,e,Zs,Xs,S1,S2,R)
trelm: _xtdpd_inmult4i(PI,2,3,u,e,Zs,Xs,S1,S2,R)
trelm: _xtdpd_inmult4i(PI,1,3,u,e,Zs,Xs,S1,S2,Zs)
* _xtdpd_glsaccum3i(): Z'HX with each panel's positions choosing rows and columns of H (a gap leaves them out)
trelm: H = (2,-1,.5\-1,2,-1\.5,-1,2); PIg = (2,1,0,1,3,0\3,3,0,1,2,3); Zg = (1,2\0,1\1,1\2,0\1,3); Xg = (1\2\3\4\5)
trelm: S1 = .; S2 = .; R = .; _xtdpd_glsaccum3i(Zg,H,PIg,Xg,3,S1,S2,R); R == Zg[1..2,.]'H[(1,3),(1,3)]*Xg[1..2] + Zg[3..5,.]'H*Xg[3..5]
trelm: _xtdpd_glsaccum3i(Zg,H,PIg,J(5,0,0),3,S1,S2,R); rows(R), cols(R)
trelm: _xtdpd_glsaccum3i(Zg,H,PIg,Xg,2,S1,S2,R)
trelm: _xtdpd_glsaccum3i(Zg,H,(2,1,0,1,4,0),Xg,3,S1,S2,R)
trelm: _xtdpd_glsaccum3i(Zg,H,(2,5,0,1,3,0),Xg,3,S1,S2,R)
trelm: _xtdpd_glsaccum3i(Zg,H[.,1..2],PIg,Xg,3,S1,S2,R)
* _xtdpd_level_mka2i(): the instrument-residual rows of the system equations, their outer products or their cross products with the regressors
trelm: Zd = (1,0\0,1\1,1); Zl = (1\2\0\1\1); Ed = (1\2\3); El = (1\0\1\2\1); PId = (0,0,0,0,2,1,2\0,0,0,0,1,3,3\0,0,0,0,0,4,3); PIl = (1,2,2\3,3,0\4,5,2); ud = (1\-1\2); ul = (.5\1\2\-1\1); Xd = (1,2\3,4\5,6)
trelm: s1 = (ud[1..2]'Zd[1..2,.], ul[1..2]'Zl[1..2], ud[1..2]'Ed[1..2] + ul[1..2]'El[1..2]); s2 = (ud[3]'Zd[3,.], 0, ud[3]'Ed[3]); s3 = (0,0, ul[4..5]'Zl[4..5], ul[4..5]'El[4..5])
trelm: S2 = J(1,1,0); S1 = J(1,1,0); R = .; _xtdpd_level_mka2i(0,Zd,Zl,Ed,El,PId,PIl,ud,ul,Xd,S2,S1,R); R == s1's1 + s2's2 + s3's3; S1 == s3
trelm: _xtdpd_level_mka2i(1,Zd,Zl,Ed,El,PId,PIl,ud,ul,Xd,S2,S1,R); R == s1'(ud[1..2]'Xd[1..2,.]) + s2'(ud[3]'Xd[3,.]); S2
trelm: _xtdpd_level_mka2i(256,Zd,Zl,Ed,El,PId,PIl,ud,ul,Xd,S2,S1,R); rows(R), cols(R)
trelm: _xtdpd_level_mka2i(0,Zd,Zl,Ed,El[.,(1,1)],PId,PIl,ud,ul,Xd,S2,S1,R)
trelm: _xtdpd_level_mka2i(0,Zd,Zl,Ed,El,PId,(1,2,2\3,3,0\4,6,2),ud,ul,Xd,S2,S1,R)
trelm: _xtdpd_level_mka2i(0,Zd,Zl,Ed,El,PId,PIl,ud,ul,Xd,J(2,2,0),S1,R)
* _xtdpd_mka3ji(): sum over panels of Z'(u x' + x u')Z
trelm: A = .; S1 = .; S2 = .; _xtdpd_mka3ji((1,2,3),(2),(0,0,0,0,1),1,(5),1,1,A,S1,S2); A == 2*2*5*(1,2,3)'(1,2,3)
trelm: Zm = (1,0\2,1\0,3\1,1\2,2); um = (1\-1\2\.5\1); Xm = (9,1\9,2\9,3\9,4\9,5); PIm = (0,0,0,0,2\0,0,0,0,0\0,0,0,0,3)
trelm: _xtdpd_mka3ji(Zm,um,PIm,3,Xm,2,3,A,S1,S2); M1 = um[1..2]*Xm[1..2,2]'; M2 = um[3..5]*Xm[3..5,2]'; A == Zm[1..2,.]'(M1+M1')*Zm[1..2,.] + Zm[3..5,.]'(M2+M2')*Zm[3..5,.], issymmetric(A)
trelm: _xtdpd_mka3ji(Zm,um,PIm,3,Xm,2,2,A,S1,S2)
trelm: _xtdpd_mka3ji(Zm,um,PIm,3,Xm,3,3,A,S1,S2)
trelm: _xtdpd_mka3ji(Zm,um,PIm,4,Xm,2,3,A,S1,S2)
trelm: _xtdpd_mka3ji(Zm,um[1..4],PIm,3,Xm,2,3,A,S1,S2)
* The system kernels: sum over panels of (q'j)P + q(j'P), P = Z'X and q = Z'u by blocks
trelm
real matrix sysA(real matrix Zd, real matrix Zl, real matrix Sd, real matrix Sl, real colvector ud, real colvector ul, real matrix PId, real matrix PIl, real matrix Xd, real matrix Xl, real colvector jv, real scalar withzl)
{
    real matrix A, P, q, Pd, Pl, Ps, qd, ql, qs
    real scalar i, d1, d2, l1, l2, hd, hl
    A = J(rows(jv), cols(Xd), 0)
    for (i = 1; i <= rows(PId); i++) {
        d1 = PId[i,6]; d2 = PId[i,7]; hd = PId[i,5] >= 1
        l1 = PIl[i,1]; l2 = PIl[i,2]; hl = PIl[i,3] > 0
        if (!hd & !hl) continue
        Pd = J(cols(Zd), cols(Xd), 0); qd = J(cols(Zd), 1, 0)
        Pl = J(cols(Zl), cols(Xd), 0); ql = J(cols(Zl), 1, 0)
        Ps = J(cols(Sd), cols(Xd), 0); qs = J(cols(Sd), 1, 0)
        if (hd) {
            Pd = Zd[d1..d2,.]'Xd[d1..d2,.]; qd = Zd[d1..d2,.]'ud[d1..d2]
            Ps = Sd[d1..d2,.]'Xd[d1..d2,.]; qs = Sd[d1..d2,.]'ud[d1..d2]
        }
        if (hl) {
            if (withzl) {
                Pl = Zl[l1..l2,.]'Xl[l1..l2,.]; ql = Zl[l1..l2,.]'ul[l1..l2]
            }
            Ps = Ps + Sl[l1..l2,.]'Xl[l1..l2,.]; qs = qs + Sl[l1..l2,.]'ul[l1..l2]
        }
        P = withzl ? (Pd \ Pl \ Ps) : (Pd \ Ps)
        q = withzl ? (qd \ ql \ qs) : (qd \ qs)
        A = A + (q'jv)*P + q*(jv'P)
    }
    return(A)
}
end
trelm: Zd = (1,0\0,1\1,1); Zl = (1,0\2,1\0,1\1,1\1,2\0,3); Sd = (1\2\3); Sl = (1\0\1\2\1\1); ud = (1\-1\2); ul = (.5\1\2\-1\1\3); Xd = (1,2\3,4\5,6); Xl = (1,0\0,1\2,1\1,1\0,2\1,3)
trelm: PId = (0,0,0,0,2,1,2\0,0,0,0,1,3,3\0,0,0,0,0,4,3); PIl = (1,3,3\4,3,0\4,6,3); jv = (1\2\-1\.5\3)
trelm: A = .; k = .; P = .; q = .; _xtdpd_mka3j_sysi(Zd,Zl,Sd,Sl,ud,ul,PId,PIl,3,5,Xd,Xl,jv,A,k,P,q); mreldif(A, sysA(Zd,Zl,Sd,Sl,ud,ul,PId,PIl,Xd,Xl,jv,1)) < 1e-15, P[1..2,.] == J(2,2,0), P[3..4,.] == Zl[4..6,.]'Xl[4..6,.]
trelm: P1 = P; _xtdpd_mka3j_sysi(Zd,Zl,J(3,0,0),J(6,0,0),ud,ul,PId,PIl,3,4,Xd,Xl,jv[1..4],A,k,P,q); P == P1[1..4,.], mreldif(A, sysA(Zd,Zl,J(3,0,0),J(6,0,0),ud,ul,PId,PIl,Xd,Xl,jv[1..4],1)) < 1e-15
trelm: _xtdpd_mka3j_sysi(Zd,Zl,Sd,Sl,ud,ul,PId,PIl,3,4,Xd,Xl,jv,A,k,P,q)
trelm: _xtdpd_mka3j_sysi(Zd,Zl,Sd,Sl[.,(1,1)],ud,ul,PId,PIl,3,5,Xd,Xl,jv,A,k,P,q)
trelm: _xtdpd_mka3j_sysi(Zd,J(6,0,0),Sd,Sl,ud,ul,PId,PIl,3,3,Xd,Xl,jv[1..3],A,k,P,q)
trelm: _xtdpd_mka3j_sysi(Zd,Zl,Sd,Sl,ud,ul,PId,(1,3,3\4,3,0\4,7,3),3,5,Xd,Xl,jv,A,k,P,q)
trelm: jz = (1\2\-1); _xtdpd_mka3j_zL0i(Zd,Sd,Sl,ud,ul,PId,PIl,3,3,Xd,Xl,jz,A,k,P,q); mreldif(A, sysA(Zd,J(6,0,0),Sd,Sl,ud,ul,PId,PIl,Xd,Xl,jz,0)) < 1e-15, P[1..2,.] == J(2,2,0)
trelm: _xtdpd_mka3j_zL0i(Zd,J(3,0,0),J(6,0,0),ud,ul,PId,PIl,3,2,Xd,Xl,jz[1..2],A,k,P,q)
trelm: _xtdpd_mka3j_zL0i(Zd,Sd,Sl,ud,ul,PId,PIl,3,3,Xd,Xl[.,1],jz,A,k,P,q)
trelm: _xtdpd_mka3j_zL0i(Zd,Sd,Sl,ud,ul,PId,PIl,3,3,Xd,Xl,jz[1..2],A,k,P,q)
trelm: _xtdpd_mka3j_zL0i(Zd,Sd,Sl,ud,ul',PId,PIl,3,3,Xd,Xl,jz,A,k,P,q)
