* Whatever a plug-in stores, the data, matrices and scalars hold only the
* program's numbers: NaN, the infinities, values past the largest number
* (either sign) and a pattern between two missing values become . ; the
* largest number, its negative and .b stay as they are
program hello, plugin
set obs 9
generate double x = 0
generate double y = 0
plugin call hello x y, outside
list
count if missing(x)
count if missing(y)
summarize x y
matrix list O, format(%21x)
matrix list E, format(%21x)
matrix list R, format(%21x)
scalar list
* into a variable of another type the value is mended first
drop _all
set obs 9
generate byte x = 0
generate float y = 0
plugin call hello x y, outside
list
* what is saved reads back the same
tempfile f
quietly save `f'
use `f', clear
count if missing(x) & missing(y)
* a long string takes the whole text, a str# what fits
drop _all
set obs 1
generate strL l = ""
generate str3 s = ""
plugin call hello l, "text=a text longer than three bytes"
plugin call hello s, "text=a text longer than three bytes"
list
display strlen(l)
