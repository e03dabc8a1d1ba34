* dir lists the newest first, names right-aligned in nine columns
matrix drop _all
matrix input A = (1,2\3,4)
matrix input LongerName = (1,2,3)
matrix dir
matrix dir x
* rename moves the matrix with its names
matrix rownames A = a b
matrix rename A Y
matrix dir
local r : rownames Y
display "`r'"
* a missing source, an existing target, replace
matrix rename Z Y
matrix rename LongerName Y
matrix rename LongerName Y, rep
matrix rename LongerName Y, replace
matrix dir
matrix rename Y _b
matrix rename Y r(x)
matrix rename r(x) Y
* into and out of r() inside an r-class program
program define mv_out, rclass
    matrix rename Y return(Y)
end
mv_out
matrix dir
matrix list r(Y)
matrix rename r(Y) W
matrix list W
* drop: names must exist, _all frees every matrix
matrix input A = (1)
matrix drop A Q
matrix dir
matrix drop A W
matrix dir
matrix input A = (1)
matrix drop
matrix drop _all
matrix dir
