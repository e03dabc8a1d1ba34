* From start-up, draws from the widest range allowed, then from 0 to 99.
forvalues i = 1/3 {
	display %12.0f __sys_kiss64(0,2147483620)
}
local s
forvalues i = 1/5 {
	local s `s' `=__sys_kiss64(0,99)'
}
display "`s'"
