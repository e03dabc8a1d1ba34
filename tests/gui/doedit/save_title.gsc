# Saving an untitled script through the save panel names the window and
# the tab after the file and clears the window's edited mark "*", also
# while the keys are elsewhere in the window (the find bar's field, as a
# panel holds them while it shows); the next change marks it again.
type doedit
key Return
wait
type display 1
show DoEdit
menu findAction:1
click DoEdit/find/searchField
panel titled.do
key Ctrl+S
wait
show DoEdit
show DoEdit/tabBar
click DoEdit/textView
type 0
show DoEdit
