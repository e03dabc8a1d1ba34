* A body's lines are prompted with their numbers as they were typed: a line
* the reader passes over (empty, "*", a "#" line) takes its number too, in a
* loop, in an if block and a loop inside it, in a program and under input.
forvalues i = 1/2 {
* star

   * indented star
#review 1
#delimit ;
display "typed `i'"
if `i' == 2 {
* in the if block
display "if"
}
else {

display "else"
}
forvalues j = 1/1 {
* nested
display "nested `j'"
}
}
foreach w in a {
* star
display "`w'"
}
local k 0
while `k' < 1 {

local ++k
}
program define typed_body
* star

display "typed body"
end
typed_body
input x
1

* star
2
end
list, noobs
drop _all
* The same in a do-file, where comments and "#delimit" lines are passed
* over too and lines joined by "///" or a block comment are one line: run
* with its lines shown, included, and run with them hidden.
tempname f
file open `f' using numbered.do, write replace
file write `f' "forvalues i = 1/1 {" _n "* star" _n _n "   // slashes" _n "/* block */" _n
file write `f' "/* block" _n "   over two lines */" _n `"display "joined" ///"' _n `"   " line""' _n
file write `f' "#delimit ;" _n `"display "semicolon"; display "two";"' _n "#delimit cr" _n
file write `f' "if 1 {" _n "// in the if" _n `"display "if""' _n "}" _n
file write `f' "forvalues j = 1/1 {" _n "/* nested */" _n `"display "nested""' _n "}" _n "}" _n
file write `f' "program define file_body" _n "// slashes" _n _n "/* block */" _n `"display "file body""' _n "end" _n
file write `f' "file_body" _n "program drop file_body" _n
file write `f' "input y" _n "// slashes" _n "1" _n _n "end" _n "list, noobs" _n "drop _all" _n
file close `f'
do numbered.do
include numbered.do
run numbered.do
