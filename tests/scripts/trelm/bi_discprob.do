* Elementwise probabilities agree with the expression language cell by cell
matrix P = (poissonp(1,0), poissonp(1,1), poissonp(1,2) \ poissonp(2,0), poissonp(2,1), poissonp(2,2))
trelm: poissonp((1\2),(0,1,2)) == ov_matrix("P")
matrix P = (poisson(3,2), poissontail(3,2), invpoisson(2,0.4), invpoissontail(2,0.4))
trelm: (poisson(3,2), poissontail(3,2), invpoisson(2,0.4), invpoissontail(2,0.4)) == ov_matrix("P")
matrix P = (binomialp(10,0,0.5), binomialp(10,1,0.5), binomialp(10,2,0.5))
trelm: binomialp(10,(0,1,2),0.5) == ov_matrix("P")
matrix P = (nbinomialp(3,2,0.4) \ nbinomial(3,2,0.4) \ nbinomialtail(3,2,0.4) \ invnbinomial(3,2,0.4) \ invnbinomialtail(3,2,0.4))
trelm: (nbinomialp(3,2,0.4) \ nbinomial(3,2,0.4) \ nbinomialtail(3,2,0.4) \ invnbinomial(3,2,0.4) \ invnbinomialtail(3,2,0.4)) == ov_matrix("P")
matrix P = (hypergeometricp(10,5,3,0), hypergeometricp(10,5,3,1), hypergeometricp(10,5,3,2), hypergeometricp(10,5,3,3))
trelm: p = hypergeometricp(10,5,3,(0,1,2,3)); p == ov_matrix("P"), abs(p[1]+p[2]+p[3]+p[4]-1) < 1e-15
* the hypergeometric arguments are floored first
trelm: hypergeometric(10.9,5,3,1) == hypergeometric(10,5,3,1), hypergeometricp(10,5.5,3,1.9) == hypergeometricp(10,5,3,1)
* a column and a row combine; a scalar is reused everywhere
trelm: x = poissonp((1\2\3), (0,1)); rows(x), cols(x)
trelm: rows(poissonp(J(0,1,.), 2)), cols(binomialp(J(1,0,.), 1, 0.5))
* out-of-domain arguments are missing, not errors
trelm: poissonp(-1,2), binomialp(10,2,1.5), hypergeometricp(10,20,3,1), poisson(.,1)
* nonconforming and mistyped arguments
trelm: poissonp((1,2),(1,2,3))
trelm: binomialp((10,20),(1,2,3),0.5)
trelm: nbinomial((1\2),(1\2\3),0.5)
trelm: hypergeometric((10,20),5,3,(1,2,3))
trelm: hypergeometricp((10\20),5,3,(1\2\3))
trelm: poisson(2,"a")
trelm: binomialp("a",1,0.5)
