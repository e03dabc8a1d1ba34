* Distributions elementwise; the degrees of freedom come first in the built-ins
trelm: normal(0), invnormal((0, 1, .5)), normal(.), lnnormal(0) == ln(.5)
trelm: chi2(2,1)==1-exp(-.5), chi2tail(2,1)==exp(-.5), chi2den(2, 0) , invchi2(2, chi2(2, 1)), invchi2tail(2, exp(-.5))
trelm: F(1, 10, .), F(1, 10, 0), Ftail(1, 10, 0), abs(Fden(2, 4, 1) - 8/27) < 1e-12, invF(2, 4, F(2, 4, 1.5)), invFtail(2, 4, Ftail(2, 4, 1.5))
trelm: ttail(10,0), invttail(10, 0.5), t(10, 0), abs(tden(1, 0) - 1/3.141592653589793) < 1e-14, invt(10, .5)
trelm: binomialtail(10, 0, 0.5), binomial(10, 5, 0.5), abs(invbinomial(10, 5, binomial(10, 5, 0.3)) - 0.3) < 1e-8, invbinomialtail(10, 5, binomialtail(10, 5, 0.3))
trelm: ibeta(2, 3, 0.4) + ibetatail(2, 3, 0.4), invibeta(2, 3, ibeta(2, 3, 0.4)), betaden(1, 1, 0.3)
trelm: gammap(1, 1) == 1 - exp(-1), gammaptail(1, 1), invgammap(1, gammap(1, 2)), gammaden(1, 1, 0, 1) == exp(-1), exponential(1, 1) == 1 - exp(-1)
trelm: nchi2(2, 0, 1) == chi2(2, 1), nt(10, 0, 0), npnchi2(2, 1, nchi2(2, 3, 1)), nF(2, 4, 0, 1) == F(2, 4, 1)
trelm: igaussian(1, 1, 1) > 0, lnigaussianden(1, 1, 1) == ln(igaussianden(1, 1, 1)), binormal(0, 0, 0), dunnettprob(2, 10, 0) < 1
* Version adapters: normalden(x, s) standardises x from version 13 on
trelm: abs(normalden(0) - 1/sqrt(2*3.141592653589793)) < 1e-15, normalden(1,0), normalden(1, 2) == normalden(.5)/2, normalden(1, 0, 2) == normalden(.5)/2
version 12: trelm: normalden(1, 2) == normalden(1)/2
trelm: abs(lnnormalden(1, 2) - ln(normalden(1, 2))) < 1e-15, lnnormalden(., 1), lnnormalden(1, -1), normalden(.)
* The short forms of the logistic and Weibull families
trelm: logistic(0), logistic(0,1), logistic(1, 0), logistic(0, 1, 0), invlogistic(1, 1), invlogistic(1, 0.5), invlogistic(.5)
trelm: logistictail(2, 0), logisticden(0), invlogistictail(0.5), invlogistic(1, 0)
trelm: weibull(1, 1, -1), weibull(1,1,1) == 1-exp(-1), weibull(0, 1, 1), weibull(1, 1, 0, 1) == 1-exp(-1), invweibull(1, 1, 0), invweibull(1, 1, 1), invweibull(1, 1, .5) == ln(2)
trelm: weibulltail(1, 1, 1) == exp(-1), weibullph(1, 1, -1), weibullphden(1, 1, 1) == exp(-1)
* Broadcasting: a column of degrees of freedom and a row of points
trelm: round(chi2((1 \ 2), (0, 1, 2)), 1e-6)
trelm: chi2((1, 2), (1, 2, 3))
trelm: normal("a")
trelm: normalden(1, "a")
