* __gsem_predict_dens(): the density or probability of each selected row's response; the result is 0 x 0
* Bernoulli: logit at eta 40 is clamped to 18, not 0; probit at 10 clamped to 6; cloglog at 0 for y 1 (any nonzero y) and 0
trelm: o = . ; d = __gsem_predict_dens(2,1,0,40,.,0,o) ; printf("%21.16g\n", o) ; o == 1/(1 + exp(18)) ; rows(d), cols(d)
trelm: o = . ; __gsem_predict_dens(3,1,0,10,.,0,o) ; printf("%21.16g\n", o) ; o == normal(-6)
trelm: o = J(3,1,.) ; __gsem_predict_dens(1,J(3,1,1),(1\0\5),J(3,1,0),.,J(3,1,0),o) ; printf("%21.16g %21.16g %21.16g\n", o[1], o[2], o[3]) ; o[2] == exp(-1)
* eta is xb + offset; an unselected row gets missing, a missing selection counts as selected
trelm: o = J(3,1,9) ; __gsem_predict_dens(7,(1\0\.),(2\2\2),(.1\.1\.1),.,(.2\.2\.2),o) ; o' ; reldif(o[1], exp(2*.3 - exp(.3))/2) < 1e-15
* a missing eta gives a missing density, never the one at a bound: every id without an ancillary value, and guessing
trelm: got = J(1,9,0) ; for (id = 1; id <= 9; id++) { o = 0 ; __gsem_predict_dens(id,1,id >= 8 ? (2,0,1) : 1,.,1,0,o) ; got[id] = o ; } ; got
trelm: o = 0 ; __gsem_predict_dens(22,1,1,.,.2,0,o) ; o
* Every id without an ancillary value against its density at eta .3 (binomial y 1 of 3, Poisson y 2, survival t 2)
trelm: e = .3 ; L = 1/(1 + exp(-e)) ; C = 1 - exp(-exp(e)) ; P = normal(e) ; T = (2, 0, 1)
trelm: w = (C, L, P, 3*C*(1-C)^2, 3*L*(1-L)^2, 3*P*(1-P)^2, exp(2*e - exp(e))/2, exp(e - 2*exp(e)), exp(-e - 2*exp(-e)))
trelm: got = J(1,9,.) ; for (id = 1; id <= 9; id++) { o = . ; y = id >= 8 ? T : (id == 7 ? 2 : 1) ; __gsem_predict_dens(id,1,y,e,3,0,o) ; got[id] = o ; } ; mreldif(got, w) < 1e-14 ; got
* The ancillary ids at eta .3: gamma (x -.2, t 2), gaussian (variance 2, y 1), negative binomials (y 2), Weibull, lognormal, log-logistic (t 2), beta (ln phi 1, y .4)
trelm: k = exp(.4) ; m = exp(e) ; sq = sqrt(2*c("pi")*2) ; al = exp(-.5) ; de = exp(.2) ; r = m/de ; p = exp(.2) ; sg = exp(-.3) ; gg = exp(-.5) ; z = (ln(2) - e)/gg
trelm: w = (exp(k*ln(k/m) + (k-1)*ln(2) - 2*k/m - lngamma(k)), exp(-.5*(1-e)^2/2)/sq, exp(-.5*(1-m)^2/2)/sq)
trelm: w = w, (exp(lngamma(1/al+2) - lngamma(3) - lngamma(1/al))/(1+al*m)^(1/al)*(al*m/(1+al*m))^2, exp(lngamma(2+r) - lngamma(3) - lngamma(r))/(1+de)^r*(de/(1+de))^2)
trelm: w = w, (p*2^(p-1)*m*exp(-m*2^p), p*2^(p-1)*exp(-p*e)*exp(-exp(-p*e)*2^p), normalden((ln(2) - e)/sg)/(sg*2), exp(z)/(gg*2*(1+exp(z))^2))
trelm: ph = exp(1) ; B = J(1,3,.) ; mu = (C, L, P) ; for (j = 1; j <= 3; j++) B[j] = exp(lngamma(ph) - lngamma(mu[j]*ph) - lngamma(ph - mu[j]*ph))*.4^(mu[j]*ph-1)*.6^(ph-mu[j]*ph-1) ; w = w, B
trelm: A = (-.2, 2, 2, -.5, .2, .2, .2, -.3, -.5, 1, 1, 1) ; got = J(1,12,.)
trelm: for (id = 10; id <= 21; id++) { o = . ; y = id == 10 | (id >= 15 & id <= 18) ? T : (id <= 12 ? 1 : (id <= 14 ? 2 : .4)) ; __gsem_predict_dens(id,1,y,e,A[id-9],0,o) ; got[id-9] = o ; } ; mreldif(got, w) < 1e-13 ; got
* Guessing (y 1 and 0): c + (1 - c) p and (1 - c)(1 - p), c = .2 or invlogit(0); a c outside [0, 1] leaves every selected row missing
trelm: o = J(2,1,.) ; __gsem_predict_dens(22,(1\1),(1\0),(e\e),.2,(0\0),o) ; mreldif(o, (.2 + .8*L \ .8*(1-L))) < 1e-15
trelm: __gsem_predict_dens(23,(1\1),(1\0),(e\e),0,(0\0),o) ; mreldif(o, (.5 + .5*L \ .5*(1-L))) < 1e-15
trelm: o = J(2,1,9) ; __gsem_predict_dens(22,(1\1),(1\0),(e\e),1.5,(0\0),o) ; o'
* Ordinal: every category of every link at eta .3, cut points (-1, .2, 1.5)
trelm: k = (-1, .2, 1.5) ; y = (1\2\3\4) ; s = J(4,1,1) ; x = J(4,1,e) ; z0 = J(4,1,0) ; o = J(4,1,.)
trelm: F = 1 :/ (1 :+ exp(e :- k)) ; __gsem_predict_dens(25,s,y,x,k,z0,o) ; mreldif(o, ((F, 1) - (0, F))') < 1e-14
trelm: F = normal(k :- e) ; __gsem_predict_dens(26,s,y,x,k,z0,o) ; mreldif(o, ((F, 1) - (0, F))') < 1e-14
trelm: F = exp(-exp(e :- k)) ; __gsem_predict_dens(24,s,y,x,k,z0,o) ; mreldif(o, ((F, 1) - (0, F))') < 1e-14 ; o'
* Between two equal cut points cloglog gives 1 and logit 0; a category outside 1..K+1 (or missing) gets missing
trelm: o = J(1,1,.) ; __gsem_predict_dens(24,1,2,0,(0,0),0,o) ; o2 = . ; __gsem_predict_dens(25,1,2,0,(0,0),0,o2) ; o, o2
trelm: o = J(4,1,9) ; __gsem_predict_dens(25,s,(0\5\.\3.7),x,k,z0,o) ; o'
* Multinomial, base 2 of three outcomes: outcome 1 is column 1, outcome 3 column 2; the base, a response of 0 or one that names no outcome get 1/den
trelm: X = (0, ln(2)) ; o = J(5,1,.) ; __gsem_predict_dens(27,J(5,1,1),(1\2\3\0\7),J(5,1,1)#X,2,J(5,2,0),o) ; o'
* ... base 1 and 3; an exponential that overflows leaves its column out of the sum
trelm: o = J(2,1,.) ; __gsem_predict_dens(27,(1\1),(2\3),(X\X),1,(0,0\0,0),o) ; o'
trelm: o = J(2,1,.) ; __gsem_predict_dens(27,(1\1),(1\3),(X\800,0),3,(0,0\0,0),o) ; o'
* Binomial counts outside 0..n give missing; the counts need not be whole
trelm: o = J(3,1,9) ; __gsem_predict_dens(5,(1\1\1),(3\-1\1.5),(0\0\0),(2\2\3),(0\0\0),o) ; o' ; reldif(o[3], exp(lngamma(4) - 2*lngamma(2.5))/8) < 1e-14
* An unusable ancillary value (missing; a variance of 0) sets only the first output missing and stops
trelm: o = (9\9) ; __gsem_predict_dens(10,(1\1),J(2,3,1),(0\0),.,(0\0),o) ; o'
trelm: o = (9\9) ; __gsem_predict_dens(11,(1\1),(1\1),(0\0),0,(0\0),o) ; o'
* Refused, nothing written: the id, y, the selection, xb, the offset, the output, then an id that names no family
trelm: o = 9
trelm: __gsem_predict_dens((2,2),1,0,0,.,0,o)
trelm: __gsem_predict_dens("2",1,0,0,.,0,o)
trelm: __gsem_predict_dens(2,1,(0,0),0,.,0,o)
trelm: __gsem_predict_dens(2,1,"0",0,.,0,o)
trelm: __gsem_predict_dens(8,1,(1,1),0,.,0,o)
trelm: __gsem_predict_dens(8,1,("1","0","1"),0,.,0,o)
trelm: __gsem_predict_dens(2,(1\1),0,0,.,0,o)
trelm: __gsem_predict_dens(2,(1,1),0,0,.,0,o)
trelm: __gsem_predict_dens(2,1,0,(0,0),.,0,o)
trelm: __gsem_predict_dens(2,1,0,(0\0),.,0,o)
trelm: __gsem_predict_dens(2,1,0,0,.,(0,0),o)
trelm: __gsem_predict_dens(2,1,0,0,.,0,(9\9))
trelm: __gsem_predict_dens(2,1,0,0,.,0,"o")
trelm: __gsem_predict_dens(30,1,0,0,.,0,o)
trelm: __gsem_predict_dens(0,1,(0,0),0,.,0,o)
* ... and by id: the trials, the ancillary value (a real matrix with an element), the cut points, the base
trelm: __gsem_predict_dens(5,1,0,0,(2\2),0,o)
trelm: __gsem_predict_dens(5,1,0,0,(2,2),0,o)
trelm: __gsem_predict_dens(12,1,0,0,"2",0,o)
trelm: __gsem_predict_dens(12,1,0,0,J(0,1,.),0,o)
trelm: __gsem_predict_dens(23,1,0,0,J(1,0,.),0,o)
trelm: __gsem_predict_dens(25,1,1,0,(0\1),0,o)
trelm: __gsem_predict_dens(25,1,1,0,"0",0,o)
trelm: __gsem_predict_dens(27,1,1,(0,0),(2,2),(0,0),o)
trelm: __gsem_predict_dens(27,1,1,(0,0),2.5,(0,0),o)
trelm: __gsem_predict_dens(27,1,1,(0,0),2,(0,0,0),o)
trelm: __gsem_predict_dens(27,1,1,(0,0),4,(0,0),o)
trelm: __gsem_predict_dens(27,1,1,(0,0),0,(0,0),o)
trelm: o
* The ancillary value may be read from a view; a survival y, as any y, may not
set obs 2
generate double t = 2
generate double v = 2
trelm: V = . ; ov_view(V, 1, "v") ; o = . ; __gsem_predict_dens(11,1,1,e,V,0,o) ; reldif(o, exp(-.5*(1-e)^2/2)/sq) < 1e-15
trelm: Y = . ; ov_view(Y, ., ("t","v","v")) ; __gsem_predict_dens(8,(1\1),Y,(0\0),.,(0\0),(0\0))
