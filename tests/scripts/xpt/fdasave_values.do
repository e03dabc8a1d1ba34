* numbers go through the file exactly: doubles over the whole range the format
* holds, both signs, every storage type and the missing values
set obs 1000
generate double x = (-1)^_n * (1 + _n / 1024 + _n^2 / 2^40) * 2^(mod(_n * 37, 350) - 102)
generate float f = _n / 3
generate long l = _n * 2000003 - 1000000000
generate int i = _n - 500
generate byte b = mod(_n, 200) - 100
replace x = .b in 10
replace f = .z in 11
replace l = . in 12
generate double edge = 1e74
replace edge = -1e74 in 2
replace edge = 1e-40 in 3
replace edge = 1.0x-068 in 4
replace edge = -1.0x-068 in 5
* below 2^-104 a value is written as 0, and the note counts them
replace edge = -1e-300 in 7
fdasave ~/fv, replace
fdause ~/fv, clear
assert x == (-1)^_n * (1 + _n / 1024 + _n^2 / 2^40) * 2^(mod(_n * 37, 350) - 102) if _n != 10
assert x == .b in 10
assert f == float(_n / 3) if _n != 11
assert f == .z in 11
assert l == _n * 2000003 - 1000000000 if _n != 12
assert l == . in 12
assert i == _n - 500
assert b == mod(_n, 200) - 100
display %21x edge[1] " " %21x edge[2] " " edge[3] " " %21x edge[4] " " %21x edge[5]
* 2^249 is the first magnitude refused; the largest double below it is kept
replace edge = -1.0x+0f9 in 6
fdasave ~/fv, replace
replace edge = -1.fffffffffffffx+0f8 in 6
fdasave ~/fv, replace
fdause ~/fv, clear
display %21x edge[6]
assert edge == 0 in 3
assert edge == 0 in 7
