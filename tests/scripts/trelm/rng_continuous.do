* Gamma, t, exponential, logistic, Weibull and inverse Gaussian draws: the
* same kernels and streams as the expression language
set obs 500
set seed 8
generate double g1 = rgamma(0.3, 1)
generate double g2 = rgamma(1, 2)
generate double g3 = rgamma(1.5, 1)
generate double g4 = rgamma(7, 0.5)
trelm: rseed(8); rgamma(500,1,0.3,1) == ov_data(.,"g1"), rgamma(500,1,1,2) == ov_data(.,"g2"), rgamma(500,1,1.5,1) == ov_data(.,"g3"), rgamma(500,1,7,0.5) == ov_data(.,"g4")
set seed 9
generate double t1 = rt(1)
generate double t2 = rt(2.5)
generate double t3 = rt(30)
generate double e = rexponential(3)
trelm: rseed(9); rt(500,1,1) == ov_data(.,"t1"), rt(500,1,2.5) == ov_data(.,"t2"), rt(500,1,30) == ov_data(.,"t3"), rexponential(500,1,3) == ov_data(.,"e")
set seed 10
generate double l0 = rlogistic()
generate double l1 = rlogistic(2)
generate double l2 = rlogistic(-1, 0.5)
trelm: rseed(10); rlogistic(500,1) == ov_data(.,"l0"), rlogistic(500,1,2) == ov_data(.,"l1"), rlogistic(500,1,-1,0.5) == ov_data(.,"l2")
set seed 11
generate double w1 = rweibull(1, 2)
generate double w2 = rweibull(2.5, 2, 10)
generate double w3 = rweibullph(1, 2)
generate double w4 = rweibullph(0.5, 3, -1)
generate double ig = rigaussian(2, 5)
trelm: rseed(11); rweibull(500,1,1,2) == ov_data(.,"w1"), rweibull(500,1,2.5,2,10) == ov_data(.,"w2"), rweibullph(500,1,1,2) == ov_data(.,"w3"), rweibullph(500,1,0.5,3,-1) == ov_data(.,"w4"), rigaussian(500,1,2,5) == ov_data(.,"ig")
* one cell's setup is kept while the next cells change the shape
trelm: rseed(12); x = rgamma(1,1,(0.5,3,0.5),1); rseed(12); (rgamma(1,1,0.5,1), rgamma(1,1,3,1), rgamma(1,1,0.5,1)) == x
set rng kiss32
set seed 13
generate double k = rgamma(2.5, 1)
trelm: rseed_kiss32(13); rgamma_kiss32(500,1,2.5,1) == ov_data(.,"k")
set rng default
trelm: rseed_mt64(4); a = rt_mt64(2,2,3); rseed(4); rt(2,2,3) == a
* summaries pin the streams and show the first two moments
summarize g1 g3 g4 t3 ig w2 w4
* parameters outside the domain give missing cells; logistic and Weibull screens
trelm: rgamma(1,1,(5e-5,1e9,1,1),(1,1,0,-1))
trelm: rt(1,1,(0.5,.,2^53)), rexponential(1,1,(0,-1,.))
trelm: rlogistic(1,1,(0,-1,.)), rlogistic(1,1,(3,.,3),(0,1,-1))
trelm: rweibull(1,1,(0.005,2,2),(1,0,.)), rweibullph(1,1,2,1,.), rigaussian(1,1,(0,1,.),(1,-1,1))
* the forms and their shapes
trelm: x = rgamma(2,3,(1,2,3),1); rows(x), cols(x), (x :> 0) == J(2,9,1)
trelm: x = rweibull(2,2,(1\2),1,(10,20)); rows(x), cols(x), (x[.,(1,3)] :> 10) == J(4,2,1), (x[.,(2,4)] :> 20) == J(4,2,1)
trelm: rows(rlogistic(3,2)), cols(rlogistic(3,2)), rows(rt(0,2,(1,2))), cols(rt(0,2,(1,2)))
trelm: rgamma(1,1,(1,2),(1,2,3))
trelm: rlogistic(1,1,(1,2),(1,2,3))
trelm: rweibull(1,1,(1,2),(1,2,3))
trelm: rweibullph(1,1,(1,2),(1,2,3))
trelm: rigaussian(1,1,(1,2),(1,2,3))
trelm: rweibull(1,1,(1,2),(1,2,3),1)
trelm: rt(1,1,"a")
trelm: rexponential(-1,1,1)
