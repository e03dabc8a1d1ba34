* list with multibyte text: columns are as wide as the text shows (a CJK
* character or an emoji takes two columns), and a cut falls between
* characters, marked by ..
set obs 5
generate str20 s = "café"
replace s = "naïve résumé" in 2
replace s = "東京都" in 3
replace s = "日本語のテキスト" in 4
replace s = "🙂 smile" in 5
generate strL L = s + s
generate n = _n
list s L n
list, string(6)
list s L, string(3)
list s, string(1)
* a long strL value makes the table too wide: one box per observation
replace L = "長い" * 20 in 4
list in 3/4
* left-justified by the display format; a centring format lists as
* right-justified
format s %-20s
list s n
format s %~12s
list s n
list s L in 1/3, clean noobs
* names with letters beyond ASCII, abbreviated by what they show
drop _all
set obs 2
generate größe = _n
generate str8 名前 = "東京"
replace 名前 = "é" in 2
generate längerername = 1
list
list, abbreviate(3)
list, display
