* __gsem_irls_res(): (y/m - mu) / (dmu/deta sqrt(V(mu))) by link, each equation into the column its index names
* Logit at eta 0, y 1: mu .5, F 4, (.5 * 4)/.5
trelm: R = . ; R = J(1,1,.) ; d = __gsem_irls_res(4,1,1,0,1,R) ; R ; rows(d), cols(d)
* Probit: inside (-1.5, 1.5) scaled by phi sqrt(Phi(-eta) Phi(eta)), outside unscaled
trelm: R = J(2,1,.) ; __gsem_irls_res(5,(1\1),(0\1),(.5\2),1,R) ; R
trelm: mreldif(R, ((0 - normal(.5))/(normalden(.5)*sqrt(normal(-.5)*normal(.5))) \ 1 - normal(2))) < 1e-14
* Cloglog at eta 1 (exp(-e) = .066: scaled by 1/(u v sqrt(v mu))) and at 1.2 (exp(-u) below .05: by 1/sqrt(mu))
trelm: R = J(2,1,.) ; __gsem_irls_res(1,(1\1),(1\1),(1\1.2),1,R) ; R
trelm: u = exp(1) ; v = exp(-u) ; m1 = 1 - v ; m2 = 1 - exp(-exp(1.2)) ; mreldif(R, ((1 - m1)/(u*v*sqrt(v*m1)) \ (1 - m2)/sqrt(m2))) < 1e-14
* Log link: (y - t)/t^1.5; identity: y - eta, whatever the denominators
trelm: R = J(1,1,.) ; __gsem_irls_res(3,1,2,.5,1,R) ; R, reldif(R, (2 - exp(.5))/exp(.5)^1.5) < 1e-14
trelm: R = J(1,1,.) ; __gsem_irls_res(2,1,7,3,1,R) ; R2 = J(1,1,.) ; __gsem_irls_res(2,1,7,5,3,1,R2) ; R, R2
* The denominators divide y; equation j goes to column index[j]; unselected rows and unnamed columns stay
trelm: Y = (2,1\1,0\4,1) ; E = (0,0\1,1\0,0) ; R = -(1,2,3\4,5,6\7,8,9)
trelm: __gsem_irls_res(4,(1\0\1),Y,(4\4\8),E,(3,1),R) ; R
* Refused before anything is written: an index outside 1..f, a link outside 1..5, shapes
trelm: R = -(1,2,3\4,5,6\7,8,9)
trelm: __gsem_irls_res(4,(1\1\1),Y,E,(3,0),R)
trelm: __gsem_irls_res(4,(1\1\1),Y,E,(4,1),R)
trelm: __gsem_irls_res(4,(1\1\1),Y,E,(3,.),R)
trelm: __gsem_irls_res(0,(1\1\1),Y,E,(3,1),R)
trelm: __gsem_irls_res(6,(1\1\1),Y,E,(3,1),R)
trelm: __gsem_irls_res(.,(1\1\1),Y,E,(3,1),R)
trelm: __gsem_irls_res(4,(1\1),Y,E,(3,1),R)
trelm: __gsem_irls_res(4,(1\1\1),Y,(4\4),E,(3,1),R)
trelm: __gsem_irls_res(4,(1\1\1),Y,E[.,1],(3,1),R)
trelm: __gsem_irls_res(4,(1\1\1),Y,E,(3,1,2),R)
trelm: __gsem_irls_res(4,(1\1\1),Y,E,(3\1),R)
trelm: __gsem_irls_res(4,(1\1\1),Y,E,(3,1),R[1..2,.])
trelm: __gsem_irls_res(4,(1\1\1),Y*1i,E,(3,1),R)
trelm: __gsem_irls_res((4,4),(1\1\1),Y,E,(3,1),R)
trelm: R
* __gsem_ll_constant(): binomial rows gain ln C(m, y) (nothing at y 0 or m); y above m sets that row missing and ends the pass
trelm: LL = 0 ; d = __gsem_ll_constant(5,1,2,5,LL) ; LL, ln(10) ; rows(d), cols(d)
trelm: LL = J(5,1,1) ; __gsem_ll_constant(5,J(5,1,1),(2\0\5\6\2),J(5,1,5),LL) ; LL
trelm: LL = J(3,1,0) ; __gsem_ll_constant(4,(1\0\1),(2\2\-1),J(3,1,5),LL) ; LL
* Poisson rows lose ln y!; a y whose ln gamma is missing ends the pass; unselected rows stay
trelm: LL = J(4,1,0) ; __gsem_ll_constant(7,J(4,1,1),(3\0\-1\2),LL) ; LL ; LL[1] + ln(6)
trelm: LL = J(2,1,0) ; __gsem_ll_constant(7,(0\1),(3\4),(9\9),LL) ; LL :+ (0 \ lngamma(5))
* Other ids add nothing: bernoulli, a survival id (y of 3 columns), no family at all
trelm: s = (1\1) ; LL = J(2,1,1) ; __gsem_ll_constant(2,s,(1\0),LL) ; __gsem_ll_constant(8,s,J(2,3,1),LL) ; __gsem_ll_constant(40,s,(1\0),LL) ; LL
* Refused: a binomial id without denominators (with its message), y of the wrong columns, rows that disagree
trelm: LL = J(2,1,0)
trelm: __gsem_ll_constant(5,s,(2\0),LL)
trelm: __gsem_ll_constant(11,s,(2\0),LL)
trelm: __gsem_ll_constant(8,s,(2\0),LL)
trelm: __gsem_ll_constant(2,s,J(2,2,0),LL)
trelm: __gsem_ll_constant(2,(1\1\1),(2\0),LL)
trelm: __gsem_ll_constant(5,s,(2\0),(5\5\5),LL)
trelm: __gsem_ll_constant(2,s,(2\0),J(3,1,0))
trelm: __gsem_ll_constant(2,s,("2"\"0"),LL)
trelm: __gsem_ll_constant((2,2),s,(2\0),LL)
trelm: LL
