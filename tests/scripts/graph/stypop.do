* stypop: lists of graph styles found along the ado-path, sorted by the
* sequence their files give (then by name), and the place of a style file
* the installation's own ado-path finds the schemes that ship with it; the
* lists are instances of the class null, which ships with them
stypop populate I scheme .scheme
display "`.I.scheme.arrnels' `.I.scheme[1]' | `.I_LABEL.scheme[1]'"
global S_ADO "styles/dirA;styles/dirB;BASE"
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
display "`.S.scheme.arrnels' `.S.scheme[1]' `.S_LABEL.scheme[1]' `.S.scheme[2]' `.S_LABEL.scheme[2]'"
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
