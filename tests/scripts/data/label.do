* Value-label sets: define, add, modify, replace, and what list shows.
set obs 4
generate x = _n
generate y = 5 - _n
replace y = .a in 4
generate str3 s = "abc"
label define yesno 1 "yes" 2 no 3 `"say "hi""'
label list yesno
display r(min) " " r(max) " " r(hasemiss) " " r(k)
label values x yesno
label val y yesno, nofix
list
* A set that exists is changed only with add, modify or replace.
label define yesno 4 "four"
label define yesno 1 "YES", add
label define yesno 4 "four" .b "refused" .a "dunno", add
label define yesno 1 "YES" 2 "", modify
label list yesno
display r(min) " " r(max) " " r(hasemiss) " " r(k)
list
* A value that gets an empty text keeps it when it had no label.
label define yesno 7 "", add
label list yesno
label define yesno 9 "nine" 9 "NINE" 7 "", modify
label list yesno
label define yesno 1 "one", replace
label list yesno
* The checks run before anything changes.
label define yesno 2 "two" 1 "uno" 3 "three", add
label define yesno 2 "two" 2.5 "x", add
label define yesno 2 "two" . "dot", add
label define yesno 2 "two" 3, add
label define yesno 2 "two" three "3", add
label define yesno 2 "two" "3" "three", add
label list yesno
* The line after a line end in a text has the whole width.
local twoline = "ab" + char(10) + 70*"b"
label define twoline 1 "`twoline'"
label list twoline
label drop twoline
label define yesno 1 "x", add replace
label define yesno 1 "x", modify replace
label define yesno 1 "x", bogus
label define yesno, add
label define yesno
label define 1x 1 "x"
label define
label def "q" 1 "x"
* Attaching a set widens the format to the longest text, unless nofix.
label define long 1 "a rather long label text" -2 "minus two"
label values y long
list y
label values x long, nofix
list x
label define long 2 "an even longer label text than before", add
list
label define long 3 "the longest label text of them all, by far", add nofix
list y
* A set that does not exist may be attached; no set detaches.
label values x nosuch
list x
label values x
list x
label values s yesno
label values
label values nosuchvar yesno
label values x yesno extra
label values x yesno, bogus
label values x yesno, nofix extra
label values x 1x
* A varlist takes the set; "." detaches it; a string in the list, or any
* other refusal, leaves every variable as it was.
label values x y yesno
list in 1
label values x y .
list in 1
label values x-y long
label values y x s .
label values x nosuch .
label values x y 1x
list in 1
label values x* .
list in 1
label values x .
label values .
* Sets are listed in the store's order; list without names lists them all.
label dir
display "`r(names)'"
label list
display r(min) " " r(max) " " r(hasemiss) " " r(k)
label list nosuch
label l long yesno
label dir extra
* copy, drop
label copy yesno yn2
label copy yesno yn2
label copy yesno yn2, replace
label copy yesno yesno, replace
label copy nosuch other
label copy yesno 2bad
label copy yesno other, bogus
label copy yesno e1, eclass
label dir
label drop yn2 nosuch
label dir
label drop
label drop _all
label dir
display "[`r(names)']"
* Variables keep their value-label names after the sets are dropped.
label define yesno 1 "back"
list x y in 1
* Subcommands are abbreviated no further than their minimum.
label lang
label la
label d
label va x
label
