* counters
local i 5
local j `i++'
macro list _i _j
local k `++i'
macro list _i _k
local ++i
local --i
local --i
macro list _i
local ++nosuch
local n abc
local ++n
local ++i extra
global ++i
local m x`++nosuch'y
macro list _m
* defining
local x = 1/0
local y = 2+2
local s = "ab" + "cd"
local q "a" "b"
local c `"say "hi""'
macro list _x _y _s _q _c
local q
local y ""
macro list _q
macro list _y
local q "unterminated
global _x 1
c_local z 1
macro define _d by define
macro define g global by define
ma l _d g
* references
global a A
global ab AB
local v b
local r1 ${a}b|${a`v'}|${}|$1|`nosuch'|$_v
local r2 \$a \`v' `"`v'"'
local r3 `a `v'
local 1 one
local 2 two
local 4 four
local r4 `*'/$_*
local r5 `=2+2'`=1/0'
local r6 `macval(r2)'
macro list _r1 _r2 _r3 _r4 _r5 _r6
* listing, dropping, shifting
global abcdefghijklmnop long name
macro list abcdefghijklmnop a
macro list nosuch
macro list _nosuch
macro list _all extra
global xa 1
global xb 2
macro drop x* _r*
macro list xa
macro list _r1
macro drop 1x
macro shift
macro list _1 _4
macro list _2
macro shift -1
* temporary names and positional names
tempvar t1 t2
tempname t3
macro list _t1 _t2 _t3
local 1 first
args p1 p2
macro list _p1
macro list _p2
* splitting off tokens
local line a b c
gettoken first rest : line
macro list _first _rest _line
local paren (x (y)) z
gettoken inside after : paren, match(par) bind
macro list _inside _after _par
local bad (x [y) z
gettoken inside : bad, match(par) qed(wasq)
macro list _wasq
gettoken a : line extra
* a do-file's own level
do ../../fixtures/macro_levels.do one two
macro list _fromdo fromdo
macro list _inner
* the line-length limit
local x ab
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
local x `x'`x'
