* __sys_kiss64(a,b) has its own generator, the same in every session. A
* range of one value and every invalid call leave it alone, so the first ten
* draws from 1 to 6 are still the first ten.
display __sys_kiss64(3,3)
display __sys_kiss64(5,4)
display __sys_kiss64(-1,5)
display __sys_kiss64(0,2147483621)
display __sys_kiss64(.a,5)
display __sys_kiss64(3.5,3.2)
local s
forvalues i = 1/10 {
	local s `s' `=__sys_kiss64(1,6)'
}
display "`s'"
* setting the user's seed does not reach it; 2.9 to 3.5 draws from 2 and 3
set seed 12345
local s
forvalues i = 1/5 {
	local s `s' `=__sys_kiss64(2.9,3.5)'
}
display "`s'"
