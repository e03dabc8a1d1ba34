* global macros written from Trelm are seen by the command language
trelm: ov_global("mymac","hello")
display "$mymac"
trelm: ov_global("mymac")
trelm: ov_global("  mymac  ")
trelm: ov_global("nosuch")
* the line's own macros expand before the built-in sees its argument
trelm: ov_macroexpand("a $" + "mymac b")
* read-only objects refuse writes and say nothing more
trelm: ov_global("c(type)","x")
trelm: ov_global("e(b)","x")
trelm: ov_global("e(V)","x")
trelm: ov_global("e(sample)","x")
trelm: ov_global("e(sample)")
* malformed references
trelm: ov_global("r( x)")
trelm: ov_global("")
trelm: ov_global("q(x)")
trelm: ov_global("r(x")
trelm: ov_global("r()")
trelm: ov_global("1abc")
trelm: _ov_global("r( x)", "a")
trelm: ov_global(5)
trelm: ov_global(("a","b"))
trelm: ov_global("a", 5)
* c() values
trelm: ov_global("c(type)")
trelm: ov_global("c(N)")
trelm: c("type")
trelm: c("maxvar") > 0
trelm: c("nosuch")
trelm: eltype(c("nosuch"))
* r(), return(), e() and s() macros with their categories
trelm: ov_global("r(m)","t","12.1"); ov_global_hcat("r(m)")
return list, all
trelm: ov_global("r(h)","secret","hidden"); ov_global_hcat("r(h)")
trelm: ov_global("r(m)")
trelm: ov_global("r(m)",""); ov_global_hcat("r(m)")
trelm: ov_global("r(m)")
trelm: ov_global_hcat("mymac"), ov_global_hcat("c(type)")
trelm: ov_global("r(q)","t","15")
trelm: ov_global("r(q)","t","loud")
trelm: ov_global("r(q)","t",("a","b"))
trelm: ov_global("s(x)","sval","hidden"); ov_global("s(x)"); ov_global_hcat("s(x)")
trelm: _ov_global("e(title)","est")
trelm: ov_global("e(title)"), ov_global_hcat("e(title)")
trelm: ov_sclear(); ov_global("s(x)")
trelm: ov_rclear(); ov_global("r(h)")
trelm: ov_eclear(); ov_global("e(title)")
* characteristics of the dataset and of variables
set obs 2
gen x = 1
trelm: ov_global("_dta[note1]","about the data"); ov_global("  _dta [ note1 ] ")
char list
trelm: ov_global("x[lab]","a var char"); ov_global("x[lab]"), ov_global_hcat("x[lab]")
trelm: ov_global("nosuchvar[lab]","a")
trelm: ov_global("x[lab]x","a")
trelm: ov_global("x[1lab]","a")
* locals of the calling program
program define showlocal
    trelm: ov_local("inner","set in trelm")
    display "`inner'"
    local mine "from the program"
    trelm: ov_local("mine")
    trelm: ov_local("long", "x"*60000); ov_local("long") == "x"*c("macrolen")
end
showlocal
display "`inner'"
trelm: ov_local("", "a")
trelm: ov_local("abcdefghijabcdefghijabcdefghijab", "a")
trelm: ov_local("a-b", "a")
trelm: ov_local("a", 1)
