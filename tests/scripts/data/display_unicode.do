* display pads and places multibyte text by the columns it shows: an
* accented letter takes one, a CJK character or an emoji two; a string
* wider than its format is shown whole
display "café" "|"
display %10s "café" "|"
display %-10s "東京都" "|"
display %~10s "🙂" "|"
display %~9s "日本" "|"
display %3s "日本語" "|"
display _dup(3) "é" _dup(2) "語"
display "東京" _col(10) "x"
display _asis "東京" _col(10) "x"
display "naïve" _skip(2) "résumé"
* values of str# and strL variables
set obs 2
generate str12 s = "日本語"
replace s = "ça va 🙂" in 2
generate strL L = s * 3
display s[1] "|" s[2] "|"
display %12s s[2] "|"
display %-12s s[1] "|"
display L[1]
display %30s L[2] "|"
display %-20s L[2] "|"
display "`=s[1]'" " " s[1] + "!"
