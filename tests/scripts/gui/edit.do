* edit and browse read their line as the Data Editor would, then answer as
* in a batch run: the terminal has no Data Editor window.
set obs 10
generate x = _n
capture noisily edit, xyz
display _rc
capture noisily edit nosuch
display _rc
capture noisily browse x if x==3 | x==7 | x==9, nolabel
display _rc
capture noisily ed x in 1/3, l
display _rc
capture noisily br if
display _rc
