* Four variables whose values tell them apart.
set obs 2
generate a = 1
generate b = 2
generate c = 3
generate d = 4
* A renamed variable keeps its values, place and characteristics.
char a[note] belongs to a
_rename a first
list in 1
char list
* The old name may be abbreviated or a ~ pattern that matches one variable.
_rename fir a
_rename c~ cee
_rename ce c
list in 1
char list
* Renaming the time variable updates the time-series setting.
char _dta[_TStvar] b
_rename b time
char list _dta[]
_rename time b
char list _dta[]
* Failures change nothing.
_rename a b
_rename a a
_rename a 1x
_rename a _n
_rename a str5
_rename a b-c
_rename a e f
_rename a
_rename
_rename zz e
_rename ~ e
list in 1
* Under version 11 rename is the built-in; later versions find the command
* file, which hands the line to _rename (abbreviations are the built-in's).
rename a e
list in 1
rename e nosuch extra
version 11: ren e a
list in 1
* _order puts the listed variables first, in the listed order.
_order d b
list in 1
_order a a c
list in 1
_order d-b
list in 1
_order d nosuch
_order
_order a if a > 0
_order a, first
list in 1
* move puts the first variable in the second one's place.
move a c
list in 1
move d a
list in 1
move b b
list in 1
move a
move a b c
move a nosuch
list in 1
