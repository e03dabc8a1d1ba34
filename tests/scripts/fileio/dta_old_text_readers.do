* Every reader of a file of a release before 118 gives its texts as use
* does, in UTF-8: use with a varlist, _merge and _append (which stream the
* file, widening a str variable whose text grows) and describe using. Each
* row shows the str cells, the variable label of s, the data label, a value
* label, a characteristic and the strL texts; release 118 is UTF-8 already
* and keeps its bytes.
program fresh
    drop _all
    label drop _all
    char _dta[note1]
    char _dta[note0]
end
program show_texts
    args r how off
    local vl : variable label s
    local st : type s
    local dl : data label
    local lab : label cities 1
    local lab2 : label cities 2
    local note : char _dta[note1]
    local a = `off' + 1
    local b = `off' + 2
    display "`r' `how': `st' [" s[`a'] "] [" t[`a'] "] [" t[`b'] "]"
    display "    labels [`vl'] [`dl'] [`lab'] [`lab2'], note [`note']"
    local bad = ustrinvalidcnt(s[`a']) + ustrinvalidcnt(t[`a']) + ustrinvalidcnt(t[`b']) + ustrinvalidcnt("`vl'`dl'`lab'`lab2'`note'")
    capture confirm variable l
    if _rc == 0 {
        display "    strL [" l[`a'] "], binary strL " strlen(l[`b']) " bytes, " ustrinvalidcnt(l[`b']) " invalid"
        local bad = `bad' + ustrinvalidcnt(l[`a'])
    }
    display "    invalid sequences " `bad'
end
foreach r in 114 115 117 118 {
    local f ../../fixtures/dta/old_text`r'
    quietly use s t k using `f', clear
    show_texts `r' "use varlist" 0
    * every variable the file brings is new to the master
    fresh
    set obs 2
    generate m = _n
    quietly _merge using `f'
    show_texts `r' _merge 0
    * s is the master's own and is widened first when its text grows
    fresh
    set obs 1
    generate str1 s = "a"
    _append using `f'
    show_texts `r' _append 1
}
* what _merge and _append made of an old file saves as UTF-8 and reads back
fresh
set obs 1
generate str1 s = "a"
quietly _append using ../../fixtures/dta/old_text117
tempfile f
quietly save `f'
quietly use `f', clear
show_texts saved _append 1
* a str key of the master matches the file's key once that is read as
* UTF-8, and update fills the master's empty cells with the file's texts
fresh
set obs 2
generate str7 t = "Z" + uchar(252) + "rich"
replace t = "caf" + uchar(233) in 2
generate str1 s = ""
sort t
_merge t using ../../fixtures/dta/old_text_by_t114, update
list t s k _merge
display ustrinvalidcnt(t[1] + s[1])
* a file sorted by the old bytes of its key, an order its UTF-8 texts do
* not keep, is refused before anything changes
fresh
set obs 2
generate str7 t = "a"
replace t = "b" in 2
sort t
_merge t using ../../fixtures/dta/old_text_by_euro114
list t
* describe using shows the labels as use shows them
foreach r in 114 117 118 {
    describe using ../../fixtures/dta/old_text`r'
}
