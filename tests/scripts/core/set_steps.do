* The settings of set that take their own steps, the names set refuses or
* ignores, and the names that exist only under a version or in debug mode.
* more: on, off or an old page count
set more 20
di c(more)
set more 20, permanently
set more 30001
set more maybe
set more off, perm
di c(more)
shell grep -F set_w.more ~/.config/orvel/preferences 2>/dev/null
set more on, perm
* linesize and pagesize
set li 100
di c(linesize)
set linesize 30
set linesize 40000
set linesize 80, perm
set linesize 79
set pagesize 0
di c(pagesize)
set pagesize 23
* the confidence and credible levels keep their text in the preferences; a
* level that does not change is not stored
set l 90
di c(level)
shell grep -F set_w.cilevel ~/.config/orvel/preferences 2>/dev/null || echo not stored
set level 95
set level 95, permanently
shell grep -F set_w.cilevel ~/.config/orvel/preferences 2>/dev/null || echo not stored
set level 99.5, perm
shell grep -F set_w.cilevel ~/.config/orvel/preferences 2>/dev/null || echo not stored
set level
di c(level)
set clevel 80, perm
di c(clevel)
shell grep -F set_w.credlevel ~/.config/orvel/preferences 2>/dev/null
set level 95, perm
set clevel 95, perm
* numeric formats of coefficient tables
set cformat %9.3f, perm
shell grep -F set_w.cformat ~/.config/orvel/preferences 2>/dev/null
set cformat %9,2f
di c(cformat)
set cformat %10.3f
set pformat %6.2f
set sformat %8.2f
di c(sformat)
set cformat %tdx
set cformat %9.2f, foo
di c(cformat)
set cformat, perm
set sformat
* shown levels and cells
set showbaselevels all
set showomitted all
set showemptycells on, perm
set lstretch off
di c(showbaselevels) " " c(showomitted) " " c(showemptycells) " " c(lstretch)
shell grep -F set_w.showemptycells ~/.config/orvel/preferences 2>/dev/null
set showbaselevels
set showemptycells, perm
set lstretch
set fvwrapon xyz width
di c(fvwrapon)
set fvwrapon
set fvwrapon word
set fvlabel off, perm
di c(fvlabel)
shell grep -F set_w.fvlabel ~/.config/orvel/preferences 2>/dev/null
set fvlabel
set fvlabel on, perm
set usecharalignment
set usecharalignment off, perm
shell grep -F set_w.usecharalignment ~/.config/orvel/preferences 2>/dev/null
set usecharalignment on
* processors, observations and maxvar
set processors 2
set procs_use 4
set obs x
set obs 5
set obs 1201
set maxvar 200
* irrelevant and unknown names
set matsize 400
di c(matsize)
set mat 400
set segmentsize 64m, perm
shell grep -F set_w.segmentsize ~/.config/orvel/preferences 2>/dev/null || echo not stored
set xptheme on
set ma 5
set Linesize 80
set flag ?
set display linesize 60
set 9 on
* names of old versions
version 6
set display linesize 60
di c(linesize)
set log p 20
di c(pagesize)
set linesize 20
di c(linesize)
set ANSI on
set pagesize 23
version 14.2
set linesize 79
set ANSI on
* names of debug mode
set debug on
set flag 3 on
set flag 4 200
set flag ?
set flag 100 on
set flag 4 256
set flag zap
set flag ?
set tol 1 1e-5
set tol r 3.7
di c(tol_1) " " c(tol_r)
set tol x 1
set tol 0 .
set debug off
* name lists grow one name at a time
set marginsmvars x
set marginsmvars y
di "`c(marginsmvars)'"
set marginsmvars y z
di "`c(marginsmvars)'"
set prefix foo
set prefix bar
di "`c(prefix)'"
