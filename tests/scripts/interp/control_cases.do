* Loops go through their values; the loop macro is gone afterwards.
local s
forvalues i = 1/3 {
local s `s'[`i']
}
display "`s' [`i']"
local s
forvalues i = 10(-2)1 {
local s `s'[`i']
}
display "`s'"
local s
forvalues i = 1 3 to 9 {
local s `s'[`i']
}
display "`s'"
local s
forvalues i = 0(.25)1 {
local s `s'[`i']
}
display "`s'"
local s
forvalues i = 5/1 {
local s `s'[`i']
}
display "[`s']"
local s
forv i = -1/1 {
local s `s'[`i']
}
display "`s'"
local s
foreach x in a `"b c"' "d" {
local s `s'[`x']
}
display "`s' [`x']"
local s
foreach x of numlist 1/3 10 {
local s `s'[`x']
}
display "`s'"
local s
foreach x of any p q {
local s `s'[`x']
}
display "`s'"
local s
foreach x in {
local s `s'[`x']
}
display "[`s']"
local s
foreach x in a b c {
local s `s'[`ferest()']
}
display "`s'"
local s
forvalues i = 1/2 {
forvalues j = 1/2 {
local s `s'[`i'`j']
}
}
display "`s'"
local s
foreach x in a b {
foreach y in c d {
local s `s'[`x'`y'`ferest()']
}
local s `s'<`ferest()'>
}
display "`s'"
* foreach of a local or global macro walks the macro itself.
global G g1 g2
local L p `"q r"'
local s
foreach x of local L {
local s `s'[`x']
}
display "`s'"
local s
foreach x of loc L {
local s `s'[`x']
}
display "`s'"
local s
foreach x of global G {
local s `s'[`x']
}
display "`s' [$G]"
local s
foreach x of local undefined {
local s `s'[`x']
}
display "[`s']"
local s
foreach x of local L {
local s `s'[`x']
local L p q z
}
display "`s'"
* while tests its condition afresh; a false one reads the block through.
local i 0
local s
while `i' < 3 {
local i = `i' + 1
local s `s'[`i']
}
while 0 {
local s never
}
display "`s'"
* continue skips the rest of the body; with break it ends the loop.
local s
forvalues i = 1/5 {
if `i' == 3 continue
local s `s'[`i']
}
display "`s'"
local s
forvalues i = 1/5 {
if `i' == 3 continue, break
local s `s'[`i']
}
display "`s'"
local s
forvalues i = 1/5 {
if `i' == 3 continue, br
local s `s'[`i']
}
display "`s'"
local s
forvalues i = 1/5 {
if `i' == 3 continue, nobreak
local s `s'[`i']
}
display "`s'"
local s
foreach i in 1 2 3 {
if `i' == 2 {
continue
local s `s'never
}
local s `s'[`i']
}
display "`s'"
local s
forvalues i = 1/3 {
forvalues j = 1/3 {
if `j' == 2 continue, break
local s `s'[`i'`j']
}
}
display "`s'"
local s
forvalues i = 1/3 {
if `i' == 2 {
continue, break
}
else local s `s'[`i']
}
display "`s'"
local i 0
local s
while 1 {
local i = `i' + 1
if `i' > 3 continue, break
local s `s'[`i']
}
display "`s'"
continue
forvalues i = 1/2 {
continue, now
}
* An error in the body ends the loop after reading it through.
local s
foreach x in a b {
local s `s'[`x']
error 459
local s `s'never
}
local t after
display "`s' [`x'] `t'"
* if and else: one-line and block forms, chains, and nesting.
local s
if 1 local s yes
if 0 local s no
display "`s'"
local s
if "a" < "b" local s yes
display "`s'"
if 2 > 1 {
local s a
local s `s'b
}
display "`s'"
if 0 {
local s a
}
else local s b
display "`s'"
if 1 {
local s a
}
else local s b
display "`s'"
if 0 {
local s a
}
else {
local s b
}
display "`s'"
if 0 {
}
else if 1 {
local s c
}
else {
local s d
}
display "`s'"
if 1 {
local s a
}
else if 1 {
local s c
}
else {
local s d
}
display "`s'"
if 0 {
}
else if 0 {
}
else {
local s d
}
display "`s'"
local s
if 1 {
if 0 {
}
}
else local s outer
display "[`s']"
if 0 local s a
else local s b
display "`s'"
if 0 if 1 {
local s never
}
local s after
display "`s'"
local s
if 1 else
if 1
if 1 { local s a
if 1 error 459
display "[`s']"
* Loop headers and their errors.
forvalues i = 1(0)3 {
}
forvalues i = 1/3
while 1 { local s 1
foreach x of bogus a {
}
foreach x of local L extra {
}
foreach x of numlist 3/1x {
}
display "next"
local w forvalues
`w' i = 1/2 {
* foreach of a varlist or a newlist; the new names make no variables.
set obs 1
generate price = 1
generate mpg = 1
generate make = 1
local s
foreach v of varlist make price {
local s `s'[`v']
}
display "`s'"
local s
foreach v of var mpg-make {
local s `s'[`v']
}
display "`s'"
local s
foreach v of varlist _all {
local s `s'[`v']
}
display "`s'"
local s
foreach v of varlist pri {
local s `s'[`v']
}
display "`s'"
local s
foreach v of newlist a1 b2 {
local s `s'[`v']
}
display "`s'"
local s
foreach v of new a1-a3 {
local s `s'[`v']
}
display "`s'"
foreach v of varlist nosuch {
}
foreach v of varlist price if 1 {
}
foreach v of newlist mpg {
}
display c(k)
* Under version 7 a block starts at its brace, on the same line or not.
version 7
local s
if 1 { local s a }
if 0 { local s b }
display "`s'"
if 1 local s c
local s
forvalues i = 1/3 { local s `s'[`i']
local s `s'.
}
display "`s'"
