* words by the locale's word breaks: punctuation marks are words of their own, blanks are not
display ustrwordcount("Hello, big world!") " " ustrwordcount("a   b") " " ustrwordcount("") " " ustrwordcount("日本語", "ja")
display ustrword("Hello, big world!", 1) " " ustrword("Hello, big world!", 2) " " ustrword("Hello, big world!", -2) " [" ustrword("a b", 3) "][" ustrword("a b", -3) "][" ustrword("a b", .) "]"
display ustrword("a b", 2, "en") " " ustrword("a.b c", 1)
* collation: -1, 0 or 1; attributes strength, case first, case level, normalisation, numeric, alternate, French
display ustrcompare("a", "B") " " ustrcompare("B", "a") " " ustrcompare("a", "a") " " ustrcompare("A", "a", "en") " " ustrcompare("", "a")
display ustrcompareex("a", "A", "en", 1, -1, -1, -1, -1, -1, -1) " " ustrcompareex("A", "a", "en", -1, 1, -1, -1, -1, -1, -1) " " ustrcompare("A", "a", "en")
display ustrcompareex("2", "10", "en", -1, -1, -1, -1, 1, -1, -1) " " ustrcompareex("2", "10", "en", -1, -1, -1, -1, -1, -1, -1)
display ustrcompareex("a b", "ab", "en", -1, -1, -1, -1, -1, 1, -1) " " ustrcompareex("a b", "ab", "en", -1, -1, -1, -1, -1, 0, -1)
* a locale name that cannot be used fails the comparison
display ustrcompare("a", "b", "x" * 200)
* sort keys order as the collator does
display ustrsortkey("abc") < ustrsortkey("abd") " " ustrsortkey("a") < ustrsortkey("B") " " (ustrsortkey("a") == ustrsortkey("A"))
display ustrsortkeyex("a", "en", 1, -1, -1, -1, -1, -1, -1) == ustrsortkeyex("A", "en", 1, -1, -1, -1, -1, -1, -1)
display ustrsortkeyex("2", "en", -1, -1, -1, -1, 1, -1, -1) < ustrsortkeyex("10", "en", -1, -1, -1, -1, 1, -1, -1) " [" ustrsortkey("a", "x" * 200) "]"
* what the collator and the word breaks were made for
display collatorlocale("en_US", 1) " " collatorlocale("de_DE", 0) " " wordbreaklocale("en_US", 1) " [" wordbreaklocale("en", 3) "] " (collatorversion("en") != "")
* regular expressions in ICU's syntax; the match stays for ustrregexs()
display ustrregexm("Hello", "l+") " " ustrregexs(0) " " ustrregexm("ABC", "b") ustrregexm("ABC", "b", 1) ustrregexm("ABC", "b", .) " " ustrregexm("a", "(")
display ustrregexm("Hello", "H(e)(x)?") " [" ustrregexs(1) "][" ustrregexs(2) "][" ustrregexs(3) "][" ustrregexs(-1) "]"
display ustrregexm("日本語", "本.") " " ustrregexs(0) " " ustrregexm("Hello", "z") " [" ustrregexs(0) "]"
display ustrregexrf("banana", "a", "x") " " ustrregexra("banana", "a", "x") " " ustrregexra("bAnAna", "a", "x", 1) " " ustrregexrf("ab", "(a)(b)", "$2$1") " " ustrregexra("abc", "z", "x") " [" ustrregexra("a", "(", "x") "]"
* encodings: modes 1 substitute, 2 skip, 3 stop, 4 escape
display tobytes(ustrto("é€", "latin1", 1)) " " tobytes(ustrto("é€", "latin1", 2)) " [" ustrto("é€", "latin1", 3) "] " ustrto("é€", "ascii", 4) " [" ustrto("a", "nosuch", 1) "]"
display _strisbinary(ustrto("a", "utf-16be", 1)) " " tobytes(ustrto("a", "utf-16be", 1))
display ustrfrom(ustrto("é", "latin1", 1), "latin1", 1) " " ustrfrom("A" + ustrto("é", "latin1", 1) + "B", "utf-8", 1) " " ustrfrom("A" + ustrto("é", "latin1", 1) + "B", "utf-8", 2) " [" ustrfrom("A" + ustrto("é", "latin1", 1) + "B", "utf-8", 3) "] [" ustrfrom("a", "nosuch", 1) "] [" ustrfrom("", "latin1", 1) "]"
* over observations
set obs 3
generate str10 s = cond(_n == 1, "b", cond(_n == 2, "A", "a"))
generate c = ustrcompare(s, "a")
generate m = ustrregexm(s, "a", 1)
list, noobs sep(0)
* argument counts and types
display ustrcompareex("a", "b", "en", 1, 1, 1, 1, 1, 1)
display ustrsortkeyex("a", "en", 1)
display ustrregexm("a")
display ustrregexs("a")
display ustrregexra("a", "b", 1)
display ustrto("a", "latin1")
display ustrfrom("a", 1, 1)
display collatorlocale("en")
display ustrwordcount(1)
