* Java code reads macros: a name beginning with _ is a local of the running
* program, any other a global; an invalid or undefined name gives null
global g "global text"
local x "not seen"
program define showmac
    local x "the caller's local"
    javacall Named macros, args(_x g 1x undefined)
end
showmac
program drop showmac
* setValue sets a global, and an empty value deletes it
javacall Named setmacro, args(made "a value")
display "$made"
javacall Named setmacro, args(made)
javacall Named macros, args(made)
* scalars: a bad name is 198 and creates nothing; a string scalar is null
javacall Named setscalar, args("bad name" 1)
scalar list
javacall Named setscalar, args(s 2)
scalar list s
scalar t = "text"
javacall Named scalars, args(s t nosuch 1x)
* matrices, row by row, with their names (a missing value as the engine's
* missing double); an unknown name is -1 and null
matrix A = (1,2,3\4,5,6)
matrix rownames A = r1 r2
matrix colnames A = eq:a eq:b c
matrix M = J(1,1,.)
javacall Named matrices, args(A nosuch M)
* r() and e() results
_return hold none
quietly {
    set obs 5
    generate y = _n
    generate x = _n * _n
    _regress y x
}
javacall Named matrices, args("e(b)" "e(V)" "r(none)")
