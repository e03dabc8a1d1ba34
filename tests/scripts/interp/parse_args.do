* expand splits elements, global qualifiers and options; canonicalize rebuilds the line
local M `"(scatter y x, mc(red)) (line y x) if z>0, title(T)"'
_parse expand S G : M
display `"[`S_1'] [`S_2'] [`S_n'] [`G_if'] [`G_op'] [`G_in']"'
_parse canon back : S G
display `"[`back']"'
assert `"`back'"' == `"`M'"'
* elements separated by || , and qualifiers after them
local M "scatter y x || line y x, sort || , legend(off)"
_parse expand a b : M
display `"`a_n' [`a_1'] [`a_2'] [`b_op']"'
local M "(scatter y x) in 1/10 if (a|b) & c>2 [aw=w], ti(hi)"
_parse expand a b : M, gweight
display `"`a_n' [`a_1'] [`b_if'] [`b_in'] [`b_wt'] [`b_op']"'
_parse canonicalize out : a b, gweight drop
display `"[`out'] [`a_n'] [`a_1'] [`b_wt']"'
* common() moves matching element options to the global options
local M "(scatter y x, ti(A) mc(red) noleg) (line y x, leg)"
_parse expand e g : M, common(TItle() LEGend)
display `"[`e_1'] [`e_2'] [`g_op']"'
_parse expand e g : M, common(noLEGend)
display `"[`e_1'] [`e_2'] [`g_op']"'
* an empty or undefined text gives no elements
local g_op stale
_parse expand e g : nothing
display `"[`e_n'] [`g_op']"'
* one element alone comes back without parentheses
local M "scatter y x, mc(red)"
_parse expand e g : M
_parse canon out : e g
display `"[`out']"'
* failures: unbalanced groups, repeated qualifiers, empty ones, stray commas
local M "(scatter y x"
capture noisily _parse expand e g : M
display `"`e_n'"'
foreach t in `"(a) if x if y"' `"(a) in 1 in 2"' `"(a) if"' `"(a), b , , c"' `"a "b"' {
    local M `"`t'"'
    capture noisily _parse expand e g : M
    display _rc
}
local M "(a) [aw=1] [fw=2]"
capture noisily _parse expand e g : M, gweight
capture noisily _parse expand e g M
display _rc
capture noisily _parse explode e g : M
display _rc
capture noisily _parse expand e g : M, common(tiTle())
display _rc
capture noisily _parse expand e g : M, bogus
display _rc
local e_n 2.5
capture noisily _parse canon out : e g
display _rc
local e_n
capture noisily _parse canon out : e g
display _rc
* comma splits at the first comma outside groups
local M "a(b,c) d, e"
_parse comma L R : M
display `"[`L'] [`R']"'
local M "{a,b} c"
_parse comma L R : M
display `"[`L'] [`R']"'
_parse comma L R : M, bindcurly
display `"[`L'] [`R']"'
local M "a(b, c"
_parse comma L R : M
display `"[`L'] [`R']"'
* expandarg repeats elements up to n()
local A "a = ..."
_parse expandarg out : A, option(mcolor) n(4)
display `"[`out']"'
local A `""x y" b"'
_parse expandarg out : A, option(mcolor) n(4)
display `"[`out']"'
local A "red blue..."
_parse expandarg out : A, option(mcolor) n(3)
display `"[`out']"'
local A "a ... b"
capture noisily _parse expandarg out : A, option(mcolor) n(4)
capture noisily _parse expandarg out : A, option(mcolor)
display _rc
capture noisily _parse expandarg out : A, n(3)
* factor distributes an option over p1(), p2(), ...; factordot expands pstar()
local A ", mc(red blue ...)"
_parse factor out : A, option(MColor)
display `"[`out']"'
_parse factordot out2 : out, n(4)
display `"[`out2']"'
local A "scatter y x, p1(mcolor(green)) msize(small) mcol(red . "dark blue" =)"
_parse factor out : A, option(MColor) to(mc(X))
display `"[`out']"'
_parse factor out : A, option(MColor) to(mc(X)) rmquotes
display `"[`out']"'
local A ", p3(a) mc(red)"
capture noisily _parse factor out : A, option(MColor) n(2)
display _rc
capture noisily _parse factor out : A, option(MColor) to(Y)
display _rc
local A ", mc(a ... b)"
capture noisily _parse factor out : A, option(MColor)
* combine merges repeated p-options; combop one named option
local A ", p1(a) p2(b) p1(c)"
_parse combine out : A
display `"[`out']"'
local A "no comma here"
_parse combine out : A
display `"[`out']"'
capture noisily _parse combine out : A, n(2)
local A "x ti(a), ti(b) mc(red) title(c)"
_parse combop out : A, option(TItle)
display `"[`out']"'
_parse combop out : A, option(TItle) rightmost
display `"[`out']"'
_parse combop out : A, option(TItle) opsin
display `"[`out']"'
* an empty source drops the result
local out keep
_parse combine out : nothing
display `"[`out']"'
