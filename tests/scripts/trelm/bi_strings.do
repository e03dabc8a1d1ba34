* lengths count bytes: a two-byte letter counts twice; views are read by cell
trelm: strlen(("abc", "", "é")), bstrlen("ab")
trelm: fmtwidth(("%9.2f", "%-12s", "%td", "nonsense"))
* substrings: from the end, missing lengths, empty ranges, elementwise starts
trelm: substr("abcdef", -2, 5)
trelm: substr("abcdef", 3, .)
trelm: substr("abcdef", 0, 2) == "", substr("abcdef", 7) == "", substr("abcdef", 2, 0) == "", substr("abcdef", ., 2) == ""
trelm: substr("abc", (1, 2, 3))
trelm: bsubstr("abcdef", -3)
trelm: substr("abc", (1, 2), (1 \ 2))
trelm: substr(1, 2)
trelm: substr("abc", "1")
* _substr() overwrites only when the text fits; bufsub() writes what fits
trelm
s = "abcdef"
_substr(s, "xyz", 5)
s
_substr(s, "XY", 5)
s
bufsub(s, 5, "123")
s, strofreal(strlen(s))
bufsub(s, 0, "zz")
s
_substr("abc", "x", 1)
end
* byte codes: char() stops at the first code out of range, NUL bytes count
trelm: char((72, 105, -1, 65))
trelm: strlen(char((97, 0, 98))), ascii(char((97, 0, 98)))
trelm: cols(ascii("")), char(J(1, 0, .)) == ""
trelm: char((1 \ 2))
trelm: ascii(("a", "b"))
* search: empty strings, last occurrence, the first byte not in a set
trelm: strpos("", ""), strpos("abc", ""), strrpos("abcabc", "bc"), strrpos("abc", "")
trelm: strpos(("abcabc" \ "xbc"), "bc")
trelm: indexnot("aab", "a"), indexnot("abc", ""), indexnot("aaa", "a")
* Against every ASCII byte (with or without NUL) a long text is passed
* eight bytes at a time: the first byte from 128 up, or a NUL the set lacks,
* is found wherever it stands, and a text of ASCII alone gives 0
trelm: A = ""; for (i = 1; i < 128; i++) A = A + char(i)
trelm: T = 50 * "abcdefgh"; (indexnot(T, A), indexnot(T + "x", A), indexnot(substr(T, 1, 397), A))
trelm: (indexnot(T + char(233), A), indexnot(substr(T, 1, 13) + char(200) + T, A), indexnot(char(128) + T, A))
trelm: (indexnot(substr(T, 1, 21) + char(0) + T, A), indexnot(substr(T, 1, 21) + char(0) + T, A + char(0)))
trelm: strpos("abc", 1)
trelm: strpos(("a", "b"), ("a", "b", "c"))
* case: ASCII letters only, runs of letters start with a capital
trelm: strupper("aéb"), strlower("ABC"), strproper("hELLO wORLD")
trelm: strproper(("o'neil", "1st"))
* blanks: only the blank is trimmed; inner runs collapse before a non-blank
trelm: "[" + strltrim("  a  ") + "]", "[" + strrtrim("  a  ") + "]", "[" + strtrim("  a  ") + "]"
trelm: "[" + stritrim("  a   b  ") + "]", "[" + stritrim("   ") + "]", "[" + strtrim("   ") + "]"
trelm: strlen(strtrim(char((9, 32, 97))))
trelm: x = " kept "; y = strtrim(x); "[" + x + "]", "[" + y + "]"
trelm: strreverse("abc"), strreverse("")
trelm: strtrim(1)
* wildcard matching: ? is one character, a backslash makes * literal
trelm: strmatch("abc", "a*"), strmatch("abc", "?b?"), strmatch("a*c", "a\*c"), strmatch("abc", "a\*c"), strmatch("", "*")
trelm: strmatch("é", "?"), strmatch("ab", "?")
* a view onto the dataset is read cell by cell
set obs 2
generate str10 name = "  Ann" in 1
replace name = "bob  " in 2
trelm: V = .; ov_sview(V, ., "name"); strtrim(V), strupper(V), strofreal(strlen(V))
trelm: V = .; ov_sview(V, ., "name"); substr(V, 1, 3)
trelm: V = .; ov_sview(V, ., "name"); substr("abc", V)
trelm: V = .; ov_sview(V, 1, "name"); _substr(V, "x", 1)
