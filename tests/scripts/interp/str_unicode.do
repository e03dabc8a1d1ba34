* lengths: characters, invalid sequences, display columns
shell printf 'a\377b' > ~/bad.txt
display ustrlen("éüà") " " ulength("abc") " " ustrlen("") " " ustrlen(fileread("~/bad.txt")) " " ustrinvalidcnt(fileread("~/bad.txt")) " " ustrinvalidcnt("é")
display udstrlen("中文") " " udstrlen("a中") " " udstrlen("") " " udstrlen(fileread("~/bad.txt"))
display stringcharidxofcol("中文ab", 3) " " stringcharidxofcol("中文ab", 1) " " stringcharidxofcol("ab", 3) " " stringcharidxofcol("ab", 0)
* character tests
display uisletter("é") uisletter("1") uisletter("") " " uisdigit("5") uisdigit("x") " " isascii("abc") isascii("é") isascii("")
display _stristext("a") _strisbinary("a") " " _stristext(uchar(0)) _strisbinary(uchar(0))
* substrings by characters
display usubstr("éüà", 2, 1) " [" usubstr("éüà", 0, 1) "] " usubstr("éüà", -1, 5) " " usubstr("éüà", 2, .) " [" usubstr("éüà", 4, 1) "] [" usubstr("éüà", 1, 0) "]"
display usubstr("abcdef", -2, .) " " usubstr("abcdef", 2, 3) " [" usubstr("abcdef", -7, 2) "]"
display ustrright("éüà", 5) " " ustrright("éüà", .) " [" ustrright("éüà", 0) "] " ustrright("éüà", 2) " " ustrleft("éüà", 2) " [" ustrleft("éüà", -1) "]"
* substrings by display columns
display udsubstr("中文abc", 2, 3) " " udsubstr("中文abc", -2, 5) " [" udsubstr("中文abc", 1, 1) "] [" udsubstr("中文", 3, 1) "] " udsubstr("abcdef", 2, 3)
display stringleftcol("中文ab", 3) " " stringleftcol("ab", 5) " [" stringleftcol("ab", 0) "] " stringrightcol("ab中文", 3) " " stringrightcol("ab", 9) " [" stringrightcol("ab", 0) "]"
* byte positions kept on character boundaries
display byte_to_charlead("€x", 2) " " byte_to_charend("€x", 2) " " byte_to_charlead("€x", 0) " " byte_to_charlead("€x", 4) " " byte_to_charlead("€x", 5) " " byte_to_charend("€x", .)
display byteleftadj("€x", 2) " " byteleftadj("€x", 3) " " byteleftadj("€x", 9) " " byteleftadj("€x", 0)
display ubsubstr("a€b", 1, 3) " " ubsubstr("a€b", 2, 3) " " ubsubstr("a€b", 1, .) " [" ubsubstr("a€b", 0, 2) "] " ubsubstr("€", 1, 1)
* trimming Unicode white space
display "[" ustrltrim("  a b  ") "][" ustrrtrim("  a b  ") "][" ustrtrim(uchar(12288) + "a" + uchar(160)) "][" ustrtrim("   ") "]"
* case, title case and normalisation in the locale
display ustrupper("straße") " " ustrlower("ÉCOLE") " " ustrtitle("hello wORLD") " " ustrupper("i", "tr") " " ulower("I", "tr") " " uupper("abc")
display ustrnormalize("e" + uchar(769), "nfc") == "é" " " ustrlen(ustrnormalize("é", "nfd")) " [" ustrnormalize("é", "NFC") "] " ustrnormalize("ﬁ", "nfkc") " " ustrnormalize("Ⅸ", "nfkcc")
* collation and words
display ustrcompare("a", "B") " " ustrcompare("b", "a") " " ustrcompare("a", "a") " " ustrcompare("a", "B", "en")
display ustrwordcount("Hello, big world!") " " ustrwordcnt("") " " ustrword("Hello, big world!", 2) " " ustrword("Hello, big world!", -1) " [" ustrword("a b", 3) "] [" ustrword("a b", 0) "]"
* searching and replacing by characters
display ustrpos("日本語日本", "本") " " ustrrpos("日本語日本", "本") " " ustrpos("abc", "z") " " ustrpos("abcabc", "b", 3) " " ustrrpos("abcabc", "b", 4) " " ustrfindfirst("aé", "é") " " ustrfindlast("éé", "é")
display ustrreplace("aéaéa", "é", "x", 1) " " ustrreplace("aéaéa", "é", "x", .) " " usubinstr("aaa", "a", "bb", 2) " " ustrreplace("abc", "", "x", .)
display ustrreverse("aéb中") " " ustrlen(ustrreverse(fileread("~/bad.txt")))
* repairing, escapes and names
display ustrfix(fileread("~/bad.txt")) " " ustrfix(fileread("~/bad.txt"), "?") " " ustrfix(fileread("~/bad.txt"), "") " " ustrfix("ok")
display ustrunescape("\u00e9\x41") " [" ustrunescape("\u12") "] " ustrtohex("aé") " " ustrtohex("aé😀", 2) " [" ustrtohex("a", 5) "] " ustrtohex(fileread("~/bad.txt"), -3)
display ustrtoname("1st ünï-x") " " ustrtoname("1st", 0) " " ustrtoname("a b.c") " " ustrlen(ustrtoname("abcdefghijklmnopqrstuvwxyzabcdefghij"))
* characters by code point and bytes shown
display uchar(65) " " uchar(233) " [" uchar(55296) "] [" uchar(1114112) "] [" uchar(.) "] " ustrlen(uchar(0)) " " tobytes(uchar(0))
display tobytes("AB") " " tobytes("AB", 1) " " tobytes("é", 0) " " tobytes(fileread("~/bad.txt"), 5) " [" tobytes("") "]"
display printablebytes("a" + uchar(9) + "b") " " printablebytes("é") " " printablebytes(uchar(0))
display ustrlen(tobytes("x" * 300)) " " ustrlen(printablebytes("x" * 3000)) " " ustrlen(printablebytes("x" * 2045)) " " usubstr(printablebytes("x" * 3000), 2042, 5)
* over observations
set obs 3
generate str20 s = cond(_n == 1, "éa", cond(_n == 2, "中文", "abc"))
generate n = ustrlen(s)
generate w = udstrlen(s)
generate str20 u = ustrupper(usubstr(s, 1, 1))
list, noobs sep(0)
* argument counts and types
display ustrlen(1)
display ustrlen("a", "b")
display usubstr("a", 1)
display usubstr("a", "1", 2)
display uchar("a")
display tobytes("a", 1, 2)
display tobytes(1)
display ustrupper("a", 1)
display ustrword("a b", "1")
display ustrpos("a", 1)
display ustrcompare("a")
display byte_to_charlead("a")
