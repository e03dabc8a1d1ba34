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
