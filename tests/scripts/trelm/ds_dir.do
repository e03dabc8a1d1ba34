* Globals by kind, matched by wildcard pattern
global S_A one
global S_B two
global T x
scalar n1 = 1
scalar s1 = "s"
matrix M1 = (1,2)
trelm: d=ov_dir("global","macro","S_?"); d[order(d, 1)]
trelm: ov_dir("global","macro","T"), ov_dir("global","numscalar","*1"), ov_dir("global","strscalar","*1"), ov_dir("global","matrix","M*")
trelm: ov_dir("local","matrix","*")
trelm: rows(ov_dir("global","macro","nomatch*")), cols(ov_dir("global","macro","nomatch*"))
* Saved results, plain or adorned
set obs 3
gen x = _n
summarize x
trelm: ov_dir("r()","numscalar","N",1), ov_dir("r()","numscalar","N")
trelm: d=ov_dir("r()","numscalar","m*",1); d[order(d, 1)]
trelm: ov_dir("s()","numscalar","*")
trelm: ov_dir("e()","macro","*")
* Characteristics of one owner, and all of them
char _dta[note1] hello
char x[lab] world
trelm: ov_dir("char","_dta","*",1)
trelm: ov_dir("char","x","*"), ov_dir("char","x","*",1)
trelm: d=ov_char_dir(); d[order(d, 1)]
trelm: ov_char_rm(); rows(ov_char_dir())
char list
* Argument errors
trelm: ov_dir("R()","macro","*")
trelm: ov_dir("global","bad","*")
trelm: ov_dir("char","a b","*")
trelm: ov_dir("global","macro",1)
trelm: ov_dir("global","macro","*","1")
