# A typed cell becomes echoed commands; the grid follows them. A failed
# command the editor submitted shows the error sheet, one typed at the
# prompt none.
type _dsasys Nmax 4
key Return
type set obs 3
key Return
type generate x = _n
key Return
type generate str8 s = "abc"
key Return
type edit
key Return
wait
# Typing into a cell opens the editor over it; Return commits and moves
# down once the commands have run.
type 12
show DataEditor/cellEditor
key Return
wait
typed
state DataEditor/gridView
# A text with a macro quote and a dollar stays as typed.
key Right
key Up
type a`x'b$c
key Return
wait
typed
show DataEditor/gridView
grab DataEditor de-grid-edit
# Escape gives the cell's text back and submits nothing.
type 99
key Escape
typed
# A text that no quoted literal holds is refused with a beep; the cell and
# its editor stay, the text selected for the retype, and Escape drops it.
type x"'y
key Return
beeps
typed
state DataEditor/gridView
key Escape
# Text into a numeric variable holding values: the alert, no command; the
# cell stays.
key Left
answer 1000
type abc
key Return
alerts
typed
state DataEditor/gridView
key Escape
# A failed command typed at the prompt shows no sheet.
click main/commandView
type generate x = 1
key Return
wait
alerts
# Row 4 is a new observation, past what the dataset may hold: the editor's
# own set obs fails, and the sheet shows.
menu dataEditorWindowAction
key Down
key Down
answer 1000
type 7
key Return
wait
typed
alerts
state DataEditor/gridView
show DataEditor/gridView
# A strL too long to edit in place is drawn dimmed and beeps at a typed
# key; one of as many bytes in two-byte characters opens the editor.
click main/commandView
type generate strL l = 3000*"a" in 1
key Return
type replace l = 1500*"é" in 2
key Return
wait
menu dataEditorWindowAction
key Up
key Up
key Up
key Up
key Right
key Right
type z
beeps
state DataEditor/cellEditor
key Down
type z
state DataEditor/cellEditor
key Escape
typed
