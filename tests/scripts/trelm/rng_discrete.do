* Poisson and negative binomial draws: the same kernels and streams as the
* expression language, for every method
set obs 1000
set seed 21
generate double p1 = rpoisson(0.5)
generate double p2 = rpoisson(15)
generate double p3 = rpoisson(15.5)
generate double p4 = rpoisson(126)
generate double p5 = rpoisson(3000)
trelm: rseed(21); rpoisson(1000,1,0.5) == ov_data(.,"p1"), rpoisson(1000,1,15) == ov_data(.,"p2"), rpoisson(1000,1,15.5) == ov_data(.,"p3"), rpoisson(1000,1,126) == ov_data(.,"p4"), rpoisson(1000,1,3000) == ov_data(.,"p5")
set seed 22
generate double n1 = rnbinomial(1, 0.5)
generate double n2 = rnbinomial(2, 0.5)
generate double n3 = rnbinomial(50, 0.1)
generate double n4 = rnbinomial(0.001, 0.5)
trelm: rseed(22); rnbinomial(1000,1,1,0.5) == ov_data(.,"n1"), rnbinomial(1000,1,2,0.5) == ov_data(.,"n2"), rnbinomial(1000,1,50,0.1) == ov_data(.,"n3"), rnbinomial(1000,1,0.001,0.5) == ov_data(.,"n4")
summarize p1 p2 p3 p4 p5 n1 n2 n3 n4
set rng kiss32
set seed 23
generate double k = rpoisson(40)
trelm: rseed_kiss32(23); rpoisson_kiss32(1000,1,40) == ov_data(.,"k")
set rng default
* out-of-domain parameters give missing cells
trelm: rpoisson(1,1,(5e-7,2e11,.)), rnbinomial(1,1,(1,1,1e-5,2e5),(0.99995,5e-5,0.5,0.5))
trelm: x = rpoisson(2,3,(1,100)); rows(x), cols(x)
trelm: rnbinomial(1,1,(1,2),(0.5,0.5,0.5))
* rdiscrete(): outcomes numbered from 1 with the given probabilities
set obs 1200
generate double d = .
trelm: rseed(24); ov_store(.,"d",rdiscrete(1200,1,(0.1,0.2,0.3,0.4)))
tabulate d
trelm: rseed(24); x = rdiscrete(2,3,(0.25\0.25\0.25\0.25)); (x :>= 1) == J(2,3,1), (x :<= 4) == J(2,3,1)
trelm: rseed(25); a = rdiscrete_mt64(1,6,(0.5,0.5)); rseed_mt64(25); rdiscrete(1,6,(0.5,0.5)) == a
trelm: rseed(26); rdiscrete(1,8,(0,1,0))
trelm: rows(rdiscrete(0,5,(0.5,0.7))), cols(rdiscrete(0,5,(0.5,0.7)))
trelm: rdiscrete(1,1,(0.2,0.3,0.4))
trelm: rdiscrete(1,1,(-0.1,1.1))
trelm: rdiscrete(1,1,(0.5,.))
trelm: rdiscrete(1,1,1)
trelm: rdiscrete(1,1,J(0,1,.))
trelm: rdiscrete(1,1,J(1,10001,1/10001))
trelm: rdiscrete(1,1,(0.5,0.5\0,0))
trelm: rdiscrete(1,1,("a","b"))
trelm: rdiscrete(-1,1,(0.5,0.5))
