* tokenize splits at blanks or at the parse characters into 1, 2, ...; a
* number left from an earlier split goes, a name like 04 stays.
* show lists 1 to 5 and the leftovers 12 and 04.
macro drop _all
global show display `"[\`1'] [\`2'] [\`3'] [\`4'] [\`5'] [\`12'] [\`04']"'
local 4 left over
local 12 left over
local 04 kept
tokenize a "b c" d
$show
tokenize "a,b c", parse(", ")
$show
tokenize "a,b c", parse(",")
$show
tokenize x<=5, parse("=<>")
$show
tokenize a!=b, p("!=")
$show
tokenize `"a "b" c"'
$show
tokenize a "" c
$show
tokenize x"y,z"w v, parse(",")
$show
tokenize    lead   trail   
$show
tokenize
$show
* Text and option errors.
tokenize "abc
tokenize `"abc"
tokenize a, bogus
tokenize "a" b
parse "abc
* parse splits the arguments (the local 0) or a quoted text.
macro drop _all
global show display `"[\`1'] [\`2'] [\`3'] [\`4'] [\`5'] [\`12'] [\`04']"'
local 0 p, q
parse , parse(",")
$show
parse "u v", parse(" ")
$show
* Before version 6 the text must be quoted.
version 5
parse , parse(",")
parse "a b", parse(" ")
$show
version 14.2
