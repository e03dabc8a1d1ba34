display
display "hello"
display `"say "hi""'
display "a","b"
display "a",,"b"
display "a" "b"
display 1/3
display %9.2f 1/3
display %9.2f 1/3 1/3
display %5s "ab" "|"
display %-5s "ab" "|"
display %~6s "ab" "|"
display %~5s "ab" "|"
display %5s 12
display %9.2f "ab"
display %9.2q 1
display 2 "x" 3
display "a" + "b"
display "abc" == "abc"
display _dup(3) "ab"
display _dup(2) _char(65)
display _dup(2) _char(233)
display _char(0)
display _char(256)
display _dup(-1) "a"
display _dup "a"
display _skip(3) "x" _column(10) "y"
display "abc" _col(2) "d"
display _skip(400) "|"
display _skip(401)
display _skip(-3) "a"
display _skip(2
display _skip(x)
display "a" _newline "b"
display "a" _n(2) "b"
display _dup(2) _n "b"
display _quote "q" _quote
display _continue "open "
display "close"
display _page "p"
display as text "t" as result 5 as error "e" in input "i" as ovtx "o"
display as blah "x"
display _asis "{bf:x}"
version 6: display "{bf:x}" _col(5) "y"
di_g "hidden"
set di_g on
di_g "shown"
display nosuchname
display 1 +
set obs 3
generate x = _n * 10
generate str5 s = "v" + "w"
display x
display x[2] "," s
display _request(answer)
forty two  
display "$answer|"
display _request2(raw)
  spaced  
display "$raw|"
display "before " _request(_loc) "after"
local part
display "`loc'"
display _request(1bad)
display _request(ok
