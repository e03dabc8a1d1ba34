* substitution: counts limit it, occurrences never overlap, words stand alone
trelm: subinstr("aaaa", "aa", "b"), subinstr("aaaa", "aa", "b", 1), subinstr("aaaa", "aa", "b", -3), subinstr("aaaa", "", "b")
trelm: subinword("a aa aaa", "aa", "X"), subinword("aaa b", "aa", "X"), subinword("aa aa", "aa", "")
trelm: subinstr(("ab" \ "bb"), "b", ("1", "2"))
trelm: subinstr("a", "a", 1)
trelm: subinword("a", "a", "b", "1")
* regular expressions share one state with the expression language
trelm: regexm("ab12", "([a-z]+)([0-9]+)"); regexs(2)
trelm: regexs(), regexs(1)
trelm: regexs(7)
trelm: regexm(("bb" \ "xa12"), "a([0-9])")
display regexs(1)
display regexm("q9", "[0-9]")
trelm: regexs(0)
trelm: regexr("a1b2", "[0-9]", "X"), regexr("abc", "c", ""), regexr("abc", "^", "X"), regexr("abc", "z", "X")
trelm: regexs(0)
trelm: regexm("abc", "(")
trelm: regexs(1)
trelm: regexm(1, "a")
trelm: regexs("1")
* tokens: parse characters stand alone, quotes give their inner text
trelm: tokens("a b  c")
trelm: tokens("a b,c", ",")
trelm: tokens(`"x "a b" `"c "d""' y"')
trelm: tokens(`"x "open"')
trelm: cols(tokens("   "))
trelm: tokens(("a", "b"))
* numbers to text never use a decimal comma; bad formats give empty text
set dp comma
trelm: strofreal(1.5), strofreal(1234.5, "%9.2fc"), "[" + strofreal(2, "%s") + "]", strofreal(.a)
trelm: strofreal((1, 2), ("%4.1f" \ "%-6.0f"))
display 1.5
set dp period
trelm: strofreal("1")
* _strtoreal counts the texts that fail; missing-value texts do not fail
trelm: r = .; _strtoreal(("1", " 2 ", "x", ".", "", ".b"), r); r
trelm: r = .; _strtoreal(("1e400" \ "1e5"), r); r
trelm: _strtoreal(1, r)
* abbreviations, soundex codes and names
trelm: abbrev("abcdefghijk", 5), abbrev("abc", .), abbrev("", 3), abbrev("L.abcdefghij", 8)
trelm: soundex("Ashcraft"), soundex_nara("Ashcraft"), soundex("Tymczak"), soundex_nara("Tymczak"), soundex("123")
trelm: soundex("A"), soundex(("B", "Lee")), soundex_nara("W")
trelm: strtoname("1 var"), strtoname("1 var", 0), strtoname("a.b-c"), strtoname("")
trelm: s = "9" * 32; t = strtoname(s); strlen(t), strpos(t, "_")
trelm: strtoname("x", (1, 2))
trelm: soundex(1)
* the token scanner under the library's parser
trelm
s = `"a==b "c d" 1.5e3x"'
p = 0
q = `""""'
for (i = 1; i <= 7; i++) printf("[%s] %g\n", _tokenget(s, p, " ", ("==", "="), q, " =" + `"""', 1), p)
p = 0
for (i = 1; i <= 3; i++) printf("[%s]\n", _tokenget("a==b", p, " ", ("=", "=="), q, "=", 1))
p = 0
_tokenget("(a(b)c) d", p, " ", J(1, 0, ""), "()", " (", 1), _tokenget("(a(b)c) d", p, " ", J(1, 0, ""), "()", " (", 1)
p = 1
_tokenget(`"x "open"', p, " ", J(1, 0, ""), q, " " + `"""', 1), strofreal(p)
p = -5
_tokenget("ab cd", p, " ", J(1, 0, ""), J(1, 0, ""), "", 1), strofreal(p)
p = 99
_tokenget("ab", p, " ", J(1, 0, ""), J(1, 0, ""), "", 1) == "", p
p = 0
_tokenget("-1.0000000000000X+001,", p, "", J(1, 0, ""), J(1, 0, ""), ",", 2)
p = 0
_tokenget("-1.0000000000000X+001,", p, "", J(1, 0, ""), J(1, 0, ""), ",", 1)
p = 0
_tokenget("1.5e1234", p, "", J(1, 0, ""), J(1, 0, ""), "", 1)
_tokenget("a", p, " ", ("=" \ "=="), q, " ", 1)
_tokenget("a", "0", " ", "=", q, " ", 1)
end
* dialog-resource references: "resource TABLE KEY" is the key's text in
* the table, a key the table lacks reads as itself; other texts, and a
* key without a table, stay as written
trelm: _parse_rsrcstr("hello"), _parse_rsrcstr(""), _parse_rsrcstr("resource dlg BTN_SUBMIT")
trelm: _parse_rsrcstr("resource dlg NO_SUCH_KEY"), _parse_rsrcstr("resource BTN_SUBMIT"), _parse_rsrcstr("resources dlg BTN_SUBMIT")
trelm: _parse_rsrcstr(1)
trelm: _parse_rsrcstr(("a", "b"))
trelm: _parse_rsrcstr(J(0, 0, ""))
trelm: _parse_rsrcstr(&1)
quietly set obs 1
generate str5 rs = "hello"
trelm: ov_sview(V=., 1, "rs"); _parse_rsrcstr(V)
