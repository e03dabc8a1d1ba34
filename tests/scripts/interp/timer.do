timer
timer on
timer on 0
timer on 101
timer on 1 2
timer on x
timer foo 1
timer ON 1
timer list
timer on 1
timer on 1
timer off 1
timer off 3
quietly timer list 1
local n = r(nt1)
macro list _n
timer on 1
timer off 1
timer on 2
timer off 2
quietly timer list
local n1 = r(nt1)
local n2 = r(nt2)
local n3 = r(nt3)
macro list _n1 _n2 _n3
timer clear 1
quietly timer list
local n1 = r(nt1)
local n2 = r(nt2)
macro list _n1 _n2
timer clear
timer list
local n2 = r(nt2)
macro list _n2
