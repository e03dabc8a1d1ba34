* The window command without a desktop: every word is checked as with
* one, then what needs a window is answered as in a batch run.
capture noisily window
display _rc
capture noisily window sto note "x"
display _rc
capture noisily window frob
display _rc
capture noisily window stop note "x"
display _rc
capture noisily window stopbox
display _rc
capture noisily wmenu append item "ovUserData" "Summ&ary" "summarize"
display _rc
capture noisily window menu clear
display _rc

* manage: the obsolete subcommands note that they do nothing; the others
* check their words before they are ignored.
capture noisily window manage close review
display _rc
capture noisily subwin close variables
display _rc
capture noisily window manage maintitle
display _rc
capture noisily window manage rename graph
display _rc
capture noisily window manage rename graph Graph
display _rc
capture noisily window manage rename graph a b c
display _rc
capture noisily window manage close graph
display _rc
capture noisily window manage close
display _rc
capture noisily window manage forward results
display _rc
capture noisily window manage forward variab
display _rc
capture noisily window manage update variable
display _rc
capture noisily window manage prefs load
display _rc
capture noisily window manage prefs save
display _rc
capture noisily window manage prefs sav mine
display _rc
capture noisily window manage prefs default now
display _rc
capture noisily window manage docklabel "3 left"
display _rc
capture noisily window manage frob
display _rc
capture noisily window manage
display _rc

* A preference set's name may not reach outside the sets' folder.
capture noisily window manage prefs save ../x
display _rc
capture noisily window manage prefs load ../x
display _rc

* fopen and fsave: the macro, the title and the filter are required; a
* pattern without an extension is refused before any panel; a fifth word
* is not allowed; otherwise the panel is answered as cancelled.
capture noisily window fopen
display _rc
capture noisily window fopen 1bad "Pick" "Data|*.dta"
display _rc
capture noisily window fopen f
display _rc
capture noisily window fopen f "Pick"
display _rc
capture noisily window fopen f "Pick" "Data|*"
display _rc
capture noisily window fopen f "Pick" "Data|*.dta;x"
display _rc
global f "/t/old.dta"
capture noisily window fopen f "Pick" "Data|*.dta" dta
display _rc
display "[$f]"
global f "/t/old.dta"
capture noisily window fsave f "Keep" "Data|*.dta" dta
display _rc
display "[$f]"
capture noisily window fopen f "Pick" "Data|*.dta" dta extra
display _rc

* push adds a line to the review without running it.
window push display "not run"
