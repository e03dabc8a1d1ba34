* The normal distribution
display normal(0) " " normal(1.959963984540054) " " normal(.a) " " invnormal(.5) " " invnormal(0) " " invnormal(.b)
display %18.15f invnormal(.975) " " %18.15f -invnormal(.025)
display lnnormal(0) " " lnnormalden(0) " " normalden(0) " " normalden(1) " " normalden(.5)
* normalden(x, s) standardises x by s; before version 13 it took x as it stands
display normalden(1, 2) " " normalden(1, 0) " " normalden(1, -1) " " normalden(1, .) " " normalden(., 1)
version 12: display normalden(1, 2)
display lnnormalden(1, 2) " " lnnormalden(1, 0) " " lnnormalden(1, .a) " " lnnormalden(.a, 1)
version 12: display lnnormalden(1, 2)
* With a mean and a standard deviation
display normalden(3, 1, 2) " " lnnormalden(3, 1, 2) " " normalden(3, 1, 0) " " normalden(., 1, 2)
* Chi-squared: chi2(df, x) with df first; df 4 tells the order apart
display chi2(2, 2) " " chi2(4, 2) " " chi2tail(4, 2) " " chi2den(2, 2)
display invchi2(2, 1 - exp(-1)) " " invchi2tail(4, 2*exp(-1)) " " chi2(4, .) " " chi2(., 2) " " chi2tail(.a, 1)
display chiprob(4, 2) " " _chi2tail_old(4, 2) " " _chi2_old(4, 2) " " _invchi2_old(2, 1 - exp(-1)) " " _invchi2tail_old(2, exp(-1))
* Under version 6 and earlier invchi(df, p) is the upper-tail quantile
version 6: display invchi(2, exp(-1)) " " invchi(4, 2*exp(-1)) " " invchi(4, .)
* Gamma: P(1, x) = 1 - exp(-x), P(2, x) = 1 - (1 + x)exp(-x)
display gammap(1, 1) " " gammaptail(1, 1) " " invgammap(1, 1 - exp(-1)) " " invgammaptail(1, exp(-1))
display gammap(2, 1) " " _gammap_old(2, 1) " " _invgammap_old(2, 1 - 2*exp(-1)) " " gammap(., 1) " " gammap(1, -1)
display dgammapdx(1, 1) " " dgammapdx(2, 1) " " gammaden(1, 1, 0, 1) " " gammaden(2, 1, 1, 2)
* Student's t: ttail(df, t) with df first; df 1 and 2 have closed forms
display ttail(10, 0) " " ttail(1, 1) " " ttail(2, 1) " " ttail(1, 2) " " t(2, 1) " " tden(1, 0)
display tprob(2, 1) " " invttail(2, .5 - 1/(2*sqrt(3))) " " invttail(1, .25) " " invt(2, .5) " " invt(2, .5 + 1/(2*sqrt(3)))
display _ttail_old(2, 1) " " _invttail_old(1, .25) " " ttail(., 1) " " ttail(2, .a) " " invttail(2, 1.5)
* Before version 6.01 invt(df, p) is the two-sided quantile: sqrt(2/3) here
version 6: display invt(2, .5)
version 6.01: display invt(2, .5)
* F(df1, df2, f): with df1 2 the distribution is 1 - (1 + 2f/df2)^(-df2/2)
display F(2, 2, 1) " " F(2, 4, 1) " " Ftail(2, 4, 1) " " fprob(2, 4, 1) " " Fden(2, 2, 1)
display F(2, 4, .) " " F(., 4, 1) " " Ftail(2, .a, 1) " " F(2, 4, -1) " " _F_old(2, 4, 1) " " _Ftail_old(2, 4, 1)
display invFtail(3, 17, 1) " " invFtail(2, 4, 4/9) " " invF(2, 4, 5/9) " " invfprob(2, 4, 4/9) " " _invFtail_old(2, 4, 4/9) " " _invF_old(2, 4, 5/9)
* Through generate
set obs 3
generate double z = invnormal(_n / 4)
generate double p = normal(z)
generate double df = 2 * _n
generate double c = chi2tail(df, 2)
list
* Argument counts
display normal(1, 2)
display chi2(1)
display F(1, 2)
display normalden(1, 2, 3, 4)
