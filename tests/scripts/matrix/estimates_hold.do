* parking estimation results in named holds
* without results a hold needs nullok; a name is held once
_estimates hold A
_estimates hold A, nullok
_estimates hold A, nullok
_estimates unhold Z
* only a hold made with restore can have its automatic restore cancelled
_estimates unhold A, not
_estimates dir
return list
_estimates drop _all
_estimates dir
* one hold at a time may be restored automatically
_estimates hold A, nullok restore
_estimates hold B, nullok restore
_estimates hold B, nullok varname(sb)
_estimates dir
return list
_estimates unhold A, not
_estimates unhold A, not
* a drop checks every name before it drops any
_estimates drop A C
_estimates dir
_estimates drop A B
_estimates dir
* a held name that is a variable is refused
set obs 1
generate x = 1
_estimates hold x, nullok
_estimates hold A, nullok
_estimates unhold A
_estimates dir
_estimates hold A, nullok
_estimates clear x
_estimates clear
_estimates dir
_estimates bogus
_estimates hold
* under version 7 the command is estimates, and it lists e()
program p, eclass
ereturn scalar N = 7
end
p
version 7: estimates list
version 7: estimates hold Q, nullok
version 7: estimates dir
version 7: estimates drop Q
* a hold made with restore comes back when the program that made it ends
program inner
_estimates hold H, nullok restore
_estimates dir
end
inner
_estimates dir
* the caller's automatic restore outlives the programs it calls
program callee
_estimates hold N, nullok restore
end
program outer
_estimates hold O, nullok restore
callee
_estimates dir
_estimates unhold O, not
end
outer
_estimates dir
_estimates drop _all
* holds under temporary names go with the program that made them
program tmp
tempname h
_estimates hold `h', nullok
_estimates hold K, nullok
_estimates dir
end
tmp
_estimates dir
_estimates drop _all
