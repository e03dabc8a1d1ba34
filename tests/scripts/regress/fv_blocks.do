* Factor-variable fits over many blocks of observations equal the fits on
* indicator columns made by hand: factors missing in some blocks only, a
* continuous member missing in others, a sample restricted by if.
_dsasys Nmax 30000
set obs 25000
generate a = 1 + mod(_n * 7, 4)
generate b = 1 + mod(int(_n / 5) + _n, 3)
generate double x = sin(_n)
generate double y = a + 2 * b + mod(a * b, 3) + x * a + cos(_n * 3)
replace a = . in 10/400
replace b = . in 9000/9100
replace x = . in 17000/17500
forvalues i = 2/4 {
  generate double a`i' = a == `i' if a < .
  generate double a`i'x = a`i' * x
  forvalues j = 2/3 {
    generate double a`i'b`j' = a`i' * (b == `j') if b < .
  }
}
generate double b2 = b == 2 if b < .
generate double b3 = b == 3 if b < .
quietly _regress y i.a##i.b i.a#c.x x
scalar rss_f = e(rss)
scalar n_f = e(N)
scalar b_f = _b[3.a#2.b]
scalar bx_f = _b[4.a#c.x]
quietly _regress y a2 a3 a4 b2 b3 a2b2 a2b3 a3b2 a3b3 a4b2 a4b3 a2x a3x a4x x
display n_f " " e(N) " " (reldif(rss_f, e(rss)) < 1e-10) " " (reldif(b_f, _b[a3b2]) < 1e-10) " " (reldif(bx_f, _b[a4x]) < 1e-10)
quietly _regress y i.a##i.b if _n > 12000
scalar rss_f = e(rss)
scalar n_f = e(N)
quietly _regress y a2 a3 a4 b2 b3 a2b2 a2b3 a3b2 a3b3 a4b2 a4b3 if _n > 12000
display n_f " " e(N) " " (reldif(rss_f, e(rss)) < 1e-10)
