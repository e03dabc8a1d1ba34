* __gsem_predict_dist(): P(Y <= y) of each selected row's response; the result is 0 x 0
* Poisson y 0 at eta 0 is 1 - P(1, 1) = exp(-1); a nonzero Bernoulli y gives 1 whatever eta; y 0 gives the failure probability
trelm: o = . ; d = __gsem_predict_dist(7,1,0,0,.,0,o) ; printf("%21.17g\n", o) ; rows(d), cols(d)
trelm: o = J(4,1,.) ; __gsem_predict_dist(3,J(4,1,1),(1\1\0\0),(-30\30\40\-.3),.,J(4,1,0),o) ; o' ; o[3] == normal(-6), o[4] == normal(.3)
trelm: o = J(2,1,.) ; __gsem_predict_dist(2,(1\1),(0\0),(40\0),.,(0\0),o) ; o[1] == 1/(1 + exp(18)), o[2] == .5
* Binomial ids floor the count and the trials: y 1.7 of 3 (or of 3.9) is P(K <= 1) for 3 trials; y 3.5 of 3 lies above n: missing
trelm: o = J(4,1,9) ; __gsem_predict_dist(6,J(4,1,1),(1.7\1.7\3.5\-1),J(4,1,.2),(3\3.9\3\3),J(4,1,0),o) ; o' ; o[1] == binomial(3,1,normal(.2))
trelm: o = J(2,1,.) ; __gsem_predict_dist(4,(1\1),(2\2),(.2\.2),(4\4),(0\0),o) ; o2 = . ; __gsem_predict_dist(5,1,2,.2,4,0,o2) ; o[2] = o2 ; o' ; mreldif(o, (binomial(4,2,1-exp(-exp(.2))) \ binomial(4,2,1/(1+exp(-.2))))) < 1e-14
* The other families at eta .3 against their distribution functions (survival t 2; gaussian y 1, variance 2; counts y 2; beta y .4, ln phi 1)
trelm: e = .3 ; m = exp(e) ; T = (2, 0, 1) ; k = exp(.4) ; al = exp(-.5) ; de = exp(.2) ; p = exp(.2) ; sg = exp(-.3) ; gg = exp(-.5) ; ph = exp(1)
trelm: w = (1 - exp(-2*m), 1 - exp(-2/m), gammap(k, 2*k/m), normal((1-e)/sqrt(2)), normal((1-m)/sqrt(2)), nbinomial(1/al, 2, 1/(1+al*m)), nbinomial(m/de, 2, 1/(1+de)))
trelm: w = w, (1 - exp(-m*2^p), 1 - exp(-exp(-p*e)*2^p), normal((ln(2)-e)/sg), 1/(1 + exp(-(ln(2)-e)/gg)))
trelm: mu = (1 - exp(-exp(e)), 1/(1+exp(-e)), normal(e)) ; w = w, (ibeta(mu[1]*ph, ph - mu[1]*ph, .4), ibeta(mu[2]*ph, ph - mu[2]*ph, .4), ibeta(mu[3]*ph, ph - mu[3]*ph, .4))
trelm: ids = (8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21) ; A = (0, 0, -.2, 2, 2, -.5, .2, .2, .2, -.3, -.5, 1, 1, 1) ; got = J(1,14,.)
trelm: for (j = 1; j <= 14; j++) { id = ids[j] ; o = . ; y = id <= 10 | (id >= 15 & id <= 18) ? T : (id <= 12 ? 1 : (id <= 14 ? 2 : .4)) ; __gsem_predict_dist(id,1,y,e,A[j],0,o) ; got[j] = o ; } ; mreldif(got, w) < 1e-12 ; got
* Guessing at y 0 is (1 - c)(1 - p), at y 1 it is 1; a c outside [0, 1] leaves the rows missing
trelm: o = J(2,1,.) ; __gsem_predict_dist(23,(1\1),(0\1),(e\e),0,(0\0),o) ; o' ; reldif(o[1], .5/(1 + exp(e))) < 1e-15
trelm: o = J(2,1,9) ; __gsem_predict_dist(22,(1\1),(0\1),(e\e),-.5,(0\0),o) ; o'
* Ordinal: P(y <= j) at each category below the highest, exactly 1 at the highest; a category outside 1..K+1 gets missing
trelm: k = (-1, .2, 1.5) ; y = (1\2\3\4\0\5) ; s = J(6,1,1) ; x = J(6,1,e) ; z0 = J(6,1,0) ; o = J(6,1,9)
trelm: __gsem_predict_dist(25,s,y,x,k,z0,o) ; mreldif(o[1..3], (1 :/ (1 :+ exp(e :- k)))') < 1e-15 ; o'
trelm: __gsem_predict_dist(26,s,y,x,k,z0,o) ; mreldif(o[1..3], normal(k :- e)') < 1e-15 ; o[4..6]'
trelm: __gsem_predict_dist(24,s,y,x,k,z0,o) ; mreldif(o[1..3], exp(-exp(e :- k))') < 1e-15 ; o[4..6]'
* A negative variance stops after the first output; unselected rows get missing
trelm: o = (9\9) ; __gsem_predict_dist(11,(1\1),(1\1),(0\0),-1,(0\0),o) ; o'
trelm: o = (9\9) ; __gsem_predict_dist(9,(0\1),(1,0,1\1,0,1),(0\0),.,(0\0),o) ; o'
* Refused, nothing written: the frame as for the density, then id 27 or no family, the trials, the ancillary value, the cut points
trelm: o = 9
trelm: __gsem_predict_dist(2,1,(0,0),0,.,0,o)
trelm: __gsem_predict_dist(17,1,(1,1),0,0,0,o)
trelm: __gsem_predict_dist(2,1,0,0,.,0,(9\9))
trelm: __gsem_predict_dist(27,1,1,(0,0),1,(0,0),o)
trelm: __gsem_predict_dist(0,1,0,0,.,0,o)
trelm: __gsem_predict_dist(4,1,0,0,(3\3),0,o)
trelm: __gsem_predict_dist(17,1,(1,0,1),0,"a",0,o)
trelm: __gsem_predict_dist(17,1,(1,0,1),0,J(1,0,.),0,o)
trelm: __gsem_predict_dist(24,1,1,0,(0\1),0,o)
trelm: o
* __gsem_predict_surv(): P(T > t) for the survival ids; with the distribution function it makes 1
trelm: S = J(1,7,.) ; F = J(1,7,.) ; ids = (8, 9, 10, 15, 16, 17, 18) ; A = (0, 0, -.2, .2, .2, -.3, -.5)
trelm: for (j = 1; j <= 7; j++) { o = . ; __gsem_predict_surv(ids[j],1,T,e,A[j],0,o) ; S[j] = o ; __gsem_predict_dist(ids[j],1,T,e,A[j],0,o) ; F[j] = o ; } ; S ; mreldif(S + F, J(1,7,1)) < 1e-15
trelm: reldif(S[3], gammaptail(exp(.4), 2*exp(.4)/m)) < 1e-15, S[6] == normal(-(ln(2)-e)/sg)
* An unselected row gets 0 for ids 15 to 18 and missing for 8, 9 and 10; a time whose log is missing leaves the row missing
trelm: o = J(2,1,9) ; __gsem_predict_surv(17,(0\1),(1,0,1\1,0,1),(0\0),0,(0\0),o) ; o2 = J(2,1,9) ; __gsem_predict_surv(10,(0\1),(1,0,1\1,0,1),(0\0),0,(0\0),o2) ; o' \ o2'
trelm: o = J(2,1,9) ; __gsem_predict_surv(15,(1\1),(0,0,1\1,0,1),(0\0),0,(0\0),o) ; o'
* A missing ancillary value sets only the first output missing
trelm: o = (9\9) ; __gsem_predict_surv(18,(1\1),(1,0,1\1,0,1),(0\0),.,(0\0),o) ; o'
* Refused, nothing written: y (a view, not 3 columns whatever the id, not real), the other arguments, a non-survival id, the ancillary value
trelm: o = 9
trelm: __gsem_predict_surv(2,1,(1,0,1),0,.,0,o)
trelm: __gsem_predict_surv(8,1,1,0,.,0,o)
trelm: __gsem_predict_surv(2,1,1,0,.,0,o)
trelm: __gsem_predict_surv(8,1,("1","0","1"),0,.,0,o)
trelm: __gsem_predict_surv((8,8),1,T,0,.,0,o)
trelm: __gsem_predict_surv(8,(1\1),T,0,.,0,o)
trelm: __gsem_predict_surv(8,1,T,(0,0),.,0,o)
trelm: __gsem_predict_surv(8,1,T,0,.,"0",o)
trelm: __gsem_predict_surv(8,1,T,0,.,0,(9\9))
trelm: __gsem_predict_surv(15,1,T,0,"a",0,o)
trelm: o
set obs 1
generate double t = 2
trelm: Y = . ; ov_view(Y, ., ("t","t","t")) ; __gsem_predict_surv(8,1,Y,0,.,0,o)
trelm: Y = . ; ov_view(Y, ., "t") ; __gsem_predict_surv(8,1,Y,0,.,0,o)
