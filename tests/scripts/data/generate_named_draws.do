* The named generators' draws over blocks of observations are the draws
* one observation at a time (the second form of each line reads x[_n], so
* it is evaluated observation by observation), and leave both generators
* in the same state; under either rng setting and under an old version
_dsasys Nmax 5001
set obs 3000
generate double x = _n
foreach g in mt64 kiss32 {
  set rng `g'
  foreach f in mt64 kiss32 {
    set seed_kiss32 2024
    set seed_mt64 2024
    generate double a1 = runiform_`f'()
    local k1 = c(rngstate_kiss32)
    local m1 = c(rngstate_mt64)
    set seed_kiss32 2024
    set seed_mt64 2024
    generate double a2 = runiform_`f'() + 0*x[_n]
    assert a1 == a2
    assert c(rngstate_kiss32) == "`k1'" & c(rngstate_mt64) == "`m1'"
    * the bounded form, two draws an observation, in place, under if
    set seed_kiss32 77
    set seed_mt64 77
    replace a1 = runiform_`f'(-1, 1) + runiform_`f'() * x if mod(_n, 3) in 2/2999
    local k1 = c(rngstate_kiss32)
    local m1 = c(rngstate_mt64)
    set seed_kiss32 77
    set seed_mt64 77
    replace a2 = runiform_`f'(-1, 1) + runiform_`f'() * x[_n] if mod(_n, 3) in 2/2999
    assert a1 == a2
    assert c(rngstate_kiss32) == "`k1'" & c(rngstate_mt64) == "`m1'"
    list a1 in 2998/3000
    drop a1 a2
  }
  * runiform() beside a named form: one generator or two
  foreach f in mt64 kiss32 {
    set seed_kiss32 5
    set seed_mt64 5
    generate double b1 = runiform() - runiform_`f'()
    local k1 = c(rngstate_kiss32)
    local m1 = c(rngstate_mt64)
    set seed_kiss32 5
    set seed_mt64 5
    generate double b2 = runiform() - runiform_`f'() + 0*x[_n]
    assert b1 == b2
    assert c(rngstate_kiss32) == "`k1'" & c(rngstate_mt64) == "`m1'"
    summarize b1
    drop b1 b2
  }
}
* bounds that cannot draw give . without a draw
set seed_mt64 9
generate double v1 = runiform_mt64(2, 1) + runiform_mt64()
local m1 = c(rngstate_mt64)
set seed_mt64 9
generate double v2 = runiform_mt64()
assert c(rngstate_mt64) == "`m1'"
assert v1 == . & v2 < .
* under version 3.1 runiform() draws from the oldest generator and the
* named forms from their own
set seed0 1001
set seed_mt64 1001
version 3.1: generate double o1 = runiform() + runiform_mt64()
set seed0 1001
set seed_mt64 1001
version 3.1: generate double o2 = runiform() + runiform_mt64() + 0*x[_n]
assert o1 == o2
set seed_mt64 1001
version 3.1: generate double o3 = runiform_mt64()
set seed_mt64 1001
generate double o4 = runiform_mt64() + 0*x[_n]
assert o3 == o4
summarize o3
