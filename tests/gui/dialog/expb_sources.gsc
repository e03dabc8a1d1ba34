# The expression builder's live categories after a regression, with
# labelled and unlabelled variables, notes and other characteristics,
# macros, scalars and a matrix in memory.
type set obs 5
key Return
wait
type generate x = _n
key Return
wait
type generate y = cond(_n==1,2,cond(_n==3|_n==5,5,4))
key Return
wait
type generate price = 1
key Return
wait
type _label variable x "the x"
key Return
wait
type _regress y x
key Return
wait
type char _dta[note0] "2"
key Return
wait
type char x[note9999] "nine"
key Return
wait
type char x[note007] "seven"
key Return
wait
type char _dta[note10000] "ten"
key Return
wait
type char y[other] "plain"
key Return
wait
type local mylocal hello
key Return
wait
type global myglobal 42
key Return
wait
type scalar num = 3.5
key Return
wait
type scalar str = "abc"
key Return
wait
type matrix A = (1,2\3,4)
key Return
wait
type summarize x
key Return
wait
expbhost open
# The estimation sample "(e)" is no variable of the list.
pick expb/categories 16
show expb/items
show expb/description
click expb/items price
show expb/description
dclick expb/items y
state expb/expression
key Ctrl+A
key Backspace
# Coefficients and standard errors list the same names.
pick expb/categories 18
show expb/items
show expb/description
dclick expb/items 0
state expb/expression
key Ctrl+A
key Backspace
pick expb/categories 19
show expb/items
show expb/description
dclick expb/items 0
state expb/expression
key Ctrl+A
key Backspace
# e() results, with the notes of the command that posted them.
pick expb/categories 21
show expb/items
show expb/description
pick expb/categories 22
show expb/items
click expb/items depvar
show expb/description
pick expb/categories 23
show expb/items
show expb/description
dclick expb/items 0
state expb/expression
key Ctrl+A
key Backspace
pick expb/categories 25
show expb/items
click expb/items mean
show expb/description
pick expb/categories 45
show expb/items
show expb/description
dclick expb/items 0
state expb/expression
key Ctrl+A
key Backspace
pick expb/categories 47
click expb/items mylocal
show expb/description
dclick expb/items mylocal
state expb/expression
key Ctrl+A
key Backspace
pick expb/categories 48
click expb/items myglobal
show expb/description
dclick expb/items myglobal
state expb/expression
key Ctrl+A
key Backspace
pick expb/categories 50
show expb/items
show expb/description
pick expb/categories 51
show expb/items
show expb/description
dclick expb/items 0
state expb/expression
key Ctrl+A
key Backspace
# note0 and note9999 are notes; note007 and note10000 are not.
pick expb/categories 52
show expb/items
click expb/items x[note9999]
show expb/description
dclick expb/items x[note9999]
state expb/expression
pick expb/categories 53
show expb/items
# A setting's description carries its value.
pick expb/categories 33
click expb/items N
show expb/description
click expb/cancel
expbhost close
# The matrix-only tree inserts e() matrices plainly.
expbhost open matrixonly
state expb/categories
show expb/categories
show expb/category
show expb/items
dclick expb/items 0
state expb/expression
pick expb/categories 3
dclick expb/items 0
state expb/expression
click expb/cancel
expbhost close
# The simple tree has no matrices.
expbhost open simple
state expb/categories
show expb/categories
click expb/cancel
expbhost close
# bayessum lists e(parnames) in braces and the two likelihood terms; bayes
# the words of s(params); both describe them alike.
type program define setpar, eclass
key Return
wait
type ereturn local parnames "a b"
key Return
wait
type end
key Return
wait
type program define setps, sclass
key Return
wait
type sreturn local params "p q"
key Return
wait
type end
key Return
wait
type setpar
key Return
wait
type setps
key Return
wait
expbhost open parameter bayessum
show expb/items
show expb/description
dclick expb/items 0
state expb/expression
click expb/cancel
expbhost close
expbhost open parameter bayes bayessum
show expb/items
show expb/description
click expb/cancel
expbhost close
# Hidden and historical results are never listed. Values are cut to 251
# bytes (saved results to 49) and marked "..."; a character that does not
# fit whole is left out, and the value is still marked.
type program define rhid, rclass
key Return
wait
type return scalar vis = 1
key Return
wait
type return hidden scalar hid = 2
key Return
wait
type return historical local old "x"
key Return
wait
type return local shown "y"
key Return
wait
type end
key Return
wait
type rhid
key Return
wait
type program define setlong, eclass
key Return
wait
type ereturn local longmac "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"
key Return
wait
type end
key Return
wait
type setlong
key Return
wait
type local long aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
key Return
wait
type local cut bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbé
key Return
wait
expbhost open
pick expb/categories 25
show expb/items
pick expb/categories 26
show expb/items
pick expb/categories 22
show expb/description
pick expb/categories 47
click expb/items long
show expb/description
click expb/items cut
show expb/description
click expb/cancel
expbhost close
# e(Cns) is listed only under version 11 or later.
type program define pc, eclass
key Return
wait
type matrix b = (1,2)
key Return
wait
type matrix V = I(2)
key Return
wait
type matrix C = (1,0,1)
key Return
wait
type matrix colnames b = a c
key Return
wait
type matrix colnames V = a c
key Return
wait
type matrix rownames V = a c
key Return
wait
type matrix colnames C = a c _cons
key Return
wait
type ereturn post b V C
key Return
wait
type end
key Return
wait
type pc
key Return
wait
expbhost open
pick expb/categories 23
show expb/items
click expb/cancel
expbhost close
type version 10
key Return
wait
expbhost open
pick expb/categories 23
show expb/items
click expb/cancel
expbhost close
