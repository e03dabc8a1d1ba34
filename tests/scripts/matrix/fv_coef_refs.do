* the coefficient a factor-variable element names: 1b.a and 1bn.a name the
* base level written 1b.a, 2bn.a the level 2.a (bn is no base mark), while
* 2b.a and 2o.a claim a base or an omission that 2.a does not have
input a x y
1 1 2
1 2 3
1 4 3
2 1 5
2 3 6
2 2 4
3 5 9
3 1 7
3 2 8
end
quietly _regress y i.a x
matrix list e(b)
foreach t in 1.a 1b.a 1bn.a 1o.a 2.a 2bn.a 3bn.a 2b.a 2o.a {
    capture noisily display "`t': " _b[`t'] "  " _se[`t'] "  " [#1]_b[`t']
}
_test 2bn.a
_test 1bn.a
* the matrix functions and subscripts find elements by the same rules
matrix b = e(b)
display colnumb(b, "1b.a") " " colnumb(b, "1bn.a") " " colnumb(b, "2bn.a") " " colnumb(b, "3bn.a") " " colnumb(b, "2b.a")
matrix s = b[1, "2bn.a"]
matrix list s
* with no base (ibn.a) the first level is no base: 1b.a names nothing
quietly _regress y ibn.a x, noconstant
matrix list e(b)
foreach t in 1.a 1bn.a 1b.a {
    capture noisily display "`t': " _b[`t']
}
* in an interaction too
quietly _regress y i.a#c.x
foreach t in 1.a#c.x 1bn.a#c.x 2bn.a#c.x 2b.a#c.x {
    capture noisily display "`t': " _b[`t']
}
