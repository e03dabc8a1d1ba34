* group-wise sandwiches X_g' W_g X_g: x = 1..4, g = 1,1,2,2, r picks W's rows
input x g r str1 wn w
1 1 1 W 1
2 1 2 W 1
3 2 2 V 2
4 2 1 V 2
end
sort g
matrix W = (2,1\1,3)
* group 1 takes W as it is: (18,11\11,7); group 2 reversed, (3,1\1,2): (83,24\24,7)
matrix glsaccum A = x, group(g) glsmat(W) row(r)
matrix list A
return list
* frequency weights scale group 2 by sqrt(2)*sqrt(2): (18+166 \ 11+48, 7+14), N = 6
matrix glsaccum A = x [fw=w], group(g) glsmat(W) row(r)
matrix list A
return list
* analytic weights are normalised to mean 1 (2/3 and 4/3): 12+332/3, 22/3+32, 14/3+28/3
matrix glsaccum A = x [aw=w], group(g) glsmat(W) row(r)
matrix list A
return list
* a string variable names each group's matrix; V = I gives group 2 X'X = (25,7\7,2)
matrix V = I(2)
matrix glsaccum A = x, gr(g) gl(wn) r(r)
matrix list A
* a strL names them as well while its names in the sample are at most 128
* bytes long; a str# wider than that is refused, whatever it holds
generate strL wl = wn
matrix glsaccum A = x, gr(g) gl(wl) r(r)
matrix list A
replace wl = 129 * "V" in 4
matrix glsaccum A = x, gr(g) gl(wl) r(r)
matrix glsaccum A = x if x < 4, gr(g) gl(wl) r(r)
matrix list A
generate str129 wlong = wn
matrix glsaccum A = x, gr(g) gl(wlong) r(r)
drop wl wlong
matrix glsaccum A = x, group(g) glsmat(W) row(r) noconstant
matrix list A
* errors
matrix glsaccum A = x, glsmat(W) row(r)
matrix glsaccum A = x, group(x) glsmat(W) row(r)
matrix glsaccum A = x, group(g) row(r)
matrix glsaccum A = x, group(g) glsmat(Z) row(r)
matrix glsaccum A = x, group(g) glsmat(w) row(r)
matrix N = (1,2\3,4)
matrix glsaccum A = x, group(g) glsmat(N) row(r)
matrix glsaccum A = x, group(g) glsmat(W)
matrix glsaccum A = , group(g) glsmat(W) row(r) noconstant
matrix glsaccum A = x, group(g) glsmat(W) row(r) bogus
replace wn = "Q" in 3
matrix glsaccum A = x, group(g) glsmat(wn) row(r)
* a string row variable picks no row of W: no observations, and A stays
matrix list A
matrix glsaccum A = x, group(g) glsmat(W) row(wn)
generate strL rl = "1"
matrix glsaccum A = x, group(g) glsmat(W) row(rl)
matrix list A
* opaccum over many observations runs in pieces, a string group in one
* pass: the same matrix; a missing x drops observation 100 from its group
drop _all
_dsasys Nmax 100000
set obs 70000
generate g = ceil(_n / 7)
generate double x1 = mod(_n * 13, 17) / 3
generate double x2 = sqrt(_n)
generate float e = mod(_n, 5) - 2
replace x1 = . in 100
sort g
matrix opaccum A = x1 x2, group(g) opvar(e)
return list
generate str8 s = string(g + 100000)
sort s
matrix opaccum B = x1 x2, group(s) opvar(e)
display mreldif(A, B) < 1e-13
* a strL group reads as its text
generate strL sl = s
sort sl
matrix opaccum C = x1 x2, group(sl) opvar(e)
display mreldif(A, C) < 1e-13
