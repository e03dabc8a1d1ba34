* A malformed macro command fails and leaves the old values.
local i 1
local s abc
local
local +
local ++
local +-i
local ++i j
global ++i
local ++nosuch
local --s
global _x 1
local a.b 1
c_local y 1
local x "abc
local x `"abc"
local x : nosuchfunction
macro
macro dro x
macro list nosuch
macro list _nosuch
macro list _all x
macro list 1x
macro drop
macro drop a 1x
macro shift -1
macro shift 1 2
tempvar a.b
gettoken a
gettoken a b c
gettoken a : s extra
gettoken (foo) a : s
gettoken a : s, bogus
gettoken a : s, qed(qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq)
macro list _s _i
* A failed counter is replaced by nothing and the command runs.
local j x`++nosuch'y
display "`j'"
local t abc
local j `t++'
display "`t'"
* Defining: the text as written, an expression's value, abbreviations.
local x "a" "b"
macro list _x
local x   spaced   out   
display "[`x']"
local x `"say "hi""'
macro list _x
local x = "abc"
macro list _x
local x = 2+2
macro list _x
local x = 1/0
macro list _x
local x = 1/3
macro list _x
local x = "ab" + "cd"
macro list _x
local 1 a
macro list _1
loc y 7
macro list _y
gl g hello
macro list g
macro define _m 1
macro list _m
ma de g2 2
macro list g2
local x
macro list _x
local y ""
macro list _y
local i 5
local j `i++'
macro list _j _i
local ++i
macro list _i
local --i
macro list _i
* c_local sets a local of the caller, or drops it.
program setup
c_local up 1
end
program dropup
c_local up
end
setup
macro list _up
dropup
macro list _up
* Listing shows the values from column 17; dir is list _all. (The system
* globals that name the machine are set to fixed texts first.)
macro drop _all
global S_OSDTL osdtl
global S_MACH mach
global a 1
global abcdefghijklmnop long name
global abcdefghijklmn fits
local l local
macro list
macro dir
macro list _l a
* drop keeps the system globals S_ADO and its kin under S_*.
global S_FOO v
global xa v
global xb v
global y v
local xa v
local z v
macro drop S_*
display "[$S_ADO] [$S_FOO]"
macro drop x* nosuch
display "[$xa][$xb][$y][`xa']"
macro drop _x*
display "[`xa']"
global S_BAR v
macro drop _all
display "[$y][`z'][$S_BAR][$S_ADO]"
* shift renumbers the positional locals.
local 1 a
local 2 b
local 4 d
macro shift
display "[`1'][`2'][`4']"
local 2 c
local 3 e
macro shift 2
display "[`1'][`2']"
macro shift 0
display "[`1']"
* tempvar, tempname and tempfile give names of their own.
tempvar a b
tempname c
tempfile f
display "`a' `b' `c'"
tempvar
* args names the positional arguments.
macro drop _all
local 1 first
local b old
args a b
display "[`a'][`b']"
* gettoken splits off one token.
local line a b c
local q `""x y" z"'
local p (x (y)) z
local u (x [y) z
local c k=v, rest
global g one two
gettoken first rest : line
macro list _first _rest _line
gettoken line : line
macro list _line
gettoken (global) h (local) t : (global) g
macro list h _t
gettoken a b : q, qed(w)
macro list _a _b _w
gettoken a b : q, quotes
macro list _a _b
gettoken a b : p, match(m) bind
macro list _a _b _m
gettoken a b : p
macro list _a _b
gettoken a b : c, parse(",")
macro list _a _b
gettoken a b : c, parse("=") qed(w)
macro list _a _b _w
local a old
local b old
gettoken a b : nosuch
display "[`a'][`b']"
local a old
gettoken a b : u, match(m) qed(w)
display "[`a'][`w']"
* A do-file's arguments are its positional locals.
run ../../fixtures/macro_args.do one
display "[`got'] [`n'] [`a']"
