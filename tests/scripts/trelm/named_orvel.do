* a failing command prints its message; _orvel() returns its code
trelm: _orvel("error 459")
trelm: orvel("error 459")
trelm: _orvel("   ")
trelm: orvel("")
* commands run as if typed, with their output
trelm: orvel("display 1+1")
trelm: _orvel("nosuchcommand")
trelm: orvel("nosuchcommand")
* nooutput hides the output; the threshold comes back afterwards
trelm: orvel("display 40+2", 1)
trelm: orvel("display 40+2", 0)
display "shown"
* nomacroexpand keeps references as they stand
global g "expanded"
trelm: orvel("display " + char(34) + "$" + "g" + char(34))
trelm: orvel("display " + char(34) + "$" + "g" + char(34), 0, 1)
* commands change the data Trelm sees
trelm: orvel("set obs 3"); orvel("gen v = _n"); orvel("summarize v", 1); ov_numscalar("r(mean)")
* expansion only
trelm: ov_macroexpand("a $" + "g b")
trelm: ov_macroexpand("   ")
trelm: s = .; _ov_macroexpand(s, "x $" + "g"); s
trelm: s = 5; _ov_macroexpand(s, "x " + char(96) + "=1+" + char(39)); eltype(s), rows(s), strlen(s)
* bad arguments
trelm: _orvel(5)
trelm: _orvel(("a","b"))
trelm: _orvel("display 1", "a")
trelm: _orvel("display 1", (1,2))
trelm: ov_macroexpand(1)
