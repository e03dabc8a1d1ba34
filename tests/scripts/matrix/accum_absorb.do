* absorb() centres within groups; x = 1,2,3; y = 2,4,7; g = 1,1,2
input x y g
1 2 1
2 4 1
3 7 2
end
* group 1: x -1/2, 1/2, y -1, 1; group 2 adds 0: .5, 1, 2
* N and the sums stay the ordinary ones
matrix accum A = x y, absorb(g)
matrix list A
return list
* a string variable groups by its text
generate str3 s = cond(g == 1, "b", "a")
matrix accum A = x y, abs(s) noconstant
matrix list A
generate strL sl = s
matrix accum A = x y, absorb(sl) noconstant
matrix list A
* one observation per group: every deviation is 0
generate id = _n
matrix accum A = x y, absorb(id)
matrix list A
return list
* errors: an unknown variable; absorb() has no old path
matrix accum A = x, absorb(zz)
matrix accum A = x, absorb(g) oldbuildraw
* factor variables against columns centred by hand
drop _all
set obs 12
generate g = 1 + (_n > 4) + (_n > 9)
generate double x = mod(_n * 5, 7) + _n / 4
generate a = mod(_n, 3) + 1
generate w = mod(_n, 2) + 1
sort g
quietly foreach v in 1 2 3 {
    generate double d`v' = a == `v'
    generate double dx`v' = x * (a == `v')
}
quietly foreach v of varlist x d2 d3 dx2 dx3 {
    by g: generate double m_`v' = sum(`v') / _N
    by g: replace m_`v' = m_`v'[_N]
    generate double c_`v' = `v' - m_`v'
}
* 1b.a#c.x is omitted beside x: its row and column are 0
matrix accum A = i.a c.x#i.a x, absorb(g) noconstant
matrix list A
matrix A = (A[2..3, 2..3], A[2..3, 5..7]) \ (A[5..7, 2..3], A[5..7, 5..7])
matrix accum B = c_d2 c_d3 c_dx2 c_dx3 c_x, noconstant
display mreldif(A, B) < 1e-12
* deviations: the base level is 0; x#a centred cell by cell
matrix accum A = c.x#i.a i.a, deviations
matrix accum B = dx1 dx2 dx3 d1 d2 d3, deviations
matrix A = A[1..3, 1..3] \ A[5..7, 1..3]
matrix B = B[1..3, 1..3] \ B[5..7, 1..3]
display mreldif(A, B) < 1e-12
* frequency weights count as repeated observations
matrix accum A = i.a x [fw=w], absorb(g)
return list
preserve
expand w
sort g
matrix accum B = i.a x, absorb(g)
display mreldif(A, B) < 1e-12
restore
