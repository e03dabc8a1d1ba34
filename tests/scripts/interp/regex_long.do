* A subject of a megabyte: alternation under a star, matched and not
display regexm("ab" * 500000 + "c", "(a|b)*c") " " regexs(1) " " regexs(0) == "ab" * 500000 + "c"
display regexm("ab" * 500000, "(a|b)*c") " " regexm("ab" * 100000, "(a|b)*[cd]") " " regexm("ab" * 100000, "(a|b)*(c|d)")
display regexm("ab" * 100000 + "c", "^(a|b)*c$") " " regexm("ab" * 100000 + "cd", "^(a|b)*c$")
* Nested repetition that fails everywhere
display regexm("x" * 200000, "(x+x+)+y") " " regexm("x" * 100000 + "y", "(x+x+)+y")
display regexm("a" * 30000 + "!", "^(a|aa)*$") " " regexm("a" * 30000, "^(a|aa)*$") " " regexs(1)
* regexr gives the whole result however long
display regexr("a" * 2000000, "^a", "b") == "b" + "a" * 1999999
display regexr("x" + "a" * 1500000, "x", "y" * 1200000) == "y" * 1200000 + "a" * 1500000
display regexr("a" * 1200000 + "b", "b$", "c") == "a" * 1200000 + "c"
