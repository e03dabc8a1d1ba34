* operators split at the lowest precedence, left to right
trelm: 10-4-3
trelm: 2+3/4^2
trelm: 8/4/2
trelm: 1+2 == 3 & 2 < 1 | 1
trelm: -2^2
trelm: 2^3^2
trelm: 2^-1
trelm: 3/-2
trelm: -.a
trelm: 1, 2 \ 3, 4
trelm: (1 \ 2), (3 \ 4)
* a = b = c assigns to both and shows nothing
trelm: a = b = 3
trelm: a + b
trelm: (void) a + 1
* the conditional takes its rightmost ? first
trelm: 1 ? "yes" : "no"
trelm: 0 ? 1 : 0 ? 2 : 3
trelm: 1 ? 2 : 3 ? 4 : 5
* strings join
trelm: "hi" + "there"
* postfix increments act after the expression, prefix ones at once
trelm: i = 1
trelm: j = i++
trelm: j, i
trelm: ++i
trelm: i--
trelm: i
* an expression may go on over lines after an operator or inside brackets
trelm x = 1 +
2
trelm: x
* compile errors
trelm: "ab" - "c"
trelm: "ab" * "c"
trelm: 1 > "a"
trelm: -"a"
trelm: !"a"
trelm: *1
trelm: "s" ? 1 : 2
trelm: 1 ? 2
trelm: (1]
trelm: x)+(1
trelm: 1 2
trelm: x y
trelm: 1 #-1
trelm: abs()
trelm: &abs()
trelm: f(1).y
trelm: 1 = 2
trelm: f(x) = 1
trelm: x[1,2,3]
trelm: x[|"a"|]
trelm: x.y
trelm: x->y
trelm: NULL + 1
trelm: 1++
trelm: (x+1)++
trelm: x++ + x++ + x++ + x++ + x++ + x++ + x++ + x++ + x++
trelm: (pointer) 1
trelm: (class K) 1
trelm: y = 1 + if
