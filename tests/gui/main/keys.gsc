# The wheel over the Results scrolls them by lines, three a notch: two
# notches up show the text six lines back; two half notches add up to
# three lines more, and two and a half notches down move seven lines (the
# half line left over waits for the next turn).
type set more off
key Return
type forvalues i = 1/60 {
key Return
type display "line `i'"
key Return
type }
key Return
wait
wheel main/winInfoView 2
show main/winInfoView
wheel main/winInfoView 0.5
wheel main/winInfoView 0.5
wheel main/winInfoView -2.5
show main/winInfoView
# Ctrl+A in the Command pane selects the whole line: what is typed next
# replaces it.
type display 1
key Ctrl+A
type display 2
show main/commandView
