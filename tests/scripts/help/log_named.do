* named logs beside the unnamed one
quietly log using ~/n0
log using ~/n1, name(one)
log using ~/n2, name(one)
log using ~/n3.log, name(two)
display "to all three"
log query _all
display r(numlogs) " " r(name1) " " r(name2) " " r(name3)
display r(status2) " " r(type3) " " r(filename3)
log query one
display r(name) " " r(status)
log query <unnamed>
display r(name)
log off two
display "not in two"
log query _all
log on two
log close one
log query one
log close _all
type ~/n3.log
log close _all
log query _all
display "[" r(numlogs) "]"
* the stream takes five markup logs: a sixth is refused and stays closed
quietly log using ~/s0
forvalues i = 1/4 {
quietly log using ~/s`i', name(s`i')
}
log using ~/s5, name(s5)
log query s5
shell test -e ~/s5.ovtx || echo no file made
* a paused log whose place was taken is refused when resumed, and stays off
quietly log off s4
quietly log using ~/s5, name(s5)
log on s4
log query s4
log close _all
