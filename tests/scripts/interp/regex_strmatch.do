* * matches any run, ? one character; the whole subject must be used
display strmatch("abc", "a*c") " " strmatch("abc", "a?c") " " strmatch("abc", "a*d") " " strmatch("abc", "*") " " strmatch("abc", "?")
display strmatch("", "*") " " strmatch("", "?") " " strmatch("", "") " " strmatch("a", "") " " strmatch("", "a")
display strmatch("abc", "abc*") " " strmatch("abc", "*abc") " " strmatch("abc", "**c") " " strmatch("abc", "a*b*c*") " " strmatch("abcb", "*b") " " strmatch("abcbd", "*b")
display strmatch("mississippi", "m*iss*ppi") " " strmatch("mississippi", "m*iss*iss*ppi") " " strmatch("mississippi", "m*iss*iss*iss*")
* A backslash makes *, ? and itself literal; before anything else it is itself
display strmatch("a*c", "a\*c") " " strmatch("abc", "a\*c") " " strmatch("a?c", "a\?c") " " strmatch("abc", "a\?c")
display strmatch("a\c", "a\\c") " " strmatch("a\c", "a\c") " " strmatch("a\xc", "a\x*") " " strmatch("ab\", "ab\")
* A subject equal to the pattern matches whatever the pattern holds
display strmatch("a\*?", "a\*?") " " strmatch("*", "*") " " strmatch("?", "\?") " " strmatch("?", "?")
* ? takes a whole UTF-8 character
display strmatch("é", "?") " " strmatch("é", "??") " " strmatch("aéb", "a?b") " " strmatch("€x", "?x") " " strmatch("€", "*?")
* Case counts; there are no classes
display strmatch("ABC", "a*") " " strmatch("[a]", "[a]") " " strmatch("a", "[a]")
* The old name
display match("abc", "a*")
* Many stars against a long subject answer at once
display strmatch("a" * 100000, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b")
display strmatch("a" * 100000, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a?")
display strmatch("é" * 50000, "*é*é*é*é*é*é*é*é*é*é*é*é*é*é*é*é*é*é*?")
display strmatch("é" * 50000 + "a", "*é*é*é*é*é*é*é*é*é*é*é*é*é*é*é*é*é*é*?b")
