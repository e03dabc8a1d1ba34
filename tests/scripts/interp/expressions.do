* Operators and their precedence: power groups to the left, unary minus
* binds looser than power (below version 5 it binds tighter), and
* comparisons chain left to right.
display 2^3^2
display -2^2
version 4: display -2^2
display 1+2*3
display 2*3-4/2
display 8/4/2
display 10-2-1
display 2*-3
display 1<2>3
display 3>2>1
display (1<2)+(2<3)
display !0 + !5
display ~0
* Arithmetic with a missing value, or dividing by zero, gives .
display 5/0
display . + 1
display .a + 1
display .b * 0
display 3 - .z
display -.c
display . ^ 0
display 1e200^2
display 8e307 * 8e307
* Missing values lie above every number, .a below .b; a missing value is true
display . > 1e300
display .a == .b
display .a < .b
display .a >= .
display 1 < .
display . | 0
display 0 | 0
display . & 1
display 1 & 0
display !.
* Strings compare by bytes, a proper prefix first; + joins and * repeats
display "ab" > "a"
display "B" < "a"
display "" == ""
display "" < "a"
display "ab" != "abc"
display "abc" > "abd"
display "ab" + "cd"
display "ab" * 3
display 2 * "ab"
display "ab" * -1 + "|"
display "ab" * . + "|"
display "ab"*2.9 + "c"
display "a" + "b" == "ab"
* Names are variables first (whole names, then unique abbreviations), then
* scalars; a text like x1e is a name before it is a number
set obs 3
generate x = _n
generate x1e = 5
generate abc = 1
generate abd = 2
generate longname = 7
generate str5 s = "a"
replace s = "b" in 2
display x1e-5
display 1e5
display lon
scalar sv = 5
display sv
scalar x = 100
display x
display scalar(x)
* Each observation sees its own values; a subscript outside the data gives .
display x[_n+1]
display x[0]
display x[4]
display s[2] + "|"
display s[5] + "|"
generate v = x*10
generate w = 10-x-1
generate z = (x==2)+_N
generate up = x[_n+1]
list x v w z up
* Values folded when the expression is compiled
display %17.15f c(pi)
display %17.15f _pi
display byteorder()
display maxlong()
display epsdouble() == 2^-52
display _caller()
display r(nosuch)
display e(sample)
display has_eprop(b)
display c(dirsep)
display ("male":sexlbl)
* Errors, with their messages and return codes
display foo(1)
display ty(2000)
display max(1)
display mod(1)
display abs()
display runiform(1)
display maxdouble(1)
display abs("a")
display "a" - "b"
display 1 + "a"
display -"a"
display cond(x,1,"b")
display (1
display abs(1
display 1)
display x]
display "abc
display 1+
expr_query =
display ()
display c(nosuch)
display nosuch
display nosuch[1]
display a
display 2x
display missing(missing(x))
expr_query _n[1]
display e(b)
display _b[x]
display [eq]_b[x]
display L.x
display i.x
display d(31feb2000)
display tc(10:61)
display tin(1,2)
display r(1x)
