* A set holds at most 65,536 labels; the one after that is refused and the
* set stays as it was. The labels go in 64 definitions of 1,024 each.
forvalues b = 0/63 {
	local pairs
	forvalues i = 1/1024 {
		local pairs `pairs' `=`b'*1024+`i'' t`i'
	}
	label define big `pairs', add
}
quietly label list big
display r(min) " " r(max) " " r(hasemiss) " " r(k)
label define big 65537 "one too many", add
label define big .a "one too many", add
quietly label list big
display r(min) " " r(max) " " r(hasemiss) " " r(k)
* Changing a label or removing one is still allowed; then there is room.
label define big 1 "first" 2 "", modify
label define big .a "now it fits", add
quietly label list big
display r(min) " " r(max) " " r(hasemiss) " " r(k)
label define big 65538 "too many again" 65539 "and more", add
quietly label list big
display r(min) " " r(max) " " r(hasemiss) " " r(k)
* A definition that stops part way keeps the pairs before the one refused.
label copy big part
label define part 65536 "changed" 1 "" 70000 "in" 70001 "out", modify
quietly label list part
display r(min) " " r(max) " " r(hasemiss) " " r(k)
set obs 7
generate v = _n
replace v = .a in 7
replace v = 1024 in 4
replace v = 65536 in 5
replace v = 70000 in 6
generate w = v
label values v big
label values w part
list
