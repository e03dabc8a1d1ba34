* case by the locale's rules: a dotted capital I in Turkish
display ustrupper("i", "tr") == uchar(304) " " ustrupper("i", "en") " " ustrlower(uchar(304), "tr") == "i"
* with no locale given, the locale_functions setting decides
set locale_functions tr
display ustrupper("i") == uchar(304) " " ustrtitle("istanbul izmir") == uchar(304) + "stanbul " + uchar(304) + "zmir"
set locale_functions en
display ustrupper("i") " " ustrtitle("two  words")
* attributes serve one call; the next plain comparison has the defaults again
display ustrcompare("A", "a", "en") " " ustrcompareex("A", "a", "en", -1, 1, -1, -1, -1, -1, -1) " " ustrcompare("A", "a", "en") " " ustrcompareex("a", "A", "en", 1, -1, -1, -1, -1, -1, -1)
* words: the comma and the full stop count
display ustrwordcount("Hello, world.") " " ustrword("Hello, world.", -1) " " ustrword("Hello, world.", -2)
* normal forms by name, in lower case only
display ustrnormalize(uchar(233), "nfd") == "e" + uchar(769) " " ustrlen(ustrnormalize(uchar(233), "nfd")) " [" ustrnormalize(uchar(233), "NFD") "] " ustrnormalize("e" + uchar(769), "nfc") == uchar(233)
