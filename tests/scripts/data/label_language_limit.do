* A dataset holds at most 100 languages; the 101st is refused and the
* labels and languages stay as they were.
set obs 1
generate x = 1
label define yes 1 "one"
label values x yes
label variable x "Number"
forvalues i = 2/99 {
	quietly label language l`i', new
}
label language last, new
label define oui 1 "un"
label values x oui
label variable x "Nombre"
label data "Donnees"
quietly label language
display r(k) " [`r(language)']"
label language toomany, new
label language toomany, new copy
display r(k) " [`r(language)']"
quietly label language
display r(k) " [`r(language)']"
tempfile f
quietly save `f'
describe using `f', nodate
label language toomany
* Making room lets it in.
label language l2, delete
label language toomany, new
quietly label language
display r(k) " [`r(language)']"
label language default
list
