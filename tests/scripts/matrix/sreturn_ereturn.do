* s-class programs post s() macros
program ts, sclass
sreturn local a "xyz"
sreturn local b = 2+3
sreturn local gone "x"
sreturn local gone
end
ts
sreturn list
sreturn list a
display "`s(a)' `s(b)' [`s(gone)']"
sreturn list, all
sreturn clear x
sreturn clear
sreturn list
sreturn local a b
sreturn drop a
sreturn bogus
* e-class programs post e() scalars and macros
program te, eclass
ereturn scalar N = 10
ereturn local cmd "e1"
ereturn hidden scalar h = 2
ereturn scalar N2 = 2*3
end
te
ereturn list
ereturn list, all
ereturn list N cmd
display e(N) + e(N2)
display "`e(cmd)'"
* setting a name again replaces it
program te2, eclass
ereturn scalar N = 11
ereturn local cmd "e2"
end
te2
ereturn list
* outside an e-class program
ereturn scalar N = 1
ereturn local cmd x
ereturn bogus
ereturn clear x
ereturn clear
ereturn list
display e(N)
display "[`e(cmd)']"
* one subcommand table: each command takes only its own subcommands
program te3, eclass
ereturn scalar N = 5
ereturn hidden local note some text
version 7: estimates scalar k = 4
end
global S_E_keep kept
te3
ereturn list, all
ereturn li
ereturn l
ereturn hold A
ereturn dir
ereturn display
ereturn post
ereturn repost
_estimates list
_estimates local a b
_estimates h A, nullok
_estimates u A
* clear drops the S_E_ globals with e(); before version 8 estimates clear clears e(), not the holds
ereturn clear
display "[$S_E_keep] [`e(note)'] [" e(N) "]"
_estimates hold B, nullok
global S_E_keep kept
te3
version 7: estimates clear
display "[$S_E_keep] [" e(N) "]"
_estimates dir
version 7: estimates u B
_estimates dir
