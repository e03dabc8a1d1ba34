* the sort-seed generator from start-up: five draws on 1..100
display __sys_rndobs(1,100) " " __sys_rndobs(1,100) " " __sys_rndobs(1,100) " " __sys_rndobs(1,100) " " __sys_rndobs(1,100)
* The uniform draws: each generator after a seed, the interval and integer forms and their bounds
set rng kiss32
set seed 42
display %18.15f runiform()
display %18.15f runiform_kiss32()
display %18.15f runiform()
set seed 42
display %18.15f runiform(0, 1)
set seed_mt64 42
display %18.15f runiform_mt64()
display %18.15f runiform_mt64()
set rng mt64
set seed 123456789
display %18.15f runiform()
display %18.15f uniform()
* a saved state text gives the same draws again
local s = c(rngstate)
display %18.15f runiform()
set rngstate `s'
display %18.15f runiform()
* intervals and integers
display runiform(1, 1)
display runiform(2, 1)
display runiform(., 1)
display runiform(1)
display runiformint(3, 3)
display runiformint(5, 4)
display runiformint(., 4)
display runiformint(0, 2^53) >= 0
display runiformint(-2^54, 0)
set seed 7
display runiformint(1, 6) runiformint(1, 6) runiformint(1, 6) runiformint(1, 6)
set obs 300
generate k = runiformint(1.5, 3.7)
generate u = runiform(-3, -2)
generate w = runiform_kiss32()
count if k == 1
count if k == 2
count if k == 3
count if u > -3 & u < -2
count if w > 0 & w < 1
* the oldest generator: uniform0() always, runiform() under version 3.1
set seed0 1001
display %18.15f uniform0()
set seed0 1001
version 3.1: display %18.15f runiform()
display %18.15f 69138069 / 2^31
* the sort-seed generator's draw on a range of observations
set sortseed 1001
display __sys_rndobs(1, 10)
display __sys_rndobs(1, 10)
display __sys_rndobs(1, 10)
display __sys_rndobs(0, 5)
display __sys_rndobs(5, 4)
display __sys_rndobs(1, 2147483621)
