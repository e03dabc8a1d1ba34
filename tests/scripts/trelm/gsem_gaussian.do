* __gsem_Aeval_gaussian(): one outcome, variance 4 (W = 1/4 through a pointer), c = ln 4 + ln 2 pi; the offset becomes the mean
trelm: W = 1/4 ; p = &W ; c = ln(4) + ln(2*c("pi")) ; off = 0 ; lnf = . ; g = . ; h = .
trelm: d = __gsem_Aeval_gaussian(2,1,3,1,1,1,c,p,off,lnf,g,h) ; lnf, -.5*(c + 1) ; g, h, off ; rows(d), cols(d)
* __gsem_eval_gaussian() adds the variance: d/ds2 = -(1/s2 - r^2/s2^2)/2 = 0 here, d2/ds2^2 = (1/s2^2 - 2 r^2/s2^3)/2
trelm: off = 0 ; g = J(1,2,.) ; h = J(1,3,.) ; __gsem_eval_gaussian(2,1,3,1,1,1,c,p,1,off,lnf,g,h) ; lnf ; g ; h
* Two outcomes with a diagonal covariance (4, 1), the variances selected: D = 4, Hessian of 10
trelm: W = (.25,0\0,1) ; c = ln(4) + 2*ln(2*c("pi")) ; off = (0,.5) ; g = J(1,4,.) ; h = J(1,10,.) ; lnf = .
trelm: __gsem_eval_gaussian(2,(1,1),(3,1),(1,0),1,1,c,&W,(1\0\1),off,lnf,g,h) ; lnf - (-.5*(c + 1 + .25)) ; g ; h ; off
* Patterns: row 2 lacks outcome 2 (its missing y is ignored) and uses W_2; row 3 observes nothing: lnf -c/2, derivatives untouched, offsets 0
trelm: S = (2,.5\.5,1) ; W1 = invsym(S) ; W2 = (1/2,0\0,0) ; P = (&W1, &W2, &W2) ; c = (ln(1.75), ln(2), 1) :+ (2,1,0)*ln(2*c("pi"))
trelm: y = (1,2\1,.\.,.) ; m = (1,1\1,0\0,0) ; xb = (.5,1\.5,1\.5,1) ; off = J(3,2,.1) ; lnf = J(3,1,.) ; g = J(3,2,9) ; h = J(3,3,9)
trelm: __gsem_Aeval_gaussian(2,m,y,xb,3,(1\2\3),c,P,off,lnf,g,h) ; lnf ; g ; h ; off
trelm: lnf0 = lnf ; r = (.4,.9) ; lnf[1] - (-.5*(c[1] + r*W1*r')), lnf[2] - (-.5*(c[2] + .4^2/2)), lnf[3] + .5
* A missing y, xb or offset where the outcome is observed ends the pass there; that row's earlier offsets are already rewritten
trelm: off = J(3,2,0) ; lnf = J(3,1,5) ; __gsem_Aeval_gaussian(0,m,(1,2\.,1\1,1),xb,3,(1\1\1),c,P,off,lnf,.,.) ; lnf ; off
trelm: off = (0,0\0,.\0,0) ; lnf = J(3,1,5) ; __gsem_Aeval_gaussian(0,J(3,2,1),J(3,2,1),xb,3,(1\1\1),c,P,off,lnf,.,.) ; lnf ; off
* A pattern number outside 1..nmvpat ends the pass at that row
trelm: off = J(3,2,0) ; lnf = J(3,1,5) ; __gsem_Aeval_gaussian(0,m,y,xb,3,(1\0\1),c,P,off,lnf,.,.) ; lnf
trelm: off = J(3,2,0) ; lnf = J(3,1,5) ; __gsem_Aeval_gaussian(0,m,y,xb,3,(1\3.5\.),c,P,off,lnf,.,.) ; lnf
* The response may be a view onto the dataset
set obs 3
generate y1 = 1 in 1/2
generate y2 = 2 in 1
trelm: V = . ; ov_view(V,.,.) ; off = J(3,2,.1) ; lnf2 = J(3,1,.) ; __gsem_Aeval_gaussian(0,m,V,xb,3,(1\2\3),c,P,off,lnf2,.,.) ; lnf2 == lnf0
* A missing selector element counts as selected: (Sigma11, Sigma12) here
trelm: off = J(1,2,0) ; lnf = . ; g = J(1,4,9) ; h = J(1,10,9) ; __gsem_eval_gaussian(2,(1,1),(1,2),(.5,1),1,1,c[1],&W1,(1\.\0),off,lnf,g,h) ; g ; h
trelm: w = W1*(.5\1) ; w', .5*(w[1]^2 - W1[1,1]), w[1]*w[2] - W1[1,2]
* Refused: nmvpat not a whole number (with its message), a NULL pattern pointer, elements that are not pointers or not p x p real arrays
trelm: off = J(3,2,0) ; lnf = J(3,1,5)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,2.5,(1\2\3),c,P,off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,3,(1\2\3),c,(&W1, NULL, &W2),off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,3,(1\2\3),c,(1,2,3),off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,3,(1\2\3),c,(&W1, &c, &W2),off,lnf,.,.)
trelm: sW = ("a","b"\"c","d") ; __gsem_Aeval_gaussian(0,m,y,xb,3,(1\2\3),c,(&W1, &sW, &W2),off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,3,(1\2\3),c,(&W1, &W2),off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,3,(1\2\3),c[1..2],P,off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,(3,3),(1\2\3),c,P,off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m',y,xb,3,(1\2\3),c,P,off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb[1..2,.],3,(1\2\3),c,P,off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,3,(1,2,3),c,P,off,lnf,.,.)
trelm: __gsem_Aeval_gaussian(0,m,y,xb,3,(1\2\3),c,P,off[.,1],lnf,.,.)
trelm: __gsem_Aeval_gaussian(1,m,y,xb,3,(1\2\3),c,P,off,lnf,J(3,3,0),.)
trelm: __gsem_Aeval_gaussian(2,m,y,xb,3,(1\2\3),c,P,off,lnf,J(3,2,0),J(3,2,0))
trelm: __gsem_eval_gaussian(0,m,y,xb,3,(1\2\3),c,P,(1\1),off,lnf,.,.)
trelm: __gsem_eval_gaussian(1,m,y,xb,3,(1\2\3),c,P,(1\0\1),off,lnf,J(3,5,0),.)
trelm: __gsem_eval_gaussian(2,m,y,xb,3,(1\2\3),c,P,(1\0\1),off,lnf,J(3,4,0),J(3,9,0))
trelm: lnf, off
* __gsem_deriv__gauss_sm_d2L(): one outcome, no path, one coefficient, one covariance parameter: (dmdg H dmdg, dmdg H_mS dSdP, dSdP H_SS dSdP)
trelm: E = J(1,0,0) ; out = J(1,3,.) ; d = __gsem_deriv__gauss_sm_d2L(0,1,1,E,2,E,3,E,E,E,E,(5,7),(11,13,17),out) ; out ; rows(d), cols(d)
trelm: 2*11*2, 2*13*3, 3*17*3
* A path (a nonzero, here missing, element of eq_beta) adds its Jacobian column and the curvature terms of its pairs
trelm: a = .3 ; b = 2 ; s = .7 ; t = 3 ; m2 = .11 ; mg = .13 ; s2 = .17 ; sp = .19 ; g1 = 5 ; g2 = 7 ; H = (11,13\13,17)
trelm: out = J(1,6,.) ; __gsem_deriv__gauss_sm_d2L(.,1,1,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out) ; out
trelm: J = (a,b,0\s,0,t) ; F = J'*H*J + (m2*g1 + s2*g2, mg*g1, sp*g2 \ mg*g1, 0, 0 \ sp*g2, 0, 0) ; mreldif(out, (F[1,.], F[2,2..3], F[3,3])) < 1e-14
* With random effects: a loading, a mean and a variance parameter, each row multiplied by R, and their curvature terms with the path
trelm: r = 1.5 ; l = .4 ; mu = .6 ; v = .8 ; out = J(1,21,.)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,1,&l,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: J = (a,b,l*r,0,mu*r,v*r\s,0,0,t,0,0) ; F = J'*H*J ; F[1,.] = F[1,.] + (m2*g1 + s2*g2, mg*g1, r*g1*l*r, sp*g2, r*g1*mu*r, r*g1*v*r)
trelm: mreldif(out, (F[1,.], F[2,2..6], F[3,3..6], F[4,4..6], F[5,5..6], F[6,6])) < 1e-14
* A loading's pointer may be NULL only when its equation has no loadings; the mean pointers only when there are no means
trelm: out = J(1,15,.) ; __gsem_deriv__gauss_sm_d2L(.5,r,1,0,1,NULL,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out) ; out[1..3]
trelm: out = J(1,15,.) ; __gsem_deriv__gauss_sm_d2L(.5,r,1,1,0,&l,NULL,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out) ; out[1..3]
* Refused: argument counts, shapes with their messages, the pointer arrays
trelm: o3 = J(1,3,.)
trelm: __gsem_deriv__gauss_sm_d2L(0,1,1,E,2,E,3,E,E,E,E,(5,7),(11,13,17),o3,1)
trelm: __gsem_deriv__gauss_sm_d2L(0,1,1,E,2,E,3,E,E,E,E,(5,7),(11,13,17),o3,1,1,1,1)
trelm: __gsem_deriv__gauss_sm_d2L((0,0),1,1,E,2,E,3,E,E,E,E,(5,7),(11,13,17),o3)
trelm: __gsem_deriv__gauss_sm_d2L(0,(1,1),1,E,2,E,3,E,E,E,E,(5,7),(11,13,17),o3)
trelm: __gsem_deriv__gauss_sm_d2L(0,1,(1,1),E,2,E,3,E,E,E,E,(5,7),(11,13,17),o3)
trelm: __gsem_deriv__gauss_sm_d2L(0,1,1.5,E,2,E,3,E,E,E,E,(5,7),(11,13,17),o3)
trelm: __gsem_deriv__gauss_sm_d2L(0,1,-1,E,2,E,3,E,E,E,E,(5,7),(11,13,17),o3)
trelm: __gsem_deriv__gauss_sm_d2L(0,1,1\1,E,2,E,3,E,E,E,E,(5,7),(11,13,17),o3)
trelm: __gsem_deriv__gauss_sm_d2L(.,1,1,a,b,(s,s),t,m2,mg,s2,sp,(g1,g2),(11,13,17),J(1,6,0))
trelm: __gsem_deriv__gauss_sm_d2L(.,1,1,a,b,(s\s),t,m2,mg,s2,sp,(g1,g2),(11,13,17),J(1,6,0))
trelm: __gsem_deriv__gauss_sm_d2L(.,1,1,a,b,s,(t\t),m2,mg,s2,sp,(g1,g2),(11,13,17),J(1,6,0))
trelm: __gsem_deriv__gauss_sm_d2L(.,1,1,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),J(1,5,0))
trelm: __gsem_deriv__gauss_sm_d2L(.,1,1,(a\a),b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),J(1,6,0))
trelm: __gsem_deriv__gauss_sm_d2L(.,1,1,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13),J(1,6,0))
trelm: __gsem_deriv__gauss_sm_d2L(.,1,1,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),J(1,6,0)*1i)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1.5,1,&l,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,.5,&l,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,(1,1),&l,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,(1,1),1,&l,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,1,NULL,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,-1,1,NULL,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,-1,1,&l,&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,1,&l,NULL,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,1,&l,&mu,NULL,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,1,&l,&mu,1,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,1,(&l,&l),&mu,&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,1,&mu,&(1,2),&v,a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: __gsem_deriv__gauss_sm_d2L(.5,r,1,1,1,&l,&mu,&(1\2),a,b,s,t,m2,mg,s2,sp,(g1,g2),(11,13,17),out)
trelm: o3
