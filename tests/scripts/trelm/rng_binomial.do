* Binomial and hypergeometric draws: the same kernels and streams as the
* expression language, for every method
set obs 1000
set seed 31
generate double b1 = rbinomial(10, 0.5)
generate double b2 = rbinomial(100, 0.3)
generate double b3 = rbinomial(1000, 0.5)
generate double b4 = rbinomial(10, 0.9)
generate double b5 = rbinomial(3e9, 1e-8)
trelm: rseed(31); rbinomial(1000,1,10,0.5) == ov_data(.,"b1"), rbinomial(1000,1,100,0.3) == ov_data(.,"b2"), rbinomial(1000,1,1000,0.5) == ov_data(.,"b3"), rbinomial(1000,1,10,0.9) == ov_data(.,"b4"), rbinomial(1000,1,3e9,1e-8) == ov_data(.,"b5")
set seed 32
generate double h1 = rhypergeometric(50, 10, 5)
generate double h2 = rhypergeometric(100, 80, 70)
generate double h3 = rhypergeometric(100000, 40000, 30000)
generate double h4 = rhypergeometric(2000, 600, 500)
trelm: rseed(32); rhypergeometric(1000,1,50,10,5) == ov_data(.,"h1"), rhypergeometric(1000,1,100,80,70) == ov_data(.,"h2"), rhypergeometric(1000,1,100000,40000,30000) == ov_data(.,"h3"), rhypergeometric(1000,1,2000,600,500) == ov_data(.,"h4")
summarize b1 b2 b3 b4 b5 h1 h2 h3 h4
set rng kiss32
set seed 33
generate double k = rbinomial(40, 0.2)
trelm: rseed_kiss32(33); rbinomial_kiss32(1000,1,40,0.2) == ov_data(.,"k")
set rng default
* out-of-domain parameters give missing cells
trelm: rbinomial(1,1,(0,10,10,2e11),(0.5,1e-9,.,0.5))
trelm: rhypergeometric(1,1,10,10,5), rhypergeometric(1,1,10,3,10), rhypergeometric(1,1,2000000,5,5), rhypergeometric(1,1,.,3,2)
* shapes: a row and a column combine; each nonconforming pair is named
trelm: x = rbinomial(2,2,(10,20),(0.5\0.1)); rows(x), cols(x)
trelm: x = rhypergeometric(1,1,(10,20),(3\4),5); rows(x), cols(x)
trelm: rbinomial(1,1,(1,2),(0.5,0.5,0.5))
trelm: rhypergeometric(1,1,(10,20,30),(3,4),5)
trelm: rhypergeometric(1,1,(10,20,30),(3,4),(1,2))
trelm: rhypergeometric(1,1,(10\20),5,(1\2\3))
trelm: rhypergeometric(1,1,10,"a",2)
