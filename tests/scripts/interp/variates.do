* Random variates: the same seed gives the same draws under every name and generator
set rng mt64
set seed 2026
scalar a = rnormal()
scalar b = rnormal(0, 1)
set seed 2026
display a == rnormal(0, 1)
display b == rnormal()
set seed 2026
scalar c = rchi2(5)
set seed 2026
display c == rgamma(2.5, 2)
set seed_kiss32 7
scalar k = rnormal_kiss32(3, 2)
set seed_kiss32 7
display k == rnormal_kiss32(3, 2)
set seed_mt64 7
scalar t = rweibull_mt64(2, 3)
set seed_mt64 7
display t == rweibull_mt64(2, 3, 0)
* one draw of each family
set seed 99
display rnormal()
display rnormal(10)
display rnormal(10, 0)
display rbeta(2, 5)
display rgamma(3, 2)
display rchi2(4)
display rt(6)
display rpoisson(4)
display rpoisson(1000)
display rbinomial(20, 0.5)
display rbinomial(100000, 0.25)
display rhypergeometric(50, 10, 5)
display rnbinomial(2, 0.3)
display rlogistic()
display rlogistic(3)
display rlogistic(1, 0.5)
display rweibull(1.5, 2)
display rweibull(1.5, 2, 10)
display rweibullph(1.5, 2)
display rweibullph(1.5, 2, 10)
display rexponential(3)
display rigaussian(2, 5)
display rbeta_kiss32(2, 2) < 1
display rpoisson_mt64(3) >= 0
* draws fill a variable, one per observation
set obs 5
generate double x = rnormal(5, 2)
generate n = rbinomial(30, 0.2)
list
* invalid parameters give missing
display rnormal(0, -1)
display rnormal(., 1)
display rbeta(0, 1)
display rgamma(1, -1)
display rchi2(0)
display rt(-3)
display rpoisson(-1)
display rbinomial(2.5, 0.5)
display rbinomial(10, 1.5)
display rhypergeometric(10, 11, 2)
display rhypergeometric(10, 3, 11)
display rnbinomial(0, 0.5)
display rlogistic(0)
display rweibull(0, 1)
display rweibullph(1, 1, .a)
display rexponential(-2)
display rigaussian(1, 0)
* wrong numbers of arguments are syntax errors
display rnormal(1, 2, 3)
display rexponential()
display rweibull(1)
display rhypergeometric(10, 3)
