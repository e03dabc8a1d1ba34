* _KDE and _KDE2: x = 0, 0 evaluated at 0 and at a missing point
set obs 2
gen x = 0
gen double a = 0 in 1
gen double k = .
_KDE x, at(a) kde(k) width(1) gaussian
list
display %10.8f k[1] " " %10.8f 1/sqrt(2*_pi)
* the default kernel is Epanechnikov: .75/sqrt(5) at 0
_KDE x, at(a) kde(k) width(1)
display %10.8f k[1] " " %10.8f .75/sqrt(5)
_KDE2 x, at(a) kde(k) width(1) gaussian
display %10.8f k[1] " " %10.8f 1/(2*_pi)
* the bandwidth divides: h = 2 halves the density at the centre
_KDE x, at(a) kde(k) width(2) biweight
display %10.8f k[1]
* width 0 gives 0 at every point
_KDE x, at(a) kde(k) width(0)
list
* each kernel at z = 0 and z = .75
replace a = .75 in 2
foreach kern in epanechnikov biweight cosine gaussian parzen rectangle triangle epan2 {
    quietly _KDE x, at(a) kde(k) width(1) `kern'
    display "`kern'" _col(15) %10.8f k[1] "  " %10.8f k[2]
}
* the rectangle kernel rounds z to 1e-8: just inside 1 counts as 1
replace a = 1 - 1e-10 in 2
_KDE x, at(a) kde(k) width(1) rectangle
display k[2]
replace a = 1 - 1e-7 in 2
_KDE x, at(a) kde(k) width(1) rectangle
display k[2]
* weights: frequency weights count, importance weights are not divided by their total
replace a = 0 in 2
gen w = _n
_KDE x [fw=w], at(a) kde(k) width(2) rectangle
display k[1]
_KDE x [iw=w], at(a) kde(k) width(2) rectangle
display k[1]
_KDE x [w=w], at(a) kde(k) width(2) rectangle
* points in observations outside the sample still get a value
replace a = .25 in 2
_KDE x in 1, at(a) kde(k) width(1) triangle
list a k
* errors
_KDE x, at(a) kde(k) width(-1)
_KDE x, at(a) kde(k) width(1) gaussian parzen
gen str1 s = "a"
_KDE s, at(a) kde(k) width(1)
gen strL sl = "1"
_KDE sl, at(a) kde(k) width(1)
_KDE x, at(sl) kde(k) width(1)
_KDE x, at(a) kde(sl) width(1)
_KDE, at(a) kde(k) width(1)
_KDE x a, at(a) kde(k) width(1)
_KDE x, at(a) kde(k)
_KDE x, at(a) kde(k) width(1 2)
_KDE x, kde(k) width(1)
_KDE x, at(s) kde(k) width(1)
_KDE x, at(a) width(1)
_KDE x if x > 1, at(a) kde(k) width(1)
_KDE x, at(a) kde(k) width(1) bogus

* _LOWESS: a straight line is smoothed to itself
drop _all
set obs 5
gen y = _n
gen x = _n
gen double s = .
_LOWESS y x, lowess(s) bwidth(.8)
list
* n * bwidth below 2.5: the local line is missing, the local mean is y
_LOWESS y x, lowess(s) bwidth(.4)
list s
_LOWESS y x, lowess(s) bwidth(.4) mean
list s
* y = 1 3 2 5 4: windows of two positions each side at bwidth 1
replace y = 1 in 1
replace y = 3 in 2
replace y = 2 in 3
replace y = 5 in 4
replace y = 4 in 5
_LOWESS y x, lowess(s) bwidth(1)
list s, noobs
_LOWESS y x, lowess(s) bwidth(1) noweight
list s, noobs
_LOWESS y x, lowess(s) bwidth(1) mean noweight
list s, noobs
* x tied over the whole window
replace x = 1
_LOWESS y x, lowess(s) bwidth(1)
list s, noobs
_LOWESS y x, lowess(s) bwidth(1) mean
list s, noobs
* observations outside the sample are set to missing
replace x = _n
replace y = . in 2
_LOWESS y x in 1/4, lowess(s) bwidth(1) mean
list y s
* errors
_LOWESS y x, lowess(s) bwidth(0)
_LOWESS y x, lowess(s) bwidth(-1)
_LOWESS y x, lowess(s)
_LOWESS y x [w=x], lowess(s) bwidth(.8)
_LOWESS y, lowess(s) bwidth(.8)
_LOWESS y x s, lowess(s) bwidth(.8)
_LOWESS y x, bwidth(.8)
gen str1 t = "a"
_LOWESS t x, lowess(s) bwidth(.8)
_LOWESS y x, lowess(t) bwidth(.8)
gen strL tl = "1"
_LOWESS tl x, lowess(s) bwidth(.8)
_LOWESS y tl, lowess(s) bwidth(.8)
_LOWESS y x, lowess(tl) bwidth(.8)
