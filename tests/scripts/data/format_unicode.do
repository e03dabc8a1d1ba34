* format on variables with names and values beyond ASCII: string formats
* set how list justifies multibyte text; the listing of formats
set obs 2
generate str16 名前 = "東京"
replace 名前 = "Zürich 🙂" in 2
generate größe = 1.5
generate strL note = "日本語" * 4
format 名前 %-14s
format größe %9.2f
format note %~20s
format 名前 größe note
format 名前 %9.2f
format größe %-10s
list
format 名前 %14s
list 名前 größe
format %-3s 名前
list 名前, string(4)
