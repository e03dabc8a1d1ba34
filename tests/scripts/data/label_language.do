* A dataset that records no language has the one language "default"; the
* listing records it.
label language
display r(k) " [`r(language)'] [`r(languages)']"
char list
* English labels, then a French language that starts without labels.
set obs 3
generate x = _n
generate y = 10*_n
label define yes 1 "one" 2 "two" 3 "three"
label define oui 1 "un" 2 "deux" 3 "trois"
label values x yes
label variable x "Number"
label variable y "Tens"
label data "English data"
label language fr, new
tempfile f
quietly save `f'
describe using `f', nodate
label values x oui
label variable x "Nombre"
label data "Donnees"
label language
display r(k) " [`r(language)'] [`r(languages)']"
* Switching back restores the English labels exactly, and the French ones
* stay with French.
label language default
list
quietly save `f', replace
describe using `f', nodate
label language fr
list
quietly save `f', replace
describe using `f', nodate
* Only the languages that are not current are parked.
char list
* A new language with copy starts as a copy of the current one.
label language de, new copy
list
quietly save `f', replace
describe using `f', nodate
label variable x "Zahl"
label language
display r(k) " [`r(language)'] [`r(languages)']"
* Renaming keeps the labels; the new name is current. A name in use is
* refused.
label lang de, rename
label language german, ren
list in 1
label language
* Deleting the current language makes the first other one (in byte order)
* current; deleting another leaves the current one alone.
label language german, delete
list in 1
label language fr, delete
label language
display r(k) " [`r(language)'] [`r(languages)']"
* Errors: nothing changes.
label language default, delete
label language nosuch
label language nosuch, delete
label language default
label language default, new
label language fr, new
label language default, rename
label language en, new rename
label language en, new delete
label language en, rename delete
label language fr, copy
label language en, newer
label language 1bad
label language a.b
label language abcdefghijklmnopqrstuvwxy
label language, new
label language en fr
label language
display r(k) " [`r(language)'] [`r(languages)']"
* A name of 24 characters is a language name.
label language abcdefghijklmnopqrstuvwx, rename
display r(k) " [`r(language)'] [`r(languages)']"
label language
display r(k) " [`r(language)'] [`r(languages)']"
* A recorded current language that is not a valid name resets the
* languages to "default".
char _dta[_lang_c] abcdefghijklmnopqrstuvwxy
char _dta[_lang_list] abcdefghijklmnopqrstuvwxy other
label language
display r(k) " [`r(language)'] [`r(languages)']"
char list _dta[]
* Names in the list that are not language names are passed over; the list is
* listed in byte order.
char _dta[_lang_list] default zeta 9bad Alpha beta
label language
display r(k) " [`r(language)'] [`r(languages)']"
