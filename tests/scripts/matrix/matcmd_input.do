* typed matrices: commas between numbers are optional, missing values and
* signs stay with their numbers
matrix input A = (1 2 3 \ 4 5 6)
matrix input B = (1,2,3\4,5,6)
matrix input C = (1,-2\.a,4)
matrix dir
* rows of unequal length, a word that is no number, bad names, missing parts
matrix input Q = (1,2\3)
matrix input X = (1,x)
matrix input 1x = (1)
matrix input _b = (1)
matrix input X (1)
matrix input X = 1
matrix input X = (1 2
matrix input X = ()
matrix dir
* a failed input leaves the old matrix of the name alone
matrix input B = (1 \ 2 3)
matrix dir
* more than matsize rows or columns is refused, the old matrix kept
local row = "0"
forvalues i = 2/101 {
    local row "`row' 0"
}
matrix input B = (`row')
local rows = "0"
forvalues i = 2/101 {
    local rows "`rows' \ 0"
}
matrix input B = (`rows')
matrix dir
