* Broadcasting: same shape, a scalar, a row or a column on either side
trelm: (1,2\3,4) :+ (10,20\30,40)
trelm: 2 :* (1,2\3,4)
trelm: (1,2\3,4) :- 1
trelm: (1,2\3,4\5,6) :* (10\100\1000)
trelm: (1,2\3,4) :/ (2,4)
trelm: (1,2,3) :+ (1,2,3\4,5,6)
trelm: (2\3) :* (1,2,3\4,5,6)
trelm: J(0,3,1) :+ (1,2,3)
trelm: (1,2):+(1\2\3)
trelm: (1,2,3) :* (1,2)
* Missing values, division by zero and overflow give "."
trelm: 1 :/ 0
trelm: (., .a, 1) :+ 1
trelm: 1e300 :* 1e300
trelm: (2, -8, .) :^ (3, 1/3, 2)
trelm: (0, 1, .) :& (1, 1, 1)
trelm: (0, 0, .) :| (0, 1, 0)
* Comparisons: missing values are large; strings compare bytewise
trelm: (1, ., 3) :> (0, 5, 3)
trelm: (1, ., .a) :== (1, ., .)
trelm: (1,2,3) :>= 2
trelm: (1,2,3) :!= 2
trelm: "a" :< ("ab", "b", "")
trelm: ("b", "") :<= "a"
trelm: ("x" \ "y") :== ("x", "y")
* Complex operands
trelm: (1+2i, 3) :* 1i
trelm: (1+2i) :+ (1, 2)
trelm: (1+2i) :- (. + 1i)
trelm: (4+2i) :/ 2
trelm: (1+2i) :== 1
trelm: 1 :== (1+0i)
trelm: (1+2i) :!= (1+2i, 1)
* Strings: concatenation and repetition
trelm: ("a", "b") :+ "x"
trelm: "ab" :* 3
trelm: "ab":*2.5
trelm: 3 :* "ab"
trelm: "ab" :* (-1, ., 1)
trelm: ("ab" \ "c") :* (1, 2)
trelm: "ab" :* 1073741824
trelm: "ab" :* "c"
* Operands of the wrong type
trelm: s = "ab"
trelm: s :+ 1
trelm: s :- s
trelm: s :> 1
trelm: (1+2i) :< 1
trelm: (1+2i) :== "a"
trelm: (1+2i) :& 1
trelm: x = (1,2)
trelm: p = &x
trelm: p :== p
trelm: p :+ 1
trelm: x
