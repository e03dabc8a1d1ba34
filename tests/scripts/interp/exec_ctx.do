* The arguments of do become the local macros 0, 1, 2 ... of the do-file.
do ../../fixtures/exec_ctx/args a "b c" `"d "e" f"'
do ../../fixtures/exec_ctx/args a"b c"
do ../../fixtures/exec_ctx/empty ""
* The options follow the last comma.
do ../../fixtures/exec_ctx/args a,
do ../../fixtures/exec_ctx/args a, b
do ../../fixtures/exec_ctx/args a, nostop delay
do ../../fixtures/exec_ctx/args a, stop x
* run shows only errors; do stops at the first failing command.
run ../../fixtures/exec_ctx/args a
run ../../fixtures/exec_ctx/runerr
do ../../fixtures/exec_ctx/runerr
* The caller's locals and settings are its own again after a do-file.
local inside outside
set prefix outer
local show1 display "\`c(version)' \`c(more)' \`c(rng)' \`c(prefix)' [\`c(marginsatvars)']"
local show2 display "\`c(coeftabresults)' \`c(buildfvinfo)' \`c(tracedepth)' \`c(locale_functions)'"
`show1'
`show2'
do ../../fixtures/exec_ctx/settings
`show1'
`show2'
display "`inside'"
* An included file runs at its includer's level.
include ../../fixtures/exec_ctx/settings
`show1'
`show2'
display "`inside'"
version 14.2
* Programs get their arguments the same way; their locals are their own.
program showargs
display `"0=[`0'] 1=[`1'] 2=[`2'] inside=[`inside']"'
end
showargs a "b c"
* A temporary variable or scalar of a program goes when the program ends.
set obs 1
program maketemps
tempvar t
tempname s
mark `t'
scalar `s' = 1
capture list `t'
display _rc
capture scalar list `s'
display _rc
c_local tv `t'
c_local ts `s'
end
maketemps
capture list `tv'
display _rc
capture scalar list `ts'
display _rc
* A loop's continue does not reach into a program called from it.
program skip
continue
end
forvalues i = 1/2 {
skip
}
* 64 levels may be open at once; the 65th is refused and all unwind.
run ../../fixtures/exec_ctx/depth 1
display "$deepest"
do ../../fixtures/exec_ctx/args last
