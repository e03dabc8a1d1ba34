# The commands the README's desktop section names, typed into the Command
# pane one after another: each opens its window (or, for a command that
# changes the data, leaves them as the README says).
click main/commandView
type insheet using readme/harvest.csv, comma clear
key Return
wait
type import delimited "readme/harvest.csv", clear
key Return
wait
type describe, short
key Return
wait
click main/commandView
type view help help
key Return
wait
state Viewer
click main/commandView
type edit
key Return
wait
state DataEditor
click main/commandView
type browse yield rain
key Return
wait
state DataEditor
click main/commandView
type doedit
key Return
wait
state DoEdit
click main/commandView
type graph7 yield rain
key Return
wait
state Graph
click main/commandView
type varmanage
key Return
wait
state VariablesManager
click main/commandView
type window stopbox note "A note from a do-file"
answer OK
key Return
wait
alerts
show main/winInfoView
