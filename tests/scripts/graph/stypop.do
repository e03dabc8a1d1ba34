* stypop: lists of graph styles found along the ado-path, sorted by the
* sequence their files give (then by name), and the place of a style file
global S_ADO "styles/dirA;styles/dirB"
stypop populate S color
display "`.S.color.arrnels'"
forvalues i = 1/`.S.color.arrnels' {
    display "`i': `.S.color[`i']' | `.S_LABEL.color[`i']'"
}
* a second populate changes nothing until clear drops the lists
stypop pop S color .scheme
display "`.S.color.arrnels'"
stypop clear S
stypop populate S scheme .scheme
display "`.S.scheme.arrnels' `.S.scheme[1]' `.S_LABEL.scheme[1]'"
stypop populate L linestyle
display "`.L.linestyle.arrnels' `.L.linestyle[1]'"
* style files: where one is, or where a new one goes
stypop stylefile color navy
display "`r(exists)' `r(updateable)' `r(filename)'"
sysdir set BASE "`c(pwd)'/styles/dirB"
stypop stylefile color navy
display "`r(exists)' `r(updateable)' `r(filename)'"
stypop stylefile scheme mine .scheme
display "`r(exists)' `r(filename)'"
* errors
stypop
stypop frob
stypop populate S
stypop populate S color .style extra
stypop clear
stypop stylefile color
