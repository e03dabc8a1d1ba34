* Java code reads Trelm globals: size, element type, all elements row by
* row (a complex element as its real and imaginary part) or one element,
* counted from 0; other types, absent names and indexes outside give
* null, "", -1 or the missing value
trelm: R = (1,2\3,4)
trelm: C = (1+2i, 3+4i)
trelm: S = ("a", ""\ "c", "d")
trelm: E = J(0,0,.)
trelm: P = &R
javacall Globals whole, args(R C S E P nosuch)
javacall Globals at, args(R 1 0)
javacall Globals at, args(R 2 0)
javacall Globals at, args(R 0 "-1")
javacall Globals at, args(C 0 1)
javacall Globals at, args(S 1 1)
javacall Globals at, args(S 0 1)
javacall Globals at, args(nosuch 0 0)
* an empty global says so with debug on
set debug on
javacall Globals whole, args(E)
set debug off
* a view reads through the dataset
quietly set obs 2
generate x = _n * 10
generate y = -_n
generate str3 s = "s" + string(_n)
trelm: ov_view(V=., ., ("x", "y")); ov_sview(W=., ., "s")
javacall Globals whole, args(V W)
javacall Globals at, args(V 1 0)
javacall Globals at, args(V 0 1)
javacall Globals at, args(W 1 0)
* the same from a worker thread
javacall Globals at, args(R 1 1) ui
