* Beta: I_x(a, 1) = x^a
display ibeta(1, 1, .3) " " ibeta(2, 1, .5) " " ibetatail(2, 1, .5) " " invibeta(2, 1, .25) " " invibetatail(2, 1, .75) " " betaden(2, 1, .5)
display _ibeta_old(2, 1, .5) " " _invibeta_old(2, 1, .25) " " ibeta(., 1, .5) " " ibeta(2, 1, .a) " " ibeta(2, 1, 1.5)
* Binomial: n and k are floored first
display binomial(2, 1, .5) " " binomialtail(2, 1, .5) " " binomialp(2, 1, .5) " " binomial(3, 0, .5) " " binomialtail(3, 3, .5)
display binomial(2.9, 1.9, .5) " " binomialtail(3.9, 2.9, .5) " " _Binomial_old(3.9, 2.9, .5) " " binomial(., 1, .5) " " binomial(2, 1, .)
display invbinomial(3, 0, .125) " " invbinomialtail(3, 3, .125) " " _invbinomial_old(3, 0, .125)
version 9: display invbinomial(3, 0, .125)
* Negative binomial: failures before the n-th success
display nbinomialp(1, 2, .5) " " nbinomial(1, 2, .5) " " nbinomialtail(1, 2, .5) " " invnbinomial(1, 2, .875) " " invnbinomialtail(1, 2, .25)
* Poisson with mean m: poisson(m, k) = P(K <= k)
display poisson(1, 0) " " poisson(2, 1) " " poissonp(2, 1) " " poissontail(2, 1) " " invpoisson(1, exp(-1)) " " invpoissontail(1, 1 - exp(-2))
display poisson(., 1) " " poissonp(2, .a)
* Hypergeometric: N 4, K 2 successes, n 2 draws
display hypergeometricp(4, 2, 2, 1) " " hypergeometric(4, 2, 2, 1) " " hypergeometric(4, 2, 2, 0) " " hypergeometricp(4, 2, 2, .)
* Noncentral forms with noncentrality 0 are the central ones
display nchi2(4, 0, 2) " " nchi(4, 0, 2) " " nchi2tail(4, 0, 2) " " nchi2den(2, 0, 2) " " invnchi2(4, 0, 1 - 2*exp(-1)) " " invnchi2tail(4, 0, 2*exp(-1))
display nt(2, 0, 1) " " nttail(2, 0, 1) " " ntden(1, 0, 0) " " invnt(2, 0, .5) " " invnttail(1, 0, .25)
display nF(2, 4, 0, 1) " " nFtail(2, 4, 0, 1) " " nFden(2, 2, 0, 1) " " invnF(2, 4, 0, 5/9) " " invnFtail(2, 4, 0, 4/9)
display nibeta(2, 1, 0, .5) " " nbetaden(2, 1, 0, .5) " " invnibeta(2, 1, 0, .25) " " nchi2(4, ., 2) " " nF(2, 4, 1, .)
display npnchi2(4, 2, nchi2(4, 1.5, 2)) " " npnt(2, 1, nt(2, .5, 1)) " " npnF(2, 4, 1, nF(2, 4, 3, 1))
* Exponential with scale b
display exponential(2, 2) " " exponentialtail(2, 2) " " exponentialden(2, 2) " " invexponential(2, 1 - exp(-1)) " " invexponentialtail(2, exp(-1))
display exponential(., 2) " " exponential(2, .a)
* Logistic: location 0 and scale 1 when left out
display logistic(0) " " logistic(1) " " logistic(2, 2) " " logistic(1, 2, 3) " " logisticden(0) " " logisticden(2, 0) " " logisticden(1, 2, 1)
display logistictail(1) " " logistictail(2, 2) " " invlogistic(.5) " " invlogistic(2, 1/(1 + exp(-1))) " " invlogistictail(1, 2, 1 - 1/(1 + exp(-1)))
display logistic(.) " " logistic(., 1) " " logistic(0, 1, .a) " " invlogistic(1.5)
* Weibull (a shape, b scale, g location 0 when left out) and its proportional-hazards form
display weibull(2, 1, 1) " " weibull(2, 2, 1) " " weibull(2, 1, 1, 2) " " weibulltail(2, 1, 1) " " weibullden(1, 1, 1) " " weibullden(1, 1, 1, 2)
display invweibull(2, 1, 1 - exp(-1)) " " invweibull(2, 1, 1, 1 - exp(-1)) " " invweibulltail(2, 1, exp(-1)) " " invweibulltail(2, 1, 1, exp(-1))
display weibullph(2, 2, 1) " " weibullph(2, 2, 1, 2) " " weibullphtail(2, 2, 1) " " weibullphden(1, 2, 1) " " invweibullph(2, 2, 1 - exp(-2)) " " invweibullphtail(2, 2, 1, exp(-2))
display weibull(2, 1, .) " " weibullph(., 1, 1)
* Inverse Gaussian with mean 1 and shape 1 at 1: density 1/sqrt(2 pi)
display igaussianden(1, 1, 1) " " lnigaussianden(1, 1, 1) " " invigaussian(1, 1, igaussian(1, 1, 2)) " " invigaussiantail(1, 1, igaussiantail(1, 1, 2))
* Dunnett's distribution and its inverse
display invdunnettprob(3, 20, dunnettprob(3, 20, 2))
* Argument counts
display ibeta(1, 2)
display weibull(1, 2)
display logistic(1, 2, 3, 4)
display hypergeometric(1, 2, 3)
