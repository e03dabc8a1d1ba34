* Fits made again and again, as a bootstrap or a simulation makes them:
* each leaves exactly what the same fit leaves the first time, shown or
* under quietly, in a loop, after fits of other samples (other degrees of
* freedom) and at other confidence levels. The interval shown is the
* coefficient less and plus the t quantile of its level and degrees of
* freedom times the standard error, as the lines after each table show.
set obs 100
generate double x = mod(_n * 7919, 10007) / 97
generate double y = 3 + 2 * x + mod(_n * 31, 101) / 7
generate double z = mod(_n * 13, 7)
program define keep_fit
    * the scalars, matrices and sample of the fit just made, kept
    local names : e(scalars)
    global kept_scalars `names'
    foreach n of local names {
        scalar kept_`n' = e(`n')
    }
    matrix kept_b = e(b)
    matrix kept_V = e(V)
    capture drop kept_sample
    generate byte kept_sample = e(sample)
end
program define same_fit
    * the fit just made left what keep_fit kept, bit for bit
    local names : e(scalars)
    assert "`names'" == "$kept_scalars"
    foreach n of local names {
        assert scalar(kept_`n') == e(`n')
    }
    tempname b V
    matrix `b' = e(b)
    matrix `V' = e(V)
    assert mreldif(kept_b, `b') == 0
    assert mreldif(kept_V, `V') == 0
    count if kept_sample != e(sample)
    assert r(N) == 0
end
program define limits
    * the interval of x at the level given, from the results
    local t = invttail(e(df_r), (100 - `1') / 200)
    display %9.0g _b[x] - `t' * _se[x] "   " %9.0g _b[x] + `t' * _se[x]
end
_regress y x
limits 95
keep_fit
forvalues i = 1/30 {
    quietly _regress y x z if _n > 40, level(90)
    quietly _regress y x
    same_fit
}
_regress y x z if _n > 40, level(90)
limits 90
_regress y x
limits 95
same_fit
set level 80
_regress y x
limits 80
same_fit
_regress y x if _n <= 30
limits 80
set level 95
