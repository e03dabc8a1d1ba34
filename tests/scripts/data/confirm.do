* confirm existence: anything at all
confirm existence x
confirm existence
confirm e   
* confirm names: valid names that are not reserved words
confirm names a _b2 long_name
confirm names 2a
confirm names a if b
confirm names double
confirm names
* numbers and integers
confirm number -3.5e2
confirm number 1.0x+3
confirm n .
confirm number abc
confirm number 3 4
confirm number
confirm integer number 3.5
confirm integer number -12
confirm integer number +7
confirm integer number -
confirm integer n
confirm new number 3
* variables of a kind
set obs 2
generate str5 s = "x"
generate long n = 1
generate double dbl = 1
confirm variable s n dbl
confirm v nosuch
confirm numeric variable s
confirm numeric variable n dbl
confirm string variable s
confirm str variable n
confirm str# variable s
confirm str5 variable s
confirm str6 variable s
confirm long variable n
confirm byte variable n
confirm float variable dbl
confirm double variable dbl
confirm variable
confirm varied variable s
* abbreviations unless exact
confirm variable db
confirm variable db, exact
confirm variable dbl, exact
* new variables
confirm new variable a b
confirm new variable a a
confirm new variable n
confirm new variable 1x
* files
shell printf 'x' > confirm_here.txt
confirm file confirm_here.txt
confirm file "confirm_here.txt."
confirm file confirm_none.txt
confirm new file confirm_here.txt
confirm new file /no/dir/f
confirm new file confirm_new.txt
shell ls confirm_new.txt 2>/dev/null || echo no file left behind
confirm file
confirm file confirm_here.txt more
confirm new file confirm_new.txt more
confirm old file confirm_here.txt
shell printf 'home' > ~/confirm_home.txt
confirm file ~/confirm_home.txt
shell rm -f confirm_here.txt
* display formats
confirm format %9.2f
confirm format %9.2q
confirm numeric format %9.2f
confirm numeric format %9s
confirm string format %-12s
confirm string format %~12s
confirm str format %9.2f
confirm date format %td
confirm date format %-tdDD/NN/CCYY
confirm date format %9.2f
confirm ts format %tm
confirm ts format %td
confirm ts format
confirm format
confirm format %9.2f %9.2f
* matrices and scalars
scalar sc = 3
confirm scalar sc
confirm scalar sc nosuch
confirm scalar
confirm scalar r(nothing)
confirm matrix nosuch
confirm matrix e(b)
confirm matrix
* unknown words, and under by
confirm something x
confirm new thing x
sort n
by n: confirm existence x
shell rm -f ~/confirm_home.txt
