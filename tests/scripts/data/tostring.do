* tostring: numbers become the texts they display as, exactly or not at all.
set obs 4
generate byte b = _n
generate float f = _n/4
generate double d = _pi*_n
generate long big = 2000000000 + _n
generate str3 s = "abc"
replace b = .a in 4
label variable b "the byte"
label define bl 1 "one"
label values b bl
char b[note1] "kept"
sort b
* In place: name, position, variable label and characteristics stay; the
* value label goes, and so does the sort order through the variable.
tostring b f, replace
describe
list
char list b[]
* A value whose text would not read back leaves the variable alone; force
* converts it anyway. A string variable is skipped.
tostring d s big, replace
tostring d, generate(d2) force
tostring d, generate(dd) format(%20.0g)
describe d2 dd big
list d dd d2 big
* A format wider than any text still gives the whole number.
generate long wide = 123456
tostring wide, replace format(%150.0g)
list wide in 1
* Round trip back through real().
generate double back = real(dd)
assert back == d
generate bb = real(b)
list b bb
* The decimal point is a period whatever the dp setting.
set dp comma
tostring d, gen(d3) format(%5.2f) force
set dp period
list d3
* An all-missing numeric becomes "." as displayed (the Data Editor's
* first step when a text is typed into such a column).
generate z = .
replace z = .b in 2
tostring z, replace
list z
replace z = "" if z == "."
list z
* Date formats give texts that need force.
generate t = 21915
tostring t, replace format(%td)
tostring t, replace format(%td) force
list t in 1
* Refused before anything changes.
tostring d
tostring d, replace generate(x)
tostring d, generate(x y)
tostring d big, generate(x)
tostring d, generate(b)
tostring d d, generate(q q)
tostring d, generate(1x)
tostring d, generate
tostring nosuch, replace
tostring, replace
tostring d, replace format(%9s)
tostring d, replace format(bogus)
tostring d if _n == 1, replace
tostring d in 1, replace
tostring d, replace bogus
describe, short
