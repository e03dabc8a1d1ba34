* Lines typed through a pipe keep their tabs as a do-file line does:
* blanks to the next multiple of eight columns.
set obs 1
generate str20 s = "a	b"
di length(s) " [" s "]"
generate str20 t = "	x	yz	"
di length(t) " [" t "]"
	di	"lead"
tempfile tabbed
file open f using `"`tabbed'"', write
file write f `"generate str20 u = "a"' _char(9) `"b""' _n
file close f
do `"`tabbed'"'
di length(u) " [" u "]"
assert s == u
