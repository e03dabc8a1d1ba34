* The string functions over a dataset: generate, replace and if
set obs 4
generate str10 s = ""
replace s = "  Alpha" in 1
replace s = "beta gamma" in 2
replace s = "x" in 3
generate str20 t = substr(s, 2, 5) + strupper(s)
list s t
generate n = wordcount(s)
generate str8 w = word(s, -1)
generate p = strpos(s, "a")
list s n w p
replace t = strproper(strtrim(s)) if strlen(s) > 1
replace t = subinstr(t, "a", "A", .) if !missing(s)
list t
count if soundex(s) == soundex("Alfa")
count if word(s, 1) == "beta"
* A value longer than the variable is cut to its width when stored
generate str3 c = "ab" * 5
display c[1]
* A long string is read and written whole by a strL variable
generate strL L = "xy" * 2000 if _n == 1
display length(L[1]) " " strlen(substr(L[1], 3990, .)) " " strrpos(L[1], "yx")
generate strL L2 = subinstr(L, "x", "zz", .)
display length(L2[1]) " " substr(L2[1], 1, 7) " " wordcount(L2[1])
replace L2 = strupper(substr(L, -5, .))
display L2[1] "|" L2[2] "|"
