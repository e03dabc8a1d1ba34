* _caller() is the version a program or do-file was called under, not the
* version it set for itself. Two programs deep: outer is called under the
* prefix version and sets its own; inner, called from outer, sees outer's.
program define inner
	version 9
	display "    inner runs under " c(version) ", called under " _caller()
end
program define outer
	args own
	version `own'
	display "  outer runs under " c(version) ", called under " _caller()
	inner
	version 11: inner
	display "  back in outer, called under " _caller()
end
foreach pair in "6 14" "8 10" "10 8" "14.2 5" "12.1 12.1" {
	tokenize `pair'
	display "version `1': outer `2'"
	version `1': outer `2'
}
* At top level the caller's version is the version in force.
version 8
display _caller()
version 14.2
display _caller()
* A do-file is called under the version of the line that runs it.
tempfile f
file open h using `"`f'.do"', write text
file write h "version 7" _n "display c(version) " _char(34) " " _char(34) " _caller()" _n
file close h
version 10: do `"`f'.do"'
display _caller()
* The command files that forward to a built-in: under an old version each
* does what the built-in does under that version (the logs of the two must
* be the same; label, whose built-in depends on the version, is in
* data/label_save.do).
program define both
	* both NAME ARGS: the command file and its built-in under version 5,
	* each on the same data, their output compared
	gettoken name 0 : 0
	foreach c in `name' _`name' {
		drop _all
		quietly set obs 3
		quietly generate double x = _n
		quietly generate str3 s = "a"
		quietly log using `"`c'.txt"', text replace name(cmp)
		version 5: `c' `0'
		quietly log close cmp
		quietly checksum `"`c'.txt"'
		local sum_`c' = r(checksum)
	}
	display "`name' under version 5: " cond(`sum_`name'' == `sum__`name'', "same", "different")
end
both describe
both order s x
both recast float x
