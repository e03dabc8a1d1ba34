* characters, not bytes, are counted, cut and case-mapped
trelm: ustrlen(("héllo", "", "日本"))
trelm: udstrlen("日本a")
trelm: ustrupper("straße"), ustrlower("ÀB", "en"), ustrtitle("hello world")
trelm: usubstr("héllo", 2, 3), ustrleft("héllo", 2), ustrright("héllo", 2)
trelm: ustrreverse("añb"), ustrtrim("  a b  "), ustrlastchar("xyé")
trelm: ustrpos("aébc", "b"), ustrfindfirst("aébc", "c"), ustrrpos("abab", "b"), ustrfindlast("abab", "a")
trelm: usubinstr("a-b-c", "-", "+", 1), ustrtohex("é")
trelm: ustrunescape("\u00e9") == "é"
trelm: isascii(("abc", "é")), ustrinvalidcnt("a")
* the text argument is changed in place, its value goes to the variable
trelm: s = "abcdef"
trelm: _usubstr(s, "XY", 2)
trelm: s
trelm: _usubstr("abc", "X", 9)
trelm: s
* a match's groups are read afterwards; replacements take one or every match
trelm: ustrregexm("abc123", "([a-z]+)([0-9]+)")
trelm: ustrregexs(0), ustrregexs(2)
trelm: ustrregexrf("a1b2", "[0-9]", "#"), ustrregexra("a1b2", "[0-9]", "#")
* words, normal forms, collation and names
trelm: ustrwordcount("one two three"), ustrwordcnt("one two")
trelm: ustrword("one two three", 2)
trelm: ustrnormalize(ustrunescape("e\u0301"), "nfc") == "é"
trelm: ustrcompare("a", "b"), ustrcompare("b", "a"), ustrcompare("a", "a")
trelm: ustrtoname("1 bad name")
trelm: _get_language("fr_CA"), _get_country("fr_CA")
trelm: byte_to_charlead("aé", 3), isvalidconverter("utf-8"), isvalidconverter("no such")
* a whole matrix of strings, and views onto string variables
trelm: ustrupper(("a", "b" \ "c", "é"))
input str8 name
"anné"
"bob"
end
trelm: V = .; ov_sview(V, ., "name")
trelm: ustrlen(V)
trelm: ustrupper(V)
* wrong types, shapes and counts
trelm: ustrlen(1)
trelm: ustrleft("abc", "x")
trelm: ustrleft(("a", "b"), (1, 2, 3))
trelm: ustrlen()
trelm: ustrupper("a", "en", 3)
trelm: W = .; ov_sview(W, 1, "name"); _usubstr(W, "X", 1)
