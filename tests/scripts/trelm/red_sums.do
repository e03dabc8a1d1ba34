* Sums skip missing values unless the switch makes them count
trelm: rowsum((1,.,3)), rowsum((1,.,3),1), rowsum((1,.,3),0), rowsum((1,.a,3),.)
trelm: x = (1, 2, . \ 4, ., 6); rowsum(x)'; colsum(x); sum(x); colsum(x, 1); sum(x, 1)
trelm: quadrowsum(x)', quadcolsum(x), quadsum(x), quadsum(x, 1)
* Compensated sums recover what plain sums lose; overflow gives "."
trelm: quadsum((1e100,1,-1e100)), sum((1e100,1,-1e100))
trelm: sum((8e307,8e307,8e307)), quadsum((8e307,8e307,8e307)), sum((8e307,8e307)) == 1.6e308
trelm: sum((1, ., 8e307, 8e307, 8e307), 1), colsum((8e307, 1 \ 8e307, 1)) == (1.6e308, 2), rowsum((-8e307, -8e307 \ 1, 2))'
* Complex sums: a missing real part skips the whole element
trelm: colsum(C((1 \ .), (2 \ 5))), sum(C((1, 2), (3, 4))), quadsum(C((1, .), (1, 1)), 1)
trelm: rowsum(C(J(1,3,8e307), 0)), rowsum(C(0, J(1,3,8e307))), quadsum(C((8e307, 1), (1, 1)))
* Empty groups sum to 0
trelm: rowsum(J(2,0,.))', sum(J(0,0,.)), cols(colsum(J(0,3,.))), sum(C(J(0,0,.)))
trelm: sum("a")
trelm: sum(1, (1,2))
trelm: sum(1, "a")
trelm: rowsum(&1)
* Minima and maxima
trelm: minmax((3, ., 1, .a)), minmax((3, ., 1, .a), 1), minmax((.b, .a), 1), minmax((., .))
trelm: rowminmax((1, 5 \ ., . \ 2, .)); rowminmax((1, 5 \ ., .a \ 2, .), 1)
trelm: colminmax(J(0,3,.)); colminmax(J(0,3,.), 1); colminmax((4, . \ 2, 7))
trelm: minmax(C(1,2))
trelm: minmax((1,2), "a")
trelm: minmax((1,2), (1,2))
* Largest absolute values; missing values are always skipped
trelm: rowmaxabs((-3, ., 2 \ ., .a, .))', rowmaxabs(C((3, 1), (4, 0)))'
trelm: rowmaxabs(J(2,0,.))', colmaxabs((0 \ -0)), colmaxabs((-5, . \ 2, .))
trelm: colmaxabs("a")
* Views are read through their cells
set obs 4
gen x = _n^2
replace x = . in 4
gen y = -_n
trelm: V=.; ov_view(V,.,"x"); colsum(V), sum(V, 1), quadcolsum(V), colmaxabs(V), minmax(V)
trelm: W=.; ov_view(W,.,"x y"); colsum(W); rowsum(W)'; colminmax(W); rowmaxabs(W)'
* Views of more rows are read in place from the records (doubles one after
* another) or through a buffer, and sum as their arrays do
drop _all
set obs 1100
gen double a = mod(_n * 7, 19) / 4
gen double b = cond(mod(_n, 3) == 1, 1e16, cond(mod(_n, 3) == 2, 1, -1e16))
gen float c = mod(_n, 9) - 4
replace a = . in 5
replace a = .b in 900
trelm: V=.; ov_view(V,.,"a b"); A = V; colsum(V) == colsum(A), quadcolsum(V) == quadcolsum(A), colsum(V, 1) == colsum(A, 1)
trelm: quadcolsum(V) :- (0, 1e16), colsum(V) :- (0, 1e16), sum(V) == sum(A), quadsum(V) == quadsum(A), rowsum(V) == rowsum(A)
trelm: U=.; ov_view(U,.,"b c a"); B = U; colsum(U) == colsum(B), quadcolsum(U, 1) == quadcolsum(B, 1), quadrowsum(U) == quadrowsum(B)
trelm: S=.; ov_view(S,.,"a c", 0); rows(S), colsum(S)[1] == colsum(A)[1], colsum(S)[2], colsum(B)[2]
* Views of many rows are read from the records a segment after another:
* every sum in the order of its array, missing values and all, and every
* cross product the very bits of its array's
drop _all
_dsasys restart 1048576
_dsasys Nmax 40001
set obs 40000
gen double a = cond(mod(_n, 3) == 1, 1e16, cond(mod(_n, 3) == 2, 1, -1e16)) + mod(_n, 7) / 8
gen double b = mod(_n * 7, 19) / 4 - 2
gen double c = 1 / _n
replace b = . if mod(_n, 997) == 0
replace c = .a in 20001
trelm: V=.; ov_view(V,.,"a b c"); A = V; colsum(V) == colsum(A), quadcolsum(V) == quadcolsum(A), colsum(V, 1) == colsum(A, 1), sum(V) == sum(A), rowsum(V) == rowsum(A)
trelm: quadcolsum(V) :- colsum(V), cross(V, V) == cross(A, A), quadcross(V, V) == quadcross(A, A), cross(V, 1, V, 1) == cross(A, 1, A, 1), quadcross(V, 1, V, 1) == quadcross(A, 1, A, 1)
trelm: W=.; ov_view(W,.,"c"); quadcross(V, W, V) == quadcross(A, W[.,.], A), cross(V, W, V) == cross(A, W[.,.], A)
