* syntax leaves each part of a program's arguments in a local macro of the program
program define opts
  syntax [anything] [, Detail noCONStant INTeger(integer 5) Size(real 1.5) Title(string) Cols(numlist integer) *]
  local r "anything=`anything' detail=`detail' constant=`constant' integer=`integer' size=`size'"
  macro list _r
  local r "title=`title' cols=`cols' options=`options'"
  macro list _r
end
opts a b c, d nocons int(3) s(.25) t("x y" z) c(1/3) foo(1 2) bar
opts
opts, de constant integer(-2) cols(3(-1)1)
* options written wrongly
opts, int(2.5)
opts, s(big)
opts, det(1)
opts, cols(1.5)
* a required option
program define needint
  syntax , INTeger(integer) [Width(real 2)]
  macro list _integer _width
end
needint
needint, int(7) w(3)
needint, w(3)
* the descriptor itself is checked: 197
program define baddesc
  syntax `0'
end
baddesc varlist(foo)
baddesc [if
baddesc [if] [if]
baddesc =exp [aweight]
baddesc [, Level(real)]
baddesc [, Cols(numlist ascending descending)]
baddesc anything(min=2)
* anything runs to if, in, using, = or the comma; equalok and everything go further
program define any1
  syntax [anything] [=exp] [if] [, *]
  local r "anything=`anything' exp=`exp' if=`if' options=`options'"
  macro list _r
end
any1 a b = 2+2, foo(1 2) bar
any1 f(a, b) [1] "q, r" x==1 if 1
any1 (a]
any1 f(a
any1 "a
program define any2
  syntax anything(equalok everything id="expression") [, *]
  macro list _anything
end
any2 x = y if z in w, opt
any2
program define any3
  syntax [anything(name=rest)] [=/exp]
  local r "rest=`rest' exp=`exp'"
  macro list _r
end
any3 u v = 1 + 2
* the anything element refuses an =exp the descriptor does not allow
program define any4
  syntax [anything]
end
any4 a = b
* names: each a valid name, counted
program define names
  syntax namelist(min=2 max=3) [, Local(name local)]
  local r "namelist=`namelist' local=`local'"
  macro list _r
end
names alpha beta
names alpha beta, local(9lives)
names alpha
names a b c d
names a 1b
names
names a b, local(x y)
* switches declared with no are on by default; the macro is set only when turned off
program define swcons
  syntax [, noCONStant noLOg]
  local r "constant=`constant' log=`log'"
  macro list _r
end
swcons
swcons, nocons nolog
swcons, constant log
swcons, noc
* using, =exp and if without their keywords
program define bare
  syntax [using/] [=/exp] [if/]
  local r "using=`using' exp=`exp' if=`if'"
  macro list _r
end
bare using "my file.txt" = 1/2 if 1
program define withkey
  syntax using [if]
  local r "using=`using' if=`if'"
  macro list _r
end
withkey using f.txt if 2>1
withkey if 1
* syntax without a program works on the local macros of the session
local 0 "a b, d"
syntax anything [, Detail]
macro list _anything _detail
