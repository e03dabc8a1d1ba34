* Median bands: two bands of two points each, medians on the half-weight rule
drop _all
set obs 4
generate x = _n
generate y = 10*_n
serset create y x
serset create_xmedians y x, xmin(1) xmax(4) bands(2)
display r(N) " " r(k)
display serset(1,1) " " serset(2,1) " " serset(1,2) " " serset(2,2)
serset create_xmedians y x, bands(201)
serset create_xmedians y nosuch
* logx with a range that reaches 0 gives no rows
replace x = x - 1
serset create y x
serset create_xmedians y x, logx
display r(N)
* a weight of zero leaves its observation out
generate w = x > 0
serset create y x w
serset create_xmedians y x w, bands(1)
display r(N) " " serset(1,1) " " serset(2,1)
* A natural cubic spline through three knots
drop _all
input y x
0 0
1 1
0 2
end
serset create y x
serset create_cspline y x, n(1)
display r(N) " " serset(1,2) " " serset(2,2) " " serset(1,4) " " serset(2,4)
serset create_cspline y x, n(301)
* two knots at the same x: the later one is passed over
drop _all
input y x
0 0
5 1
1 1
0 2
end
serset create y x
serset create_cspline y x, n(1)
display r(N) " " serset(1,3) " " serset(1,2)
* more than 200 rows
drop _all
set obs 201
generate y = _n
generate x = _n
serset create y x
serset create_cspline y x
serset clear
