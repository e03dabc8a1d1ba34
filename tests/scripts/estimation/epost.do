* ereturn post moves b and V into e(); the listing shows them
matrix b = (1,2)
matrix V = I(2)
matrix colnames b = x1 x2
matrix colnames V = x1 x2
matrix rownames V = x1 x2
ereturn post b V
ereturn list
matrix list b
matrix list V
* a symmetric V is read in its own storage
display _b[x2]
display _se[x1]
display _b[x3]
* every failure leaves the user's matrices as they were
matrix b = (1,2)
matrix colnames b = x1 x2
matrix V = I(3)
capture noisily ereturn post b V
display _rc
matrix V = I(2)
matrix colnames V = x1 x3
matrix rownames V = x1 x3
capture noisily ereturn post b V
display _rc
matrix list b
matrix bm = (1,.)
matrix colnames bm = x1 x2
matrix V = I(2)
matrix colnames V = x1 x2
matrix rownames V = x1 x2
capture noisily ereturn post bm V
display _rc
matrix C = (1,1)
capture noisily ereturn post b V C
display _rc
* the current results are untouched by the failures
display _b[x1]
* a nonsymmetric V is warned about and posted as zeros
matrix V = (1,.3\.1,1)
matrix colnames V = x1 x2
matrix rownames V = x1 x2
ereturn post b V
matrix list e(V)
* a correlation just past 1 is clamped, one beyond 1e-10 refused with fatal
matrix b = (1,2)
matrix colnames b = x1 x2
matrix W = (1, 1.00000000005 \ 1.00000000005, 1)
matrix colnames W = x1 x2
matrix rownames W = x1 x2
ereturn post b W
matrix T = e(V)
display el(T,2,1) == 1
matrix b = (1,2)
matrix colnames b = x1 x2
matrix W = (1, 1.0000000002 \ 1.0000000002, 1)
matrix colnames W = x1 x2
matrix rownames W = x1 x2
capture noisily ereturn post b W, fatal
display _rc
display el(W,2,1) > 1
matrix list b
* without fatal, the symmetric W is warned about and zeroed
ereturn post b W
matrix list e(V)
* options: obs(), dof(), depname(), properties(), eqvalues()
matrix b = (1,2)
matrix colnames b = x1 x2
ereturn post b, obs(12.7) dof(9) depname(y) properties(b myprop) eqvalues(ev)
matrix ev = (3)
matrix b = (1,2)
matrix colnames b = x1 x2
ereturn post b, obs(12.7) dof(9) depname(y) properties(b myprop) eqvalues(ev)
ereturn list
capture noisily ereturn post, properties(b 1bad)
display _rc
* noclear keeps e(N), e(df_r) and the other results
program define addx, eclass
  ereturn scalar extra = 5
end
addx
matrix b = (3,4)
matrix colnames b = x1 x2
ereturn post b, noclear
ereturn list
* equation names make "_bn"; the posted type is the one of equation names
matrix b = (1,2,3)
matrix colnames b = eq1:x eq1:_cons eq2:_cons
ereturn post b
display _b[eq2:_cons]
display [eq1]_b[x]
* no matrices at all
ereturn post
ereturn list
* e(sample) from esample(): the variable goes, (e) takes its values
set obs 4
generate t = _n > 1
generate w = _n
matrix b = (1,2)
matrix colnames b = x1 x2
ereturn post b [fweight=w], esample(t)
count if e(sample)
ereturn list
capture noisily describe t
generate byte two = 2 * (_n > 2)
matrix b = (1,2)
capture noisily ereturn post b, esample(two)
display _rc
* without esample() the old marker goes with the old results
ereturn post b
count if e(sample)
* the marker must be numeric: a str# or strL one is refused, even when
* there are no observations to look at
drop _all
generate str1 s1 = ""
generate strL sl = ""
matrix b = (1,2)
matrix colnames b = x1 x2
capture noisily ereturn post b, esample(s1)
display _rc
capture noisily ereturn post b, esample(sl)
display _rc
describe, short
