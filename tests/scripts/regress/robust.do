* Robust, HC2, HC3 and cluster-robust variances of least squares.
set obs 5
generate x = _n
generate y = 2
replace y = 4 in 2
replace y = 5 in 3
replace y = 4 in 4
replace y = 5 in 5
generate g = cond(_n <= 2, 1, 2)
_regress y x, robust
display _se[x] " " e(vcetype) " " e(vce) " " e(F) " " e(df_r)
matrix list e(V)
matrix list e(V_modelbased)
_regress y x, hc2
display _se[x] " " e(vcetype)
_regress y x, hc3
display _se[x] " " e(vcetype)
_regress y x, cluster(g)
display _se[x] " " e(N_clust) " " e(df_r) " " e(clustvar) " " e(vce)
* Sampling weights take the robust variance; norobust refuses them.
_regress y x [pweight = g]
display e(vcetype) " " e(wtype)
_regress y x [pweight = g], norobust
* The scores are kept in a new variable.
_regress y x, robust score(sc)
list sc
display e(scorevars)
* One cluster gives a variance of zeros.
generate one = 1
_regress y x, cluster(one)
matrix list e(V)
display e(N_clust) " " e(df_r)
* Options that may not be combined; hc2 with a cluster is not read.
_regress y x, beta cluster(g)
_regress y x, hc2 cluster(g)
