* without datafmt numbers are written by their storage type; with it, by
* their display format (no commas, no justification)
set obs 1
generate double d = 1/3
format d %9.0g
generate double c = 1234567.891
format c %-12.2fc
generate float f = 1/3
format f %9.0g
generate long l = 123456789
format l %12.0gc
generate int i = -32000
generate byte b = 100
format b %8.1f
generate double e = 1e300
format e %10.3e
_export_delimited using export_formats_o, replace
type export_formats_o.csv
_export_delimited using export_formats_o, replace datafmt
type export_formats_o.csv
* a missing value is empty, an extended one its letter, in every type
set obs 2
replace b = .a in 1
replace d = .z in 1
replace f = .b in 1
replace l = .c in 1
_export_delimited b d f l i using export_formats_o, replace
type export_formats_o.csv
erase export_formats_o.csv
