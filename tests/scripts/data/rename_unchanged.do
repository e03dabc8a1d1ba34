* A refused rename, order or move changes no name, value or characteristic
set obs 1
generate a = 1
generate b = 2
generate c = 3
generate d = 4
char a[k] v
_rename a b
_rename a a
_rename a 9
_rename a x y
_rename a
_order d zz
_order a in 1
move a
move a b c
move a zz
list
char list
* Renaming carries the characteristics, and a panel setting naming the
* old name follows it
char _dta[_TSpanel] a
_rename a first
char list
* char rename checks every clash before anything moves
char b[k1] b1
char b[k2] b2
char c[k2] c2
char c[k3] c3
char rename b c
char list
char rename b c, replace
char list
