* A view follows its variables when others are dropped; the columns of a
* dropped variable read missing and take no writes, as rows that are gone
* do, even once another variable takes the dropped one's number.
set obs 3
generate x = _n
generate y = 10*_n
generate z = 100*_n
trelm: V = .; ov_view(V, ., "x y z"); S = .; ov_subview(S, V, ., (3, 2))
* the first variable goes: y and z move down, the view with them
drop x
trelm: V[1,1] = 77; V[1,2] = 55; V
trelm: S; ov_viewvars(V)
list
generate w = -_n
trelm: V
* a list view; a variable in the middle goes
trelm: L = .; ov_view(L, (1 \ 3), "y z w")
drop z
trelm: L; L[2,2] = 9; L[2,3] = 8; L
list
* the last variable goes (the dataset shortens), and a new one takes its
* number
drop w
generate v = 5
trelm: L; V
* keep drops the others
generate u = 1
trelm: K = .; ov_view(K, ., "y v u")
keep u
trelm: K; K[1,3] = 4; K[1,1] = 6; _ov_data(1, 1)
* a variable whose storage type changes is the same variable to its views,
* and so are the ones after it
drop _all
set obs 2
generate byte x = _n
generate byte y = 10*_n
generate double z = 100
trelm: V = .; ov_view(V, ., "x y z")
replace y = 1.5 in 1
recast double x
trelm: V[1,1] = 2.25; V
compress
trelm: V[2,3] = 50
tostring z, replace
trelm: V
list
* string views
drop _all
set obs 2
generate str3 a = "a" + string(_n)
generate str3 b = "b" + string(_n)
trelm: T = .; ov_sview(T, ., "a b")
drop a
trelm: T; T[1,1] = "zz"; T[2,2] = "qq"; T
list
* views of time-series operators
drop _all
set obs 4
generate t = _n
generate x = _n^2
generate y = -_n
sort t
char _dta[_TStvar] t
generate z = 7
trelm: O = .; ov_view(O, ., "L.x y i.z")
drop x
trelm: O
generate x = 0
trelm: O
* every variable goes: the view reads missing in new data
drop _all
set obs 1
generate q = 3
trelm: V[1,.], L[1,.]
* Inside a preserve span a dropped variable's column names no variable and
* reads missing; restore brings it back to it.
drop _all
set obs 2
generate a = _n
generate b = 2*_n
trelm: P = .; ov_view(P, ., "a b")
preserve
drop a
trelm: ov_viewvars(P); P
restore
trelm: ov_viewvars(P); P
