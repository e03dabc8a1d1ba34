* A repetition longer than the longest string (2,000,000,000 bytes) is
* refused with r(920) before anything is allocated: no Break, no memory
* error, on every path that evaluates a string.
display strlen("x"*2000000001)
display "x"*2000000001
display strlen(2000000001*"x")
display strlen("ab"*1000000001)
display strlen("x"*3e9)
capture display strlen("x"*2000000001)
display _rc
local a = "x"*2000000001
scalar s = "x"*2000000001
set obs 1
generate strL t = "x"*2000000001
describe, short
* Repetitions within the limit are unchanged.
display strlen("ab"*3) " " "ab"*3 " [" "ab"*0 "]" " [" "ab"*(-1) "]" " [" "ab"*. "]"
