* strtoname(): a name of at most 32 bytes, "_" before a leading digit
* unless the second argument is 0; blanks and punctuation become "_"
display strtoname("1st place") "|" strtoname("1st place", 0) "|" strtoname("a-b.c d!") "|" strtoname("") "|"
display strtoname("abcdefghijklmnopqrstuvwxyz0123456789") "|" strtoname("0123456789012345678901234567890123")
display strtoname("x`y") "|" strtoname("ok_name") "|" strtoname("9", .) "|" strtoname("9", 256)
* abbrev(): the trimmed name fitted into n columns, "~" marking the cut
display abbrev("longvariablename", 8) "|" abbrev("  short  ", 10) "|" abbrev("  short  ", .) "|" abbrev("L2.longvariablename", 12)
display abbrev("longvariablename", 2) "|" abbrev("longvariablename", 7.6)
* plural(): n of 1 or -1 keeps the word; otherwise the form decides
display plural(2, "box", "+es") "|" plural(2, "boxes", "-es") "|" plural(1, "box") "|" plural(2, "child", "children") "|" plural(2, "box")
display plural(-1, "box", "+es") "|" plural(0, "box") "|" plural(., "box") "|" plural(2, "box", "-x") "|" plural(2, "box", "-box") "|" plural(2, "box", "-")
* soundex(): a letter and three digits; soundex_nara() lets H and W keep the code before them
display soundex("Robert") " " soundex("Rupert") " " soundex("Tymczak") " " soundex("Ashcraft") " " soundex_nara("Ashcraft")
display soundex("a") " " soundex("Lee") " " soundex("pfister") " " soundex("123") "|" soundex("") "|" soundex(" o'Brien")
* Text functions read at most the first 2047 bytes of a long string
display soundex("1" * 2047 + "Robert") "|" soundex("1" * 2046 + "Robert") "|" abbrev(" " * 2047 + "x", 8) "|"
* Wrong types and argument counts
display soundex(1)
display plural("a", "b")
display strtoname("a", "b")
display abbrev("a")
