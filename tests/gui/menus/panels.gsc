# fopen and fsave ask for a path: the macro takes the path chosen; a
# cancelled panel empties it and answers 601. A filter whose pattern has
# no extension is refused before any panel opens.
type global f "WORK/old/name.dta"
key Return
panel dta/empty118.dta
type window fopen f "Pick" "Data|*.dta" dta
key Return
type display "[$f]"
key Return
panel cancel
type capture window fsave f "Keep" "Data|*.dta|Graphs|*.gph"
key Return
type display "[$f] " _rc
key Return
type window fopen f "Pick" "Data|*"
key Return
type window fopen f "Pick" "Data|*.dta" dta more
key Return
wait
show main/winInfoView
