* Characteristics of the dataset (_dta) and of variables.
set obs 1
generate x = 1
generate y = 2
generate a_rather_long_variable_name = 3
char _dta[title] Survey of 2024
char x[unit] kilograms
char define y[unit] metres
char de x[source] "field notes"
char x[quoted] `"say "hi" twice"'
char x[backquote] `not a compound quote
char list
* Listing one owner, one characteristic, or one that is not there.
char list x[]
char l x[unit]
char dir y[nosuch]
char list x
* The text is taken as typed after the brackets, blanks at the ends removed.
char _dta[spaced]    two   blanks   inside   
char list _dta[spaced]
* Nothing, or an empty quoted text, deletes.
char x[source]
char x[quoted] ""
char list x[]
* Long names move the contents to the next line; long contents are cut.
char a_r~[a_long_characteristic_name] on the next line
char a_r~[short] 01234567890123456789012345678901234567890123456789
char y[wide] 一二三四五六七八九十一二三四五六七八九十一二三四五
char y[fits] 一二三四五六七八九十一二三四五六七八九十一二三
char list a_r~[]
char list y[]
set linesize 60
char list y[]
set linesize 79
* A characteristic's contents are read by macro expansion.
local u `x[unit]'
macro list _u
* Errors.
char nosuch[a] text
char x[1a] text
char x[unit text
char x unit
char x[] text
char x[a] "unclosed
char x[a] "
char x[a] `"unclosed
char
char bogus
* rename moves every characteristic of one variable to another.
char rename x y
char rename x y, replace
char list
char rename y x
char list x[]
char rename x x
char rename x
char rename x y a_r
char rename x y, bogus
* Characteristics follow their variables when renamed, moved or dropped.
char y[unit] metres
_rename x weight
_order y a_r
char list
drop weight
char list
generate weight = 5
char list weight[]
