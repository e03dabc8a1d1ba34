* Files of releases before 118 hold their texts in a single-byte character
* set; use reads each of them as UTF-8: the data label, variable labels,
* str cells (widened when a text grows), value labels, characteristics and
* strL texts. A binary strL and a text that is UTF-8 already stay as they
* are; so does every text of release 118, which is UTF-8 by definition.
use ../../fixtures/dta/old_text114, clear
foreach r in 114 115 117 118 {
    quietly use ../../fixtures/dta/old_text`r', clear
    local dl : data label
    local vl : variable label s
    local st : type s
    local lab : label cities 1
    local lab2 : label cities 2
    local note : char _dta[note1]
    display "`r': `st' [" s[1] "] [" t[1] "] [" t[2] "] [`vl'] [`dl'] [`lab'] [`lab2'] [`note']"
    local bad = ustrinvalidcnt(s[1]) + ustrinvalidcnt(t[1]) + ustrinvalidcnt(t[2]) + ustrinvalidcnt("`vl'`dl'`lab'`lab2'`note'")
    display "    invalid sequences " `bad'
    capture confirm variable l
    if _rc == 0 display "    strL [" l[1] "], binary strL " strlen(l[2]) " bytes, " ustrinvalidcnt(l[2]) " invalid"
}
* what is saved from an old release is UTF-8 and reads back the same
quietly use ../../fixtures/dta/old_text114, clear
tempfile f
quietly save `f'
quietly use `f', clear
local dl : data label
display "[" s[1] "] [" t[1] "] [`dl'] " ustrinvalidcnt(s[1] + t[1] + "`dl'")
* a text the program itself wrote into an old release reads back unchanged
drop _all
set obs 1
generate str5 u = "caf" + uchar(233)
quietly save `f', dtaformat(117) replace
quietly use `f', clear
display u[1] " " strlen(u[1])
* a file sorted by a text keeps its sort order when the converted texts
* keep it, and loses it with a warning when they do not (the euro sign of
* the old bytes sorts before an accented e, its UTF-8 form after)
use ../../fixtures/dta/old_text_by_t114, clear
display "sorted by: `: sortedby'"
use ../../fixtures/dta/old_text_by_euro114, clear
display "sorted by: `: sortedby'"
list t
* a release-114 file as pandas 1.5.3 writes it from a data frame (the
* names café, Zürich and naïve, the data label données and the variable
* label prénom, in Latin-1): its texts read as UTF-8, and what is saved
* from it reads back the same
use ../../fixtures/dta/pandas114, clear
local dl : data label
local vl : variable label name
display "[" name[1] "] [" name[2] "] [" name[3] "] [`dl'] [`vl'] " ustrinvalidcnt(name[1] + name[2] + name[3] + "`dl'" + "`vl'")
quietly save `f', replace
quietly use `f', clear
display "[" name[1] "] " ustrinvalidcnt(name[1] + name[2] + name[3])
