set adosize 5
set adosize 500, perm
set adosize 500, permanently junk
set processors 2
set more 20, permanently
set more off
set more on
set zork 5
set ma 5
set Linesize 80
set matsize 400
set rmsg on off
set tracesep off, perm
set tracesep on
set l 90
macro list S_level
set level 90, permanently
set level 99.999
set level
set clevel 80, perm
set li 100
local ls `c(linesize)'
macro list _ls
set linesize 30
set linesize 80, perm
set varabbrev off, perm
local va `c(varabbrev)'
macro list _va
set varabbrev on
set timeout2 0
set update_interval 200
set update_interval 14
set dp comma, permanently
set dp co
set maxvar 200
set maxvar x
set obs 5
set maxvar 200
set obs 3
set obs 1201
set obs x
set obs 0
set type int
set type double junk
set cformat %9.3f, perm
set cformat %10.3f
set cformat, perm
set showbaselevels all
set showomitted all
set fvwrapon xyz width
set printcolor gs
set printcolor gs2, perm
set scheme s2color, perm
set rng kiss32
set rng mt
set seed0 -4
set locale_functions EN_US, perm
set locale_ui de_DE, nopermanently
set httpproxyhost
set marginsmvars a#b
set usecharalignment
set logtype html
set eolchar dos
set emptycells drop, perm
set flag ?
set debug on
set flag 3 on
set flag ?
set flag zap
set debug off
set display linesize 60
version 6
set display linesize 60
local ls `c(linesize)'
macro list _ls
set log x
set ANSI on
version 14
set ANSI on
quietly set adosize 5
capture set adosize 5
* a bad option leaves the setting as it was
set fvwrap 2
set fvwrap 5, bogus
set fvwrapon width, bogus
set fvlabel off, bogus
set cformat %8.2f, bogus
local v `c(fvwrap)' `c(fvwrapon)' `c(fvlabel)' "`c(cformat)'"
macro list _v
* the proxy password is never shown: not in the echo, not in c(), not in the review list
set httpproxypw s3cret
local v [`c(httpproxypw)']
macro list _v
#review 4
