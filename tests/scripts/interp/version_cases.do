* $show gives the version in force and the user version; version itself
* says (before version 8) whether missing values are treated the modern way.
global show display c(version) " " c(userversion)
version 7
version
$show
version 14.2
version 9.25
$show
version 7
version 9
$show
version 7, missing
version
$show
version 9
version 7, missing
version
$show
version 7
version 7.5, missing
version
$show
version 14.2
version 12, user
$show
version 14.2
version 10: $show
$show
version 7
version 10: version
version
$show
version 14.2
version 10, user: $show
$show
* A refused line changes nothing.
version 14.3
version 0.5
version 10.
version 9.2 foo
version 9, nosuch
version 9, born(20Dec2017)
version 14, born(2017)
$show
version 9, born(19Dec2017)
$show
version 14.2
* The command after the colon runs under the version and gives its code.
version 7: version
version 7, missing: version
version 9.1, user: version
version 9: error 111
$show
version 9 error 111
* Inside a program body the user version stays.
program body
version 9
$show
version 10, user
$show
end
body
* A do-file gives the whole state back.
do ../../fixtures/version7.do
version
$show
* A loop typed or read from a do-file runs its lines as they would run
* written out at the loop's level: version there sets the user version
* too, and with it the generator of runiform() (KISS32 below 14), and
* nothing of the loop is left when it ends but what its lines set.
version 14
set seed 1
forvalues k = 1/2 {
    display c(version) " " c(userversion) " " %21x runiform()
    version 8
}
display c(version) " " c(userversion) " " %21x runiform()
version 14
set seed 1
display c(version) " " c(userversion) " " %21x runiform()
version 8
display c(version) " " c(userversion) " " %21x runiform()
display c(version) " " c(userversion) " " %21x runiform()
version 14
local i 0
while `i' < 1 {
    version 8: display c(version) " " c(userversion)
    trelm: orvelsetversion(1000)
    local ++i
}
$show
version 14
do ../../fixtures/loop_version.do
$show
* A program the loop calls, and a loop in a program, keep the user version.
program loopbody
    forvalues k = 1/1 {
        version 9
        $show
    }
    version 10: $show
end
forvalues k = 1/1 {
    loopbody
    $show
}
* The notes a typed line prints, a loop's line prints too.
set obs 3
generate w = _n
forvalues k = 1/1 {
    local 0 "w [w=w]"
    syntax varlist [fweight aweight]
}
