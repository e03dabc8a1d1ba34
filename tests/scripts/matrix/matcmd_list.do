* a symmetric matrix shows its lower triangle; nohalf shows all of it
matrix input S = (1,2,3\2,4,5\3,5,6)
matrix list S
matrix list S, nohalf
* a title, a format, no blank line, no header, no names
matrix list S, title(my matrix) format(%5.2f) noblank
matrix list S, noheader nonames
matrix list S, format(%5.2q)
matrix list S, bogus
* panels: 25 columns of up to 8 characters fit 7 a panel on 79 columns
matrix input V = (1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,12345678)
matrix list V
* equations and operators print their lines above the names; row names
* are right-aligned
matrix input E = (1.5,-2,.\.a,.z,1e10)
matrix colnames E = eq1:x eq1:L.y eq2:z
matrix rownames E = first s
matrix list E
* with nodotz a cell holding .z is blank while . shows
matrix list E, nodotz
* the references of the other families; what does not exist
matrix list Z
matrix list r(Z)
matrix list e(b)
matrix list e(Z)
matrix list
* the built-in listing of old versions is the same
version 10: matrix list S
version 10: matrix l S, nonames
* typed values survive the round trip, at the limit of matsize too
matrix input C = (1,-2\.a,4)
matrix list C
local row = "1"
forvalues i = 2/100 {
    local row "`row' `i'"
}
matrix input B = (`row')
matrix dir
* a quoted title passes through the command file whole
matrix list C, title("two words")
* an e. form shows its prefix line as operated names do
matrix colnames C = e.y L2D.x
matrix rownames C = e.y z
matrix list C
* r() and e() matrices list under their references
program define mk_r, rclass
    matrix m = (1,2)
    return matrix m = m
end
mk_r
matrix list r(m)
program define mk_e, eclass
    matrix m = (3\4)
    ereturn matrix m = m
end
mk_e
matrix list e(m), noheader
