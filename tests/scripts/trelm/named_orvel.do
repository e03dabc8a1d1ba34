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
trelm: orvel("global h $" + "g", 0, 1); ov_global("h")
trelm: orvel("global h $" + "g"); ov_global("h")
* commands change the data Trelm sees
trelm: orvel("set obs 3"); orvel("gen v = _n"); orvel("summarize v", 1); ov_numscalar("r(mean)")
* expansion only
trelm: ov_macroexpand("a $" + "g b")
trelm: ov_macroexpand("   ")
trelm: s = .; _ov_macroexpand(s, "x $" + "g"); s
trelm: s = "y $" + "g"; _ov_macroexpand(s, s); s
* a failed expansion runs nothing and leaves out an empty string
trelm: ov_global("big", "x"*30000)
trelm: s = 5; _ov_macroexpand(s, "$" + "big $" + "big")
trelm: eltype(s), orgtype(s)
trelm: s == ""
trelm: orvel("display $" + "big $" + "big", 1)
* a line as long as the command line is refused before it runs
trelm: _orvel("x"*51816)
* bad arguments
trelm: _orvel(5)
trelm: _orvel(("a","b"))
trelm: _orvel("display 1", "a")
trelm: _orvel("display 1", (1,2))
trelm: ov_macroexpand(1)
