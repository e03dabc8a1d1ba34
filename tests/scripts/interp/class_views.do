* the class system's views of its nodes, and the subcommands of _cls
class dm {
    double x = 1
    string long = "a string longer than fifteen"
    classwide:
    string tag = "t"
}
.d = .dm.new
.d.Declare double extra = 2
_cls inspect class d
_cls inspect class dm
_cls inspect class d.x
_cls inspect d.x
di "`r(type)' `r(value)' `r(name)'"
_cls inspect d.long
di "`r(type)' [`r(value)'] `r(length)'"
* a top-level name is a reference; its object is described through its key text
_cls inspect d
local k `.d.objkey'
_cls inspect d
di "`r(type)' `r(num_attribs)' `r(num_dynamics)'"
_cls toplevel
di "`r(list)'"
_cls toplevel, dots noclasstype
di "`r(list)'"
* member names by position
_cls nameoflocal instancemv[1]
_cls nameof d instancemv[0]
_cls nameof d instancemv
_cls nameof d instancemv[2]
di "[`r(name)']"
_cls nameof d instancemv[9]
di "[`r(name)']"
_cls nameof d dynamicmv[1]
di "[`r(name)']"
_cls nameof d classmv[1]
di "[`r(name)']"
_cls _dmm d.x
di "`r(data)' `r(type)' `r(length)'"
* the logging switch and other subcommands
_cls set logging on
_cls set logging nonsense
_cls set nonsense on
_cls bogus
_cls undo
_cls {
    new double fromblock = 3
    modify .fromblock = 4
}
di "`.fromblock'"
_cls orvel di "run through the dispatcher"
