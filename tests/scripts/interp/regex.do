* Matching somewhere in the subject; the whole match is slot 0
display regexm("xab", "ab") " " regexs(0)
display regexm("xab", "^ab") " " regexm("abx", "^ab") " " regexm("abc", "c$") " " regexm("abc", "b$")
display regexm("", "") " [" regexs(0) "] " regexm("abc", "") " [" regexs(0) "]"
display regexm("a.c", "a\.c") " " regexm("abc", "a\.c") " " regexm("a+b", "a\+b") " " regexm("a\b", "a\\b")
* Bracket sets, ranges and negation; ] and - are literal first, - also last
display regexm("x7y", "[0-9]") " " regexs(0) " " regexm("xyz", "[0-9]") " " regexm("a1", "[^a-z]") " " regexs(0)
display regexm("a]b", "[]]") " " regexm("a-b", "[-x]") " " regexm("a-b", "[x-]") " " regexm("b", "[a-c]") " " regexm("d", "[a-c]")
display regexm("2024-05-17", "^[0-9]+-([0-9]+)-([0-9]+)$") " " regexs(1) " " regexs(2)
* Repetition takes the longest run and gives back what the rest needs
display regexm("aaa", "(a*)(a)") " " regexs(1) "|" regexs(2)
display regexm("xaaay", "a+") " " regexs(0) " " regexm("xy", "a+") " " regexm("xy", "xa*y") " " regexm("color", "colou?r")
* Alternatives are tried in order: the first that lets the whole match succeed wins
display regexm("abcd", "(ab|abcd)") " " regexs(1)
display regexm("abc", "(a|ab)(c|bcd)") " " regexs(1) "|" regexs(2)
display regexm("cat dog", "dog|cat") " " regexs(0)
* A group repeated keeps its last pass; one that took no part gives the range message
display regexm("abc", "(.)*") " " regexs(1)
display regexm("ba", "(a|(b))*") " " regexs(1) " " regexs(2)
display regexm("ac", "a(b)?c") " [" regexs(0) "]"
display "[" regexs(1) "]"
* Nine groups are allowed, slots 0 to 9
display regexm("abcdefghi", "(a)(b)(c)(d)(e)(f)(g)(h)(i)") " " regexs(9) regexs(1)
display "[" regexs(10) "]"
display "[" regexs(-1) "]"
display "[" regexs(.) "]"
display regexs(9.9)
* No match leaves nothing recorded
display regexm("abc", "z")
display "[" regexs(0) "]"
* Compile errors print their text and give 0
display regexm("x", "(a*)*")
display regexm("x", "a**")
display regexm("x", "*a")
display regexm("x", "a|+b")
display regexm("x", "(a")
display regexm("x", "a)")
display regexm("x", "[z-a]")
display regexm("x", "[abc")
display regexm("x", "a\")
display regexm("x", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)")
display regexm("x", "(^)*") " " regexm("x", "(a|)+") " " regexm("ax", "(a|)?x")
* A program is at most 32766 bytes: 3 a node, a literal run or set with its bytes and an end byte
display regexm("a" * 32755, "a" * 32755) " " regexm("a" * 32756, "a" * 32756)
display regexm("x", "[a-z]" * 1091) " " regexm("x", "[a-z]" * 1092)
display regexm("x", "a?" * 2339 + "x") " " regexm("x", "a?" * 2340 + "x")
display regexm("a" * 8000, "a" * 8000) " " regexm("ab", "a" * 8000)
display regexm("x", "a" * 40000)
* After a failed compilation there is nothing to read
display "[" regexs(0) "]"
* regexr replaces the first match only, with the replacement as written
display regexr("aaa", "a", "b") " " regexr("abc", "z", "q") " " regexr("abc", "^", ">") " " regexr("abc", "$", "<")
display regexr("2024-05-17", "([0-9]+)-([0-9]+)", "\1") " " regexr("hello world", "o w", "") " " regexr("", "", "x")
display regexr("abc", "(b", "x")
* regexr leaves regexs() nothing to read until the next regexm
display regexm("abc", "b") " " regexr("abc", "b", "x")
display "[" regexs(0) "]"
display regexm("abc", "b") " " regexs(0)
* The same pattern twice reuses its program; a new one replaces it
display regexm("a1", "[0-9]") " " regexm("b2", "[0-9]") " " regexs(0) " " regexm("c", "[a-z]") " " regexm("3", "[0-9]")
* Over observations
set obs 4
generate str12 s = "id-17" in 1
replace s = "no number" in 2
replace s = "x9y42" in 3
generate byte has = regexm(s, "[0-9]+")
generate str8 num = ""
replace num = regexs(0) if regexm(s, "[0-9]+$")
list, noobs
count if regexm(s, "^[a-z]+-")
