* _ms_balance: multipliers that spread a factor's coefficients evenly over
* its levels, and the coefficients taken out of the factor
_ms_balance a
matrix b = (1,2,3,4,5,6,7,8,9,10,11,12)
matrix colnames b = 1b.a 2.a 3.a 1b.b 2.b 1b.a#1b.b 1b.a#2.b 2.a#1b.b 2.a#2.b 3.a#1b.b 3o.a#2o.b _cons
ereturn post b
* strict: every level of a counts, the empty cell 3#2 too; b keeps its
* columns, a's own become the constant
_ms_balance a
matrix list r(mult)
matrix list r(b)
_ms_balance a b, strict
matrix list r(mult)
* reweight: among the cells of one level of b only the non-empty ones
_ms_balance a, reweight
matrix list r(mult)
* levels named count with reweight only; a stays in the names
_ms_balance 2.a 3.a, reweight consvar(k)
matrix list r(mult)
matrix list r(b)
_ms_balance a, consvar(k)
matrix list r(b)
_ms_balance 2.a
_ms_balance a, strict reweight
_ms_balance w
_ms_balance 4.a
_ms_balance 2.a#1.b
