* Variables x y z a b c (x = 1..5), s (str10) and n (long); 5 observations.
set obs 5
generate x = _n
generate y = 0
generate z = 0
generate a = 0
generate b = 0
generate c = 0
generate str10 s = ""
generate long n = 0
* Each case: the arguments in the local 0, the descriptor after syntax, and
* the macros it leaves.
macro drop _all
local 0 `"x y if x>0, d"'
syntax varlist [if] [in] [, Detail]
display `"[`varlist'] [`if'] [`in'] [`detail']"'
macro drop _all
local 0 `"x y in 2/4, de"'
syntax varlist [if] [in] [, Detail]
display `"[`varlist'] [`if'] [`in'] [`detail']"'
macro drop _all
local 0 `"x in 3"'
syntax varlist [if] [in] [, Detail]
display `"[`varlist'] [`if'] [`in'] [`detail']"'
macro drop _all
local 0 `"if x > 1 in 2/l using f.txt"'
syntax [if/] [in/] [using/]
display `"[`if'] [`in'] [`using']"'
macro drop _all
local 0 `"using "my file""'
syntax [using]
display `"[`using']"'
macro drop _all
local 0 `"x = y + 1"'
syntax [varlist] [=exp]
display `"[`exp'] [`weight']"'
macro drop _all
local 0 `"x = y + 1"'
syntax [varlist] [=/exp]
display `"[`exp']"'
macro drop _all
local 0 `"= "a" + s"'
syntax [=exp]
display `"[`exp']"'
macro drop _all
local 0 `"x [w=y]"'
syntax varlist [fweight aweight]
display `"[`weight'] [`exp']"'
macro drop _all
local 0 `"x [aw = y*2]"'
syntax varlist [fweight aweight]
display `"[`weight'] [`exp']"'
macro drop _all
local 0 `"x [iw=y]"'
syntax varlist [iweight/]
display `"[`weight'] [`exp']"'
macro drop _all
local 0 `"a-c"'
syntax varlist(ts)
display `"[`varlist']"'
macro drop _all
local 0
syntax [varlist]
display `"[`varlist']"'
macro drop _all
local 0
syntax [varlist(default=none)]
display `"[`varlist']"'
macro drop _all
local 0 z
syntax [varlist(default=none)]
display `"[`varlist']"'
macro drop _all
local 0 x-z
syntax varlist(min=2 max=3)
display `"[`varlist']"'
macro drop _all
local 0 s
syntax varlist(string)
display `"[`varlist']"'
macro drop _all
local 0 n
syntax varname(numeric)
display `"[`varlist']"'
* First elements that are not variables.
macro drop _all
local 0 `"a b = c, foo(1 2) bar"'
syntax [anything] [=exp] [, *]
display `"[`anything'] [`exp'] [`options']"'
macro drop _all
local 0 `"a b = c, foo(1 2) bar"'
syntax [anything(equalok)] [, *]
display `"[`anything'] [`options']"'
macro drop _all
local 0 `"f(a, b) [1] "q, r" x==1 if x"'
syntax anything [if]
display `"[`anything'] [`if']"'
macro drop _all
local 0 `"t x [aw=y]"'
syntax [anything] [aweight]
display `"[`anything'] [`weight']"'
macro drop _all
local 0 `"a if b in c using d"'
syntax anything(everything)
display `"[`anything']"'
macro drop _all
local 0 `"u v"'
syntax [anything(name=rest)]
display `"[`rest'] [`anything']"'
macro drop _all
local 0 `"p q if x"'
syntax namelist(min=2 max=3) [if]
display `"[`namelist'] [`if']"'
macro drop _all
local 0 9lives
syntax name(local)
display `"[`namelist']"'
macro drop _all
local 0
syntax [namelist]
display `"[`namelist']"'
* Options by kind.
local d [, Detail noCONStant INTeger(integer 5) Size(real 1.5) Title(string) Note(string asis) Cols(numlist integer >0) Vars(varlist) Pass(passthru) Names(namelist) Level(cilevel)]
local 0
syntax `d'
display `"[`detail'] [`constant'] [`integer'] [`size'] [`title'] [`note']"'
display `"[`cols'] [`vars'] [`pass'] [`names'] [`level']"'
local 0 `", det nocons int(-3) s(.25) t("My title" x) n("a b") c(3/1) v(x-y) p(u v) names(k l) l(90)"'
syntax `d'
display `"[`detail'] [`constant'] [`integer'] [`size'] [`title'] [`note']"'
display `"[`cols'] [`vars'] [`pass'] [`names'] [`level']"'
local 0 `", noconstant"'
syntax `d'
display `"[`detail'] [`constant'] [`integer'] [`size'] [`title'] [`note']"'
display `"[`cols'] [`vars'] [`pass'] [`names'] [`level']"'
local 0 `", constant"'
syntax `d'
display `"[`detail'] [`constant'] [`integer'] [`size'] [`title'] [`note']"'
display `"[`cols'] [`vars'] [`pass'] [`names'] [`level']"'
macro drop _all
local 0 `", foo(a (b) "c)") bar d"'
syntax [, Detail *]
display `"[`detail'] [`options']"'
macro drop _all
local 0
syntax [, *]
display `"[`options']"'
* Older versions cut option macro names and numbers.
macro drop _all
version 6.5
local 0 `", s(0.333333333333333) long"'
syntax [, Size(real 1.5) LONGoptionname]
display `"[`size'] [`longopt']"'
version 5
local 0 `", long"'
syntax [, Size(real 1.5) LONGoptionname]
display `"[`longopt']"'
version 14.2
local 0 `", s(0.333333333333333) long"'
syntax [, Size(real 1.5) LONGoptionname]
display `"[`size'] [`longoptionname']"'
* New variables give their types and go unless generated.
macro drop _all
local 0 p int q str5 r
syntax newvarlist
display `"[`varlist'] [`typlist'] "' c(k)
local 0 w, generate
syntax newvarname [, generate]
display `"[`typlist'] [`generate'] "' c(k)
local 0 double w
syntax newvarname(gen)
display `"[`typlist'] "' c(k)
count if w < .
local 0 x
syntax newvarname
* Argument errors.
macro drop _all
local 0 x
syntax varlist(min=2 max=3)
local 0 x y z a
syntax varlist(min=2 max=3)
local 0 x y
syntax varname
local 0
syntax varlist
local 0 x
syntax varlist if
local 0 x s
syntax varlist(numeric)
local 0 n
syntax varlist(string)
local 0 , col(x s)
syntax [, COLumns(varlist numeric)]
local 0 , col(x y)
syntax [, COLumns(varname)]
local 0 , col(nosuch)
syntax [, COLumns(varlist)]
local 0 x, det(1)
syntax varlist [, Detail]
local 0 x, nodetail junk
syntax varlist [, Detail]
local 0 x, detail
syntax varlist
local 0
syntax , INTeger(integer)
local 0 , int(2.5)
syntax , INTeger(integer)
local 0
syntax , Detail
local 0 , c(3 1)
syntax [, Cols(numlist ascending max=2)]
local 0 , c(1/3)
syntax [, Cols(numlist max=2)]
local 0 , names(a)
syntax [, Names(namelist min=2)]
local 0 a b = c
syntax [anything]
local 0
syntax anything(id="thing")
local 0 (a]
syntax anything
local 0 [a)
syntax anything
local 0 f(a
syntax anything
local 0 a)
syntax anything
local 0 `""a"'
syntax anything
local 0 a
syntax namelist(min=2)
local 0 a b
syntax name
local 0 a 1b
syntax namelist
local 0 x [aw=y]
syntax varlist [fweight]
local 0 x = y
syntax [varlist] [fweight]
display `"[`options']"'
* An invalid descriptor is 197.
local 0
syntax varlist(foo)
syntax varlist(min=x)
syntax [varlist
syntax [if] [if]
syntax =exp [aweight]
syntax [aweight] =exp
syntax aweight
syntax [aweight aweight]
syntax [, Detail
syntax , Detail]
syntax [, X(bogus)]
syntax [, Level(real)]
syntax [, N(integer 2.5)]
syntax [, L(numlist ascending descending)]
syntax [, L(numlist min=3 max=2)]
syntax namelist(equalok)
syntax anything(min=2)
syntax varlist junk
syntax [, no]
syntax [, a-b]
syntax [, V(varlist min=0)]
syntax name(name=a-b)
* At most 70 options.
local many [,
forvalues i = 0/69 {
local many `many' o`i'
}
syntax `many']
syntax `many' o70]
* A part the user did not give leaves no macro at all.
macro drop _all
local 0 x
syntax [varlist] [if] [in] [using] [=exp] [, Detail]
display `"[`if'] [`in'] [`using'] [`exp'] [`weight'] [`options'] [`detail']"'
* The older parse reads the specification macros the program wrote.
macro drop _all
local varlist req ex
local if opt
local options Detail
parse "x y if x>1, d"
display `"[`varlist'] [`if'] [`detail']"'
macro drop _all
local varlist req new
parse "v1 v2"
display `"[`typlist'] "' c(k)
* A program gets its own macros and passes them back.
macro drop _all
program define t1
syntax varlist(ts)
c_local out `varlist'
end
t1 a-c
display `"[`out'] [`varlist']"'
* The sort and by index variables are left out of the varlist.
macro drop _all
local 0 x-c
local _sortindex y
local _byindex a
syntax varlist
display `"[`varlist']"'
