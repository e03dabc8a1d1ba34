* substr(): positions from 1, negative ones from the end; . means to the end
display substr("abcdef", 2, 3) "|" substr("abcdef", -2, .) "|" substr("abcdef", -7, 2) "|" substr("abcdef", 0, 2) "|"
display substr("abcdef", 5, 10) "|" substr("abcdef", 3, -1) "|" substr("abcdef", ., 2) "|" substr("abcdef", 1.9, 2.9) "|"
display substr("abcdef", -6, 1) "|" substr("abcdef", 6, .) "|" substr("abcdef", 7, 1) "|" substr("", 1, 1) "|" bsubstr("abc", 2, 1)
display substr("abcdef", 2, 1e20) "|" substr("abcdef", -1e20, 2) "|"
* strpos() and strrpos(): first and last occurrence; an empty needle
display strpos("abcabc", "bc") " " strrpos("abcabc", "bc") " " index("abc", "c")
display strpos("abc", "") " " strrpos("abc", "") " " strpos("", "a") " " strrpos("", "") " " strpos("ab", "abc") " " strrpos("aaa", "aa")
* indexnot(): the first byte not among those of the second string
display indexnot("abc", "cba") " " indexnot("abcd", "cba") " " indexnot("abc", "") " " indexnot("", "a")
* subinstr(): left to right, no overlap, at most n replacements (. all)
display subinstr("aaa", "aa", "b", .) "|" subinstr("aaa", "aa", "b", 0) "|" subinstr("aaa", "a", "b", -1) "|" subinstr("aaa", "a", "bc", 2)
display subinstr("abc", "", "x", .) "|" subinstr("abc", "abc", "", .) "|" subinstr("a.b.c", ".", "", .) "|" subinstr("abc", "x", "y", .)
* subinword(): only whole words, bounded by blanks or the ends
display subinword("the cat scattered", "cat", "dog", .) "|" subinword("cat", "cat", "dog", .) "|" subinword("cat cat cat", "cat", "dog", 2)
display subinword("a a a", "a", "b c", .) "|" subinword("cats cat", "cat", "", .) "|" subinword("x  x", "x", "y", .)
* word() and wordcount(): words are runs of non-blanks
display word("a  b c", 2) "|" word("a  b c", -1) "|" word("a  b c", 4) "|" word("a  b c", 0) "|" word("a  b c", .) "|" word("  lead", 1)
display word("a b c", -3) "|" word("a b c", -4) "|" word("a b c", 1.9) "|" word("a b c", 3e9) "|"
display wordcount("   ") " " wordcount("a  b") " " wordcount("") " " wordcount(" one ")
* Wrong types and argument counts
display substr("abc", 1)
display substr(1, 1, 1)
display strpos("a", 1)
display subinstr("a", "b", "c")
display word("a b", "1")
