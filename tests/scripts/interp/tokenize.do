* tokenize splits a text at blanks into the local macros 1, 2, 3, ...
tokenize a "b c" d
macro list _1 _2 _3
macro list _4
* parse characters are tokens of their own; blanks in front of a token are skipped
tokenize "a,b c", parse(", ")
macro list _1 _2 _3 _4
* a number left from before is deleted
tokenize "a,b c", parse(",")
macro list _1 _2 _3
macro list _4
tokenize x<=5, parse("=<>")
macro list _1 _2 _3
tokenize a b, p(" ")
macro list _1 _2
* an empty string keeps its number
tokenize one "" three
macro list _1 _3
macro list _2
* without a text every number goes
tokenize
macro list _1
* in a program, on its own arguments
program define args3
  tokenize `"`0'"'
  macro list _1 _2 _3
end
args3 one "two three" four
program define commas
  parse "`0'", parse(",")
  local r "1=`1' 2=`2' 3=`3'"
  macro list _r
end
commas x y, opt(1)
program define unquoted
  parse , parse(" ")
  macro list _1 _2
end
unquoted p q
* the older parse checks the arguments against specifications the program writes
program define oldparse
  local if "opt"
  local options "Detail"
  parse "`0'"
  local r "if=`if' detail=`detail'"
  macro list _r
end
oldparse if 1, d
oldparse , bogus
program define oldbad
  local varlist "opt bogus"
  parse "`0'"
end
oldbad
* mistakes
tokenize "unclosed
tokenize `"unclosed"
tokenize a, bogus
tokenize a, parse("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
* before version 6 the text must be quoted
program define old5
  version 5
  parse , parse(" ")
end
old5 p q
