* __gsem_mu(): the expected response of each selected row, written into column b of R; the result is 0 x 0
trelm: R = . ; d = __gsem_mu(R,1,1,7,1,1,0,0,1,ln(3)) ; R ; rows(d), cols(d)
trelm: R = . ; __gsem_mu(R,1,1,8,1,1,0,0,1,ln(2)) ; R
* Every id with one output at eta .3, ancillary -.4 and 4 trials against its mean
trelm: e = .3 ; a = -.4 ; L = 1/(1 + exp(-e)) ; C = 1 - exp(-exp(e)) ; P = normal(e) ; g = exp(a)
trelm: w = (C, L, P, 4*C, 4*L, 4*P, exp(e), exp(-e), exp(e), exp(e), e, exp(e), exp(e), exp(e))
trelm: w = w, (exp(-e/exp(a) + lngamma(1 + exp(-a))), exp(e + lngamma(1 + exp(-a))), exp(e + exp(2*a)/2), exp(e)*c("pi")*g/sin(c("pi")*g), C, L, P)
trelm: got = J(1,21,.) ; for (id = 1; id <= 21; id++) { R = . ; __gsem_mu(R,1,1,id,1,4,a,0,1,e) ; got[id] = R ; } ; mreldif(got, w) < 1e-14 ; got
* Weibull with p = 1 at eta 0 is Gamma(2) = 1; lognormal at a 0, eta 0 is exp(.5); 1/p that underflows leaves exp(-eta)
trelm: R = J(1,3,.) ; __gsem_mu(R,1,1,15,1,1,0,0,1,0) ; __gsem_mu(R,2,1,17,1,1,0,0,1,0) ; __gsem_mu(R,3,1,15,1,1,800,0,1,1) ; R ; R[2] == exp(.5), R[3] == exp(-1)
* Log-logistic with exp(a) of 1 or more has no mean: the selected rows get missing, the others keep theirs
trelm: R = (9\9) ; __gsem_mu(R,1,1,18,(1\0),1,ln(2),0,1,(0\0)) ; R'
trelm: R = (9\9) ; __gsem_mu(R,1,1,18,(1\1),1,0,0,1,(0\0)) ; R'
* A missing ancillary value writes nothing (Weibull, lognormal, log-logistic)
trelm: R = J(1,3,9) ; __gsem_mu(R,1,1,15,1,1,.,0,1,0) ; __gsem_mu(R,2,1,17,1,1,.,0,1,0) ; __gsem_mu(R,3,1,18,1,1,.,0,1,0) ; R
* Only selected rows are written (a missing selection counts as selected), into column b alone; a selector of 0 writes nothing
trelm: R = J(3,2,9) ; __gsem_mu(R,2,1,11,(1\0\.),1,0,0,1,(1\2\3)) ; R
trelm: R = J(3,2,9) ; __gsem_mu(R,2,0,11,(1\1\1),1,0,0,1,(1\2\3)) ; R
* Binomial rows scale by their own number of trials
trelm: R = J(2,1,.) ; __gsem_mu(R,1,1,5,(1\1),(2\10),0,0,1,(0\0)) ; R'
* Guessing ids: c + (1 - c) invlogit(eta), c = a (22) or invlogit(a) (23); a c outside [0, 1] writes nothing
trelm: R = J(1,4,9) ; __gsem_mu(R,1,1,22,1,1,.2,0,1,0) ; __gsem_mu(R,2,1,23,1,1,0,0,1,ln(3)) ; __gsem_mu(R,3,1,22,1,1,1.5,0,1,0) ; __gsem_mu(R,4,1,22,1,1,-.1,0,1,0) ; R
trelm: R[2] == .5 + .5*.75
* Ids that name no family succeed and write nothing
trelm: R = 9 ; __gsem_mu(R,1,1,0,1,1,0,0,1,0) ; __gsem_mu(R,1,1,30,1,1,0,0,1,0) ; __gsem_mu(R,1,1,.,1,1,0,0,1,0) ; R
* Ordinal logit, one cut point at 0, eta 0: both categories .5; selector (0, 1) writes category 2 into column b
trelm: R = J(1,3,9) ; __gsem_mu(R,1,(1,1),25,1,1,0,0,1,0) ; R
trelm: R = J(1,3,9) ; __gsem_mu(R,2,(0,1),25,1,1,0,0,1,0) ; R
* Every category of every ordinal link against P(y <= j) at eta .3, cut points (-1, .2, 1.5); a selector longer than k + 1 is allowed
trelm: k = (-1, .2, 1.5) ; R = J(1,4,.)
trelm: F = 1 :/ (1 :+ exp(.3 :- k)) ; __gsem_mu(R,1,(1,1,1,1,0),25,1,1,0,k,1,.3) ; mreldif(R, (F, 1) - (0, F)) < 1e-15
trelm: F = normal(k :- .3) ; __gsem_mu(R,1,(1,1,1,1),26,1,1,0,k,1,.3) ; mreldif(R, (F, 1) - (0, F)) < 1e-15
trelm: F = exp(-exp(.3 :- k)) ; __gsem_mu(R,1,(1,1,1,1),24,1,1,0,k,1,.3) ; mreldif(R, (F, 1) - (0, F)) < 1e-15 ; R
* Multinomial: q = 2, base 2, eta (0, ln 2) gives 1/4, 1/4, 1/2; base 1 and 3 move the base; a selector picks and packs the columns
trelm: R = J(1,3,.) ; __gsem_mu(R,1,(1,1,1),27,1,1,0,0,2,(0,ln(2))) ; R
trelm: R = J(2,3,9) ; __gsem_mu(R,1,(1,1,1),27,(1\1),1,0,0,1,(0,ln(2)\ln(3),0)) ; R
trelm: R = J(1,3,9) ; __gsem_mu(R,2,(1,0,1),27,1,1,0,0,3,(0,ln(2))) ; R
* A view R: the predictions land in the dataset variables, the unselected observation keeps its value
set obs 3
generate double m1 = -1
generate double m2 = -1
generate double m3 = -1
trelm: V = . ; ov_view(V, ., ("m1","m2","m3")) ; __gsem_mu(V,1,(1,1,1),27,(1\0\1),1,0,0,2,(0,ln(2)\0,0\ln(2),ln(2)))
list
trelm: V = . ; ov_view(V, ., ("m2","m3")) ; __gsem_mu(V,2,1,7,(1\1\0),1,0,0,1,(0\ln(5)\0))
list
* Over many observations with gaps in the selection a view gets what an array gets; a view of chosen observations too
set obs 700
replace m1 = -1
replace m2 = -1
replace m3 = -1
trelm: i = (1::700) ; E = (mod(i*7, 97)/97 :- .5, mod(i*11, 89)/89 :- .5) ; s = mod(i, 3) :!= 0 ; s[250::520] = J(271,1,0)
trelm: R = J(700,3,-1) ; __gsem_mu(R,1,(1,1,1),27,s,1,0,0,3,E) ; V = . ; ov_view(V, ., ("m1","m2","m3")) ; __gsem_mu(V,1,(1,1,1),27,s,1,0,0,3,E) ; V == R, sum(R :== -1)
trelm: W = . ; ov_view(W, (2\699), ("m1","m3")) ; __gsem_mu(W,2,1,11,(1\1),1,0,0,1,(5\6)) ; V[(1,2,699,700),.]
* Refused before anything is written: the output, b, the selector, the id, the selection, the trials, a, the cut points, the base, eta
trelm: R = J(1,2,9)
trelm: __gsem_mu("a",1,1,7,1,1,0,0,1,0)
trelm: __gsem_mu(R,0,1,7,1,1,0,0,1,0)
trelm: __gsem_mu(R,3,1,7,1,1,0,0,1,0)
trelm: __gsem_mu(R,1.5,1,7,1,1,0,0,1,0)
trelm: __gsem_mu(R,.,1,7,1,1,0,0,1,0)
trelm: __gsem_mu(R,(1,1),1,7,1,1,0,0,1,0)
trelm: W = . ; ov_view(W, 1, "m1") ; __gsem_mu(R,W,1,7,1,1,0,0,1,0)
trelm: __gsem_mu(R,1,(1\1),7,1,1,0,0,1,0)
trelm: __gsem_mu(R,1,"1",7,1,1,0,0,1,0)
trelm: __gsem_mu(R,1,1,(7,7),1,1,0,0,1,0)
trelm: __gsem_mu(R,1,1,7,(1\1),1,0,0,1,0)
trelm: __gsem_mu(R,1,1,7,(1,1),1,0,0,1,0)
trelm: __gsem_mu(R,1,1,7,1,(1,1),0,0,1,0)
trelm: __gsem_mu(R,1,1,7,1,1,(0,0),0,1,0)
trelm: __gsem_mu(R,1,1,7,1,1,0,(0\0),1,0)
trelm: __gsem_mu(R,1,1,7,1,1,0,0,(1,1),0)
trelm: __gsem_mu(R,1,1,7,1,1,0,0,1,(0\0))
trelm: __gsem_mu(R,1,1,7,1,1,0,0,1,J(1,0,.))
trelm: __gsem_mu(R,1,1,7,1,1,0,0,1,"0")
trelm: __gsem_mu(R,1,1,7,1,1,0,0,1,W)
* ... and by id: one column of eta and a 1 x 1 selector for ids 1 to 21, trials for every row of a binomial id
trelm: __gsem_mu(R,1,1,7,1,1,0,0,1,(0,0))
trelm: __gsem_mu(R,1,(1,1),7,1,1,0,0,1,0)
trelm: __gsem_mu(R,1,1,5,1,(2\2),0,0,1,0)
* ordinal: more selector elements than cut points, room for the outputs, one column of eta
trelm: __gsem_mu(R,1,1,25,1,1,0,0,1,0)
trelm: __gsem_mu(R,2,(1,1),25,1,1,0,0,1,0)
trelm: __gsem_mu(R,1,(1,1),25,1,1,0,0,1,(0,0))
* multinomial: a whole base from 1 to q + 1, a selector of more than q elements, room for the outputs
trelm: __gsem_mu(R,1,(1,1,1),27,1,1,0,0,1.5,(0,0))
trelm: __gsem_mu(R,1,(1,1,1),27,1,1,0,0,0,(0,0))
trelm: __gsem_mu(R,1,(1,1,1),27,1,1,0,0,4,(0,0))
trelm: __gsem_mu(R,1,(1,1),27,1,1,0,0,1,(0,0))
trelm: __gsem_mu(R,1,(1,1,1),27,1,1,0,0,1,(0,0))
trelm: R
