* a program runs its lines with its own arguments and local macros
program define hello
  local   greeting   hi   there   `1'
  macro list _greeting _0 _2
end
hello world "b c"
macro list _greeting
program list hello
program dir
program define hello
program hello2, rclass byable(recall)
end
program list
* exit ends a program; an error shows its message, the caller gets the code
program define stops
  global step one
  exit
  global step two
end
stops
macro list step
program define fails
  error 459
  global step never
end
fails
macro list step
program define callsfails
  fails
  global step never
end
callsfails
program define code
  exit 198
end
code
* programs call programs, each with its own locals
program define inner
  local x inner
  macro list _x _0
end
program define outer
  local x outer
  inner `x' "`1'"
  macro list _x
end
outer arg
* mistakes
program define foo, byable(recall extra)
program define foo, properties(1bad)
program define 1foo
program define myplug, plugin
program define myplug, plugin using(/nonexistent/my.plugin) eclass
program define myplug, plugin using(/nonexistent/my.plugin)
program drop nosuch
program drop a.b
program drop
program dir extra
program list nosuch
program drop hello hello2
program list hello
program drop _all
program dir
