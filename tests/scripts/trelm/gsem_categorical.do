* __gsem_eval_ordinal(): logit with cut points (-1, 1), eta 0, category 2; d eta is zero up to rounding
trelm: lnf = . ; g = J(1,3,.) ; h = J(1,6,.) ; d = __gsem_eval_ordinal(25,2,1,2,0,0,(-1,1),lnf,g,h) ; lnf ; abs(g[1]) < 1e-15, g[2..3] ; h ; rows(d), cols(d)
trelm: ln(1/(1 + exp(-1)) - 1/(1 + exp(1)))
* Every category of every link against its probability: logit, probit, cloglog at eta .3 with cut points (-1, .2, 1.5)
trelm: k = (-1, .2, 1.5) ; y = (1\2\3\4) ; s = J(4,1,1) ; x = J(4,1,.3) ; o = J(4,1,0) ; lnf = J(4,1,0)
trelm: F = 1 :/ (1 :+ exp(.3 :- k)) ; P = (F, 1) - (0, F)
trelm: __gsem_eval_ordinal(25,0,s,y,x,o,k,lnf,.,.) ; mreldif(lnf, ln(P')) < 1e-14
trelm: P = (normal(k :- .3), 1) - (0, normal(k :- .3)) ; __gsem_eval_ordinal(26,0,s,y,x,o,k,lnf,.,.) ; mreldif(lnf, ln(P')) < 1e-14
trelm: F = exp(-exp(.3 :- k)) ; P = (F, 1) - (0, F) ; __gsem_eval_ordinal(24,0,s,y,x,o,k,lnf,.,.) ; mreldif(lnf, ln(P')) < 1e-14
* Cloglog's first category is -exp(eta - kappa_1) exactly, with no logarithm taken
trelm: lnf = 0 ; __gsem_eval_ordinal(24,0,1,1,.3,0,k,lnf,.,.) ; lnf == -exp(.3 + 1)
* A row touches eta and its own cut points only; an excluded row keeps its derivative rows, a missing selection counts as selected
trelm: g = J(3,4,9) ; h = J(3,10,9) ; lnf = J(3,1,.)
trelm: __gsem_eval_ordinal(25,2,(1\0\.),(2\3\1),(0\0\.5),(0\0\0),k,lnf,g,h) ; lnf ; g ; h
* The adaptive form: the same lnf, d eta and d2 eta; an excluded row gets zeros
trelm: ga = J(3,1,9) ; ha = J(3,1,9) ; lnfa = J(3,1,.)
trelm: __gsem_Aeval_ordinal(25,2,(1\0\.),(2\3\1),(0\0\.5),(0\0\0),k,lnfa,ga,ha) ; lnfa, lnf ; (ga, g[.,1]) ; (ha, h[.,1])
* Order 0 never looks at arguments 9 and 10, order 1 not at 10; only the low 8 bits of the order count
trelm: __gsem_eval_ordinal(25,0,1,1,0,0,k,lnf[1],"a","b") ; __gsem_Aeval_ordinal(25,256,1,1,0,0,k,lnf[1],"a","b")
trelm: g1 = J(1,4,9) ; __gsem_eval_ordinal(25,257,1,1,0,0,k,lnf[1],g1,"b") ; g1
* Logit with eta - kappa_1 above 709: the pass stops there, that lnf missing, later rows untouched
trelm: lnf = (5\5) ; __gsem_eval_ordinal(25,0,(1\1),(1\1),(801\0),(0\0),k,lnf,.,.) ; lnf
* Probit with a probability of 0: lnf, d eta and d2 eta 0; the cut-point entries, quotients by 0, missing
trelm: lnf = . ; g = J(1,4,9) ; h = J(1,10,9) ; __gsem_eval_ordinal(26,2,1,1,39,0,k,lnf,g,h) ; lnf ; g ; h
* A category outside 1..k+1 (or missing) stops the pass with that lnf missing
trelm: lnf = (5\5\5) ; g = J(3,4,9) ; __gsem_eval_ordinal(25,1,J(3,1,1),(1\5\2),J(3,1,0),J(3,1,0),k,lnf,g,.) ; lnf ; g
trelm: lnf = (5\5) ; __gsem_eval_ordinal(26,0,(1\1),(0\2),(0\0),(0\0),k,lnf,.,.) ; lnf
trelm: lnf = (5\5) ; __gsem_Aeval_ordinal(24,0,(1\1),(.\2),(0\0),(0\0),k,lnf,.,.) ; lnf
* Refused: no cut points, an id other than 24 to 26, shapes
trelm: lnf = 5
trelm: __gsem_eval_ordinal(25,0,1,1,0,0,J(1,0,0),lnf,.,.)
trelm: __gsem_eval_ordinal(27,0,1,1,0,0,k,lnf,.,.)
trelm: __gsem_Aeval_ordinal(.,0,1,1,0,0,k,lnf,.,.)
trelm: __gsem_eval_ordinal(25,0,1,(1,1),0,0,k,lnf,.,.)
trelm: __gsem_eval_ordinal(25,0,(1\1),1,0,0,k,lnf,.,.)
trelm: __gsem_eval_ordinal(25,0,1,1,0,0,k',lnf,.,.)
trelm: __gsem_eval_ordinal(25,1,1,1,0,0,k,lnf,J(1,3,0),.)
trelm: __gsem_eval_ordinal(25,2,1,1,0,0,k,lnf,J(1,4,0),J(1,9,0))
trelm: __gsem_Aeval_ordinal(25,1,1,1,0,0,k,lnf,J(1,2,0),.)
trelm: __gsem_eval_ordinal(25,0,1,1,0,0,k,(5\5),.,.)
trelm: __gsem_eval_ordinal(25,0,1,"1",0,0,k,lnf,.,.)
trelm: __gsem_eval_ordinal((25,25),0,1,1,0,0,k,lnf,.,.)
trelm: lnf
* __gsem_eval_mlogit(): two non-base categories at eta (0, 0); y 1 is the base
trelm: lnf = . ; g = J(1,2,.) ; h = J(1,3,.) ; d = __gsem_eval_mlogit(27,2,1,1,1,(0,0),(0,0),lnf,g,h) ; lnf, -ln(3) ; g ; h ; rows(d), cols(d)
* y 3 with base 1 is column 2; with base 3 the columns are categories 1 and 2
trelm: __gsem_eval_mlogit(27,2,1,3,1,(0,0),(0,0),lnf,g,h) ; lnf ; g
trelm: __gsem_eval_mlogit(27,1,1,2,3,(1,1.5),(0,.5),lnf,g,.) ; lnf - (2 - ln(1 + exp(1) + exp(2))) ; g
* An excluded row keeps its rows; a predictor above 709 stops the pass (that gradient row may hold scratch)
trelm: lnf = (5\5\5) ; g = J(3,2,9) ; h = (1,2,3\4,5,6\7,8,9) ; __gsem_eval_mlogit(27,2,(0\1\1),(1\2\1),1,(0,0\710,0\0,0),J(3,2,0),lnf,g,h) ; lnf ; h
* A category outside 1..q+1 stops the pass with that lnf missing; nothing is added to the gradient
trelm: lnf = (5\5) ; g = (1,2\3,4) ; __gsem_eval_mlogit(27,1,(1\1),(4\1),1,J(2,2,0),J(2,2,0),lnf,g,.) ; lnf ; g
trelm: lnf = 5 ; __gsem_eval_mlogit(27,0,1,.,1,(0,0),(0,0),lnf,.,.) ; lnf
* Refused: a base that is not a whole number or outside 1..q+1, an id other than 27, shapes
trelm: __gsem_eval_mlogit(27,2,1,1,2.5,(0,0),(0,0),lnf,g,h)
trelm: __gsem_eval_mlogit(27,2,1,1,4,(0,0),(0,0),lnf,g,h)
trelm: __gsem_eval_mlogit(27,2,1,1,0,(0,0),(0,0),lnf,g,h)
trelm: __gsem_eval_mlogit(25,0,1,1,1,(0,0),(0,0),lnf,.,.)
trelm: __gsem_eval_mlogit(27,0,1,1,1,(0,0),(0,0,0),lnf,.,.)
trelm: __gsem_eval_mlogit(27,0,1,1,1,(0,0\0,0),(0,0\0,0),lnf,.,.)
trelm: __gsem_eval_mlogit(27,1,1,1,1,(0,0),(0,0),lnf,J(1,3,0),.)
trelm: __gsem_eval_mlogit(27,2,1,1,1,(0,0),(0,0),lnf,J(1,2,0),J(1,2,0))
trelm: __gsem_eval_mlogit(27,0,1,1,(1,1),(0,0),(0,0),lnf,.,.)
