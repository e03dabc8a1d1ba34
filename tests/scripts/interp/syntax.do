local x = 2 + 3
error `x' - 5
local x = "a" + "b"
error 7 * ("`x'" != "ab")
local x = 3 in 1
local x = 3 in 0
local x = 3 in f/l
local x = 3 if 1
local x = 3, detail
local x = 3 4
local x = 1 = 2
local x =
error 7 in 1
error 7 using f
error 198, x
exit 3, bogus
exit , clear bogus(1)
_spctest xeq =1 using f, r(1)
_spctest xeq =1 [fw=2], r(1)
_spctest xeq =1, r(1) , r(2)
_spctest xeq =1, r(1
_spctest xeq =1, r("1)
_spctest xeq =1 =2, r(1)
_spctest xeq , r(1)
