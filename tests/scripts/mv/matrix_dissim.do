* distances between two observations and between two variables
input x y
0 0
3 4
end
matrix dissimilarity D = x y
matrix list D
foreach m in L1 Linfinity L2squared Canberra L(1) L(3) Lpower(3) {
    matrix dissimilarity D = x y, `m'
    display "`m' " D[1,2] " " D[2,1]
}
matrix dissimilarity D = x y, variables
matrix list D
matrix dissimilarity D = x y, novariables
matrix list D
* binary measures of (1,1,0,0) against (1,0,1,0), the diagonal included
drop _all
input a b c d
1 1 0 0
1 0 1 0
0 0 0 0
0 0 0 0
end
foreach m in matching Hamann Jaccard Russell Dice antiDice Rogers Sneath Ochiai Yule Pearson Kulczynski Anderberg Gower2 {
    matrix dissimilarity D = a b c d in 1/2, `m'
    display "`m' " D[1,1] " " D[1,2] " " D[2,2]
}
* two all-zero observations
foreach m in Jaccard Dice antiDice Ochiai Kulczynski Russell Yule Pearson Anderberg Gower2 {
    matrix dissimilarity D = a b c d in 3/4, `m'
    display "`m' " D[1,2]
}
matrix dissimilarity D = a b c d in 1/2, Jaccard dissim(oneminus)
matrix list D
matrix dissimilarity D = a b c d in 1/2, Jaccard dissim(st)
matrix list D
matrix dissimilarity D = a b c d in 1/2, Jaccard s2d(standard)
matrix list D
matrix dissimilarity D = a b c d in 1/2, L1 dissim(st)
matrix list D
* 2 counts as present; proportions read the values themselves
replace a = 2 in 1
matrix dissimilarity D = a b c d in 1/2, Jaccard
display D[1,2]
replace a = .5 in 1
replace b = .5 in 1
replace a = .5 in 2
replace b = .5 in 2
matrix dissimilarity D = a b in 1/2, matching proportions
matrix list D
matrix dissimilarity D = a b in 1/2, Jaccard proportions
matrix list D
* correlation and angle: constant rows, a zero row
drop _all
input u v w
3 3 3
5 5 5
1 2 4
0 0 0
end
matrix dissimilarity D = u v w, correlation
matrix list D
matrix dissimilarity D = u v w, angle
matrix list D
* Gower: mixed data, missing values kept
drop _all
input b c
1 3
0 8
0 13
end
matrix dissimilarity D = b c, Gower
matrix list D
replace c = . in 2
matrix dissimilarity D = b c, Gower
matrix list D
matrix dissimilarity D = b c, Gower variables
matrix list D
* missing values drop observations, and variables in the variables form
matrix dissimilarity D = b c
matrix list D
generate e = _n
matrix dissimilarity D = b c e, variables
matrix list D
matrix dissimilarity D = b c, variables
* names of rows and columns
drop _all
set obs 10
generate x = _n
generate str7 nm = "a.b c:d"
replace nm = "e" in 7
matrix dissimilarity D = x if _n==3 | _n==7, names(nm)
matrix list D
matrix dissimilarity D = x if _n==3 | _n==7
matrix list D
* each failure leaves D as it was
generate y = 0
matrix dissimilarity D = x, variables observations
matrix dissimilarity D = x y, Jaccard dissim(one)
matrix dissimilarity D = x y, Jaccard dissim(st) s2d(st)
matrix dissimilarity D = x y, Jaccard s2d(x)
matrix dissimilarity D = x y, Gower allbinary
matrix dissimilarity D = x y, Gower proportions
matrix dissimilarity D = x, L(.5)
matrix dissimilarity D = x, L(0)
matrix dissimilarity D = x, L1 L2
matrix dissimilarity D = x, variables names(nm)
matrix dissimilarity D = x, allbinary proportions
matrix dissimilarity D = x, allbinary
replace y = 1.5 in 1
matrix dissimilarity D = y, proportions
matrix dissimilarity D = x, names(x)
generate str40 wide = "z"
matrix dissimilarity D = x, names(wide)
matrix dissimilarity D = x if 0
matrix dissimilarity D = x in 1
matrix dissimilarity D = x, variables
matrix dissimilarity D = x, Jaccard
matrix dissimilarity D = nm
matrix list D
* the number of objects is bounded by matsize (100): at most 99
set obs 100
replace x = _n
matrix dissimilarity D = x
matrix list D
matrix dissimilarity D = x in 2/100, L1
display rowsof(D) " " colsof(D) " " D[99,1] " " D[1,99]
