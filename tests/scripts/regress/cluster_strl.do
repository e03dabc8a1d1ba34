* clusters given by a strL variable are the clusters of the same str# one
set obs 6
generate y = _n^2
generate x = _n
generate str1 cs = cond(_n <= 3, "a", "b")
generate strL cl = cs
quietly _regress y x, cluster(cs)
display _se[x] " " e(N_clust)
quietly _regress y x, cluster(cl)
display _se[x] " " e(N_clust)
