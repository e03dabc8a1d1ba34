* i_xtgm_get_mu_and_V(): the design scaled by the standard deviations and a column of Pearson residuals; off is read from the range's first row, XB, y and N at rows s..e
trelm: XB = (.1\.2\-.3\.4); off = (1\2\3\4); y = (0\1\0\1); W0 = (1,2,9\3,4,9)
trelm: W = W0; i_xtgm_get_mu_and_V(W,2,3,y,XB,off,"logistic",(.\5\5\5)); eta = XB[2..3] + off[1..2]; mu = 1:/(1:+exp(-eta)); sd = sqrt(mu:*(1:-mu)); mreldif(W, (W0[.,1..2]:*sd, (y[2..3]-mu):/sd)) < 1e-15
trelm: W = W0; i_xtgm_get_mu_and_V(W,2,3,y,XB,off,"logistic",(2\3\4\5)); mu = (3\4):/(1:+exp(-eta)); sd = sqrt(mu:*(1:-mu:/(3\4))); mreldif(W, (W0[.,1..2]:*sd, (y[2..3]-mu):/sd)) < 1e-15
trelm: W = W0; i_xtgm_get_mu_and_V(W,2,3,y,XB,off,"Logistic",(.)); mu = exp(eta); mreldif(W, (W0[.,1..2]:*sqrt(mu), (y[2..3]-mu):/sqrt(mu))) < 1e-15
trelm: W = W0; i_xtgm_get_mu_and_V(W,3,2,y,XB,off,"logistic",(.)); W == W0
trelm: i_xtgm_get_mu_and_V(W,4,5,y,XB,off,"logistic",(.))
trelm: i_xtgm_get_mu_and_V(W,1,3,y,XB,off,"logistic",(.))
trelm: i_xtgm_get_mu_and_V(W,2,3,y,XB,off,"logistic",J(0,1,.))
trelm: i_xtgm_get_mu_and_V(W,2,3,y,XB,off',"logistic",(.))
trelm: i_xtgm_get_mu_and_V(W,2,3,y,XB,off,1,(.))
* i_xtgm_get_G(): the level's part of the log likelihood less half its penalty; the cumulant only with k = K
trelm: ETA = (.5,.1\-.2,.3\1,-1); off = (.2\.1\0); y = (1\0\2); A = (1,0\2,1); g = (.5\-.5)
trelm: G1 = i_xtgm_get_G(y,off,ETA,g,1,3,2,1,A,"poisson",(.)); G2 = i_xtgm_get_G(y,off,ETA,(1\1),1,3,2,2,J(0,0,.),"poisson",(.))
trelm: eta = rowsum(ETA) + off; reldif(G1 + G2, sum(y:*eta - exp(eta)) - sum((A*g):^2)/2) < 1e-15, reldif(G1, sum(y:*(ETA[.,1]+off)) - sum((A*g):^2)/2) < 1e-15
trelm: reldif(i_xtgm_get_G(y,off,ETA,g,1,3,2,2,J(0,0,.),"logistic",(3\4\5)), sum(y:*ETA[.,2] - (3\4\5):*ln(1:+exp(eta)))) < 1e-15
trelm: i_xtgm_get_G((0),(0),(710),(0),1,1,1,1,J(0,0,.),"logistic",(.)) + 1023*ln(2)
trelm: i_xtgm_get_G((1),(0),(710),(0),1,1,1,1,J(0,0,.),"poisson",(.)) < -8.9e307
trelm: i_xtgm_get_G(y,off,ETA,g,1,4,2,1,A,"poisson",(.))
trelm: i_xtgm_get_G(y,off,ETA,g,1,3,3,3,A,"poisson",(.))
trelm: i_xtgm_get_G(y,off,ETA,(1),1,3,2,1,A,"poisson",(.))
trelm: i_xtgm_get_G(y,off,ETA,g,1,3,2,2,A,"logistic",(1\1))
* i_xtgm_update_Zgamma(): a continuous variable takes one coefficient, a categorical one a coefficient per level
trelm: Z = (9,1.5,2\9,2,3\9,-1,1); ZG = J(3,2,7); i_xtgm_update_Zgamma(ZG,2,Z,1,3,2,0,(1,3),1,(10\1\2\3)); ZG
trelm: ZG = J(3,2,7); i_xtgm_update_Zgamma(ZG,1,Z,2,3,2,0,(1,3),0,(10\1)); ZG
trelm: i_xtgm_update_Zgamma(ZG,1,Z,1,3,2,0,(1,2),1,(10\1\2))
trelm: ZG
trelm: i_xtgm_update_Zgamma(ZG,3,Z,1,3,2,0,(1,3),1,(10\1\2\3))
trelm: i_xtgm_update_Zgamma(ZG,1,Z,1,4,2,0,(1,3),1,(10\1\2\3))
trelm: i_xtgm_update_Zgamma(ZG,1,Z,1,3,3,0,(1,3),1,(10\1\2\3))
* i_xtgm_get_gamma(): a level's effects from its own values and those of the levels below; only the upper triangle of a lower level's block takes part
trelm: A1 = (2,1\9,3); B = (1,2,3,4\5,6,7,8); p1 = (1\2); p2 = (3\4); P = (&p1\&p2); Q = (&A1\&B)
trelm: i_xtgm_get_gamma((10\20),(1,1),(2,2),1,P,(2,2),Q) == (10\20) + A1*p1
trelm: m = p2 - (B[.,3..4]*(2,1\0,3))*p1; i_xtgm_get_gamma((10\20),(1,1),(2,2),2,P,(2,2),Q) == (10\20) + B[.,1..2]*m
trelm: i_xtgm_get_gamma((10\20),(1,1),(2,2),3,P,(2,2),Q)
trelm: i_xtgm_get_gamma((10\20),(2,1),(3,2),1,P,(2,2),Q)
trelm: i_xtgm_get_gamma((10\20),(1,1),(2,2),2,P,(2,3),Q)
trelm: i_xtgm_get_gamma((10\20),(1,1),(2,2),2,(NULL\&p2),(2,2),Q)
trelm: i_xtgm_get_gamma((10\20),(1,1),(2,2),1,(&p1\NULL),(2,2),(NULL\&B))
* _2x2(), i_xtgm_cpyin(), i_xtgm_setZaugZb(), i_xtgm_finishZaug
trelm: _2x2(1,2,3,4)
trelm: _2x2(1,2,"3",4)
trelm: _2x2(1,2,J(1,0,.),4)
trelm: Zm = J(4,5,0); i_xtgm_cpyin(Zm,2,(1,2\3,4),(5,6,7\8,9,10)); Zm
trelm: i_xtgm_cpyin(Zm,4,(1,2\3,4),(5\6))
trelm: i_xtgm_cpyin(Zm,1,(1,2\3,4),(5,6,7,8\8,9,10,11))
trelm: i_xtgm_cpyin(Zm,0,(1,2\3,4),(5,6,7\8,9,10))
trelm: Zaug = .; Zb = .; Z = (1,2\3,4\5,6); i_xtgm_setZaugZb(Zaug,Zb,0,1,2,3,Z,(10,1)); Zaug; Zb
trelm: i_xtgm_setZaugZb(Zaug,Zb,2,2,1,2,Z,(10,1)); rows(Zaug), cols(Zaug), Zaug[1..2,1..2] == Z[1..2,.], Zaug[3..4,.] == J(2,3,0), Zb' == (12,34)
trelm: i_xtgm_setZaugZb(Zaug,Zb,0,0,1,2,Z,(10,1))
trelm: i_xtgm_setZaugZb(Zaug,Zb,0,1,2,4,Z,(10,1))
trelm: i_xtgm_setZaugZb(Zaug,Zb,0,1,1,2,Z,(10))
trelm: i_xtgm_setZaugZb(Z,Zb,0,1,1,2,Z,(10,1))
trelm: O1 = .; O2 = .; Za = J(3,3,0); i_xtgm_finishZaug(O1,O2,Za,(1,2),(10,100),1,2); Za; O1; O2
trelm: i_xtgm_finishZaug(O1,O2,Za,(1,2),(10,100),3,2)
trelm: i_xtgm_finishZaug(O1,O2,Za,(1,2),(10,100),1,4)
trelm: i_xtgm_finishZaug(O1,O2,Za,(1,2,3,4),(10,100,1,1),1,1)
* i_xtgm_bbsetup(): the pointer list walked from its end
trelm: M1 = (1,2,3\4,5,6); M2 = (7,8\9,10\11,12); out = J(1,4,0); i_xtgm_bbsetup(out,(1,3),(&M1\&M2),(3,2),2,1); out
trelm: i_xtgm_bbsetup(out,(1,2),(&M1\&M2),(2,1),2,1); out
trelm: i_xtgm_bbsetup(out,(3,3),(&M1\&M2),(1,1),2,1)
trelm: i_xtgm_bbsetup(out,(1,3),(&M1\&M2),(3,2),2,2)
trelm: i_xtgm_bbsetup(out,(1,3),(&M1\NULL),(3,2),2,1)
* i_xtgm_increment_index(): an odometer over the grid, the last position fastest
trelm: ix = (1,1); U = J(1,2,0); V = J(1,2,0); T = (1,10\2,20\3,30); pc = &U; pd = &V
trelm: R = J(0,7,.); for (i = 1; i <= 9; i++) R = R \ (i_xtgm_increment_index(ix,2,3,pc,pd,T), ix, U, V); R
trelm: i_xtgm_increment_index(ix,0,3,pc,pd,T), ix
trelm: ix = (1,3); i_xtgm_increment_index(ix,2,4,pc,pd,T)
trelm: ix = (1,3); i_xtgm_increment_index(ix,3,3,pc,pd,T)
trelm: i_xtgm_increment_index(ix,2,3,pc,pd,T[.,1])
trelm: pn = NULL; i_xtgm_increment_index(ix,2,3,pn,pd,T)
