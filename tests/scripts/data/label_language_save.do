* The labels of every language travel with the dataset file.
set obs 2
generate x = _n
generate str3 s = "a"
label define yes 1 "one" 2 "two"
label define oui 1 "un" 2 "deux"
label define only_parked 1 "uno" 2 "dos"
label values x yes
label variable x "Number"
label variable s "Letter"
label data "English data"
label language fr, new
label values x oui
label variable x "Nombre"
label data "Donnees"
label language es, new
label values x only_parked
label variable s "Letra"
label language fr
tempfile f
quietly save `f'
use `f', clear
label language
display r(k) " [`r(language)'] [`r(languages)']"
list
* A set that only a parked language shows is kept in the file.
label list
label language es
list
label language default
list
quietly save `f', replace
describe using `f', nodate
use `f', clear
label language es
quietly save `f', replace
describe using `f', nodate
* Once the languages that showed them are gone, sets that no variable
* shows are not kept.
label language default
label language es, delete
label language fr, delete
label language
quietly save `f', replace
use `f', clear
label list
