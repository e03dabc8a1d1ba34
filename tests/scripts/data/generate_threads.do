* generate and replace over ranges long enough to be cut into pieces for
* threads (blocks and pieces cross the store's segments), and uniform draws
* taken a block at a time: the values, storage types, notes and the random
* stream are those of one observation at a time. Each line is run twice,
* the second time in a form that is evaluated observation by observation
* (+ 0*sqrt(1)), and the two results are compared.
_dsasys Nmax 300001
set obs 300000
generate double x = mod(_n * 7919, 1000) / 7 - 50
replace x = . if mod(_n, 97) == 0
replace x = .a if mod(_n, 1013) == 0
* new variables of each type, with if and in
generate double y1 = 2*x + 1
generate double y2 = 2*x + 1 + 0*sqrt(1)
assert y1 == y2
generate float f1 = x / 3 if x > 0 in 1000/250000
generate float f2 = x / 3 + 0*sqrt(1) if x > 0 in 1000/250000
assert f1 == f2
generate byte b1 = x / 2 if x < 60
generate byte b2 = x / 2 + 0*sqrt(1) if x < 60
assert b1 == b2
generate int i1 = x * 300 in 3/299998
generate int i2 = x * 300 + 0*sqrt(1) in 3/299998
assert i1 == i2
generate long l1 = _n
generate long l2 = _n
* replace: a double, a float, an int and a long promoted part way, a byte
* that may not be promoted
replace y1 = y1 * y1 if x < 10
replace y2 = y2 * y2 + 0*sqrt(1) if x < 10
assert y1 == y2
replace f1 = -f1 + (x > 100) in 7/299999
replace f2 = -f2 + (x > 100) + 0*sqrt(1) in 7/299999
assert f1 == f2
replace i1 = x * 3 if x > 100
replace i2 = x * 3 + 0*sqrt(1) if x > 100
assert i1 == i2
replace l1 = l1 * 40000 if x < 0
replace l2 = l2 * 40000 + 0*sqrt(1) if x < 0
assert l1 == l2
replace b1 = b1 * 4 if b1 < 100, nopromote
replace b2 = b2 * 4 + 0*sqrt(1) if b2 < 100, nopromote
assert b1 == b2
describe y1 f1 i1 l1 b1 y2 f2 i2 l2 b2
summarize y1 f1 i1 l1 b1
* uniform draws: at the observations evaluated, left to right; the
* generator's state afterwards is the same too
foreach g in mt64 kiss32 {
  set rng `g'
  set seed 2024
  generate double u1 = runiform() if x > 0
  local s1 = c(rngstate)
  set seed 2024
  generate double u2 = runiform() + 0*sqrt(1) if x > 0
  assert u1 == u2
  assert c(rngstate) == "`s1'"
  set seed 77
  replace u1 = runiform(-1, 1) + runiform() * x in 5/299990
  local s1 = c(rngstate)
  set seed 77
  replace u2 = runiform(-1, 1) + runiform() * x + 0*sqrt(1) in 5/299990
  assert u1 == u2
  assert c(rngstate) == "`s1'"
  set seed 5
  generate byte k1 = 1 if runiform() < .3 & x < 50
  local s1 = c(rngstate)
  set seed 5
  generate byte k2 = 1 if runiform() + 0*sqrt(1) < .3 & x < 50
  assert k1 == k2
  assert c(rngstate) == "`s1'"
  list u1 k1 in 299988/299991
  drop u1 u2 k1 k2
}
* runiform(a,b) with bounds that cannot draw gives . without a draw
set seed 9
generate double v1 = runiform(2, 1) + runiform(., 1) + runiform()
local s1 = c(rngstate)
set seed 9
generate double v2 = runiform()
assert c(rngstate) == "`s1'"
assert v1 == . & v2 < .
* one operator on two doubles, each record read and written in one pass:
* the same values as the stack of arrays, with missing values of two kinds,
* zero divisors and sums past the largest number
generate double w = mod(_n * 31, 17) - 8
replace w = .b if mod(_n, 89) == 0
replace w = 8.9e307 if mod(_n, 5003) == 0
replace x = 8.9e307 if mod(_n, 10007) == 0
foreach op in + - * / {
  generate double p1 = x `op' w
  generate double p2 = (x `op' w) + 0*sqrt(1)
  assert p1 == p2
  generate double q1 = w `op' x in 17/299000
  generate double q2 = (w `op' x) + 0*sqrt(1) in 17/299000
  assert q1 == q2
  count if p1 >= .
  drop p1 p2 q1 q2
}
