* capture hides a failure and keeps its code in _rc
capture error 198
scalar rc = _rc
scalar list rc
* the line itself succeeds, and a success sets _rc back to 0
capture error 0
scalar rc = _rc
scalar list rc
* a colon may follow capture, quietly and noisily
capture: error 459
scalar rc = _rc
scalar list rc
* noisily shows what capture hides, but no return-code line
capture noisily error 111
scalar rc = _rc
scalar list rc
capture: noisily scalar list rc
* quietly hides results but not errors
quietly scalar list rc
quietly error 198
qui macro list _nosuch
* prefixes nest in any order
quietly noisily scalar list rc
noisily quietly scalar list rc
capture quietly noisily error 459
scalar rc = _rc
scalar list rc
* a prefix with nothing after it does nothing
capture
quietly
* nobreak, break, varabbrev and novarabbrev run the rest of the line
nobreak error 459
break scalar list rc
novarabbrev scalar list rc
varabbrev error 0
* push adds a line to the review without running it
push error 198
#review 2
