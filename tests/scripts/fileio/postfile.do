* blocks of five: while posting goes on the file is written beside its
* target, which keeps what it held until postclose puts the posting there
set obs 3
generate x = -_n
quietly save postfile_blocks
drop _all
postfile h x using postfile_blocks, every(5) replace
forvalues i = 1/12 {
post h (`i')
}
quietly describe using postfile_blocks
display r(N)
postclose h
local left : dir . files ".postfile_blocks*"
display `"[`left']"'
quietly describe using postfile_blocks
display r(N)
use postfile_blocks, clear
list, noobs sep(0)
* every storage type: values out of a type's range become missing, missing
* values keep their letter, integers are truncated, texts cut to the width
postfile t a str3 b int(c d) byte e long f double g h using postfile_types, replace
post t (1/3) ("abcdef") (3.7) (-3.7) (101) (3.7) (1/3) (1e-40)
post t (1e39) ("") (.b) (32741) (-128) (2147483621) (.z) (1e-38)
post t (.a) ("ab") (-32767) (32740) (100) (-2147483647) (-1e300) (-1e-40)
postclose t
quietly describe using postfile_types
display r(k) " " r(width)
use postfile_types, clear
list
* double makes untyped names double
postfile d y str2 s using postfile_double, double replace
post d (1/3) ("xyz")
postclose d
quietly describe using postfile_double
display r(width)
use postfile_double, clear
display y == 1/3 " " s
* variables stand for their values in the first observation
drop _all
set obs 3
generate z = _n * 10
postfile w first last count using postfile_data, replace
post w (z) (z[_N]) (_N)
postclose w
use postfile_data, clear
list
* before version 7 the parentheses may be left out, and an equals sign may
* come before an expression
postfile v a b using postfile_old, replace
version 6: post v 1 2
version 6: post v =3 =4
postclose v
use postfile_old, clear
list, noobs
* postings open at once, listed, described and closed together
postfile p1 double x using postfile_p1, replace
postfile p2 double y using postfile_p2, replace every(100000)
postfile p3 a b c using postfile_p3, replace
postutil dir
postutil describe p1
postutil describe p2
postutil d p3
postutil clear
postutil dir
post p1 (1)
erase postfile_blocks.dta
erase postfile_types.dta
erase postfile_double.dta
erase postfile_data.dta
erase postfile_old.dta
erase postfile_p1.dta
erase postfile_p2.dta
erase postfile_p3.dta
