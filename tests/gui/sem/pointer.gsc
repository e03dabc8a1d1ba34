# The SEM canvas under the pointer and the keys: a click selects what is
# on top, empty canvas clears, a Shift-click on the selection is a move of
# nothing; the tools' keys pick tools, and the tools' drags add objects
# only where the drag makes one; Delete, select all, the double click and
# the builder's menus as the selection and the model's steps allow.
type run sem/sg_model.do
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi linergb = 0 0 0
key Return
wait
click main/commandView
type gdi shadergb = 255 250 220
key Return
wait
click main/commandView
type gdi penchange
key Return
wait
click main/commandView
type gdi shadechange
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 4000 4000 10000 10000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 22000 4000 28000 10000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn line 0 1
key Return
wait
click main/commandView
type gdi line 10000 7000 22000 7000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 8000 8000 12000 12000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type _sedi debug 3
key Return
wait
click main/commandView
type cls
key Return
wait
# A click on an unselected object selects it, said once and bare; one on
# empty canvas clears the selection, said with an empty list.
mouse SEM/canvas press @1 @1
mouse SEM/canvas release @1 @1
wait
mouse SEM/canvas press @ws @ws
mouse SEM/canvas release @ws @ws
wait
mouse SEM/canvas press 300 120
mouse SEM/canvas release 300 120
wait
show main/winInfoView
show SEM/canvas
# Where two objects overlap the one drawn last is hit; under a modal
# window the canvas takes no clicks.
click main/commandView
type cls
key Return
wait
mouse SEM/canvas press 190 250
mouse SEM/canvas release 190 250
wait
menu aboutOrvel
mouse SEM/canvas press @1 @1
mouse SEM/canvas release @1 @1
close About
wait
show main/winInfoView
# Shift on a selected object moves it by nothing.
click main/commandView
type cls
key Return
wait
mouse SEM/canvas press @1 @1
mouse SEM/canvas release @1 @1
wait
mouse SEM/canvas press @1 @1 shift
mouse SEM/canvas release @1 @1 shift
wait
show main/winInfoView
# The keys go to the canvas: "o" picks the ObservedVariable tool (and
# clears the selection); "a" does nothing and Ctrl+O is File > Open
# (its panel cancelled).
click main/commandView
type cls
key Return
wait
mouse SEM/canvas press 300 120
mouse SEM/canvas release 300 120
wait
type o
wait
type a
panel cancel
key Ctrl+O
wait
state SEM/modeToolbar/103
show main/winInfoView
# Dragged by (30, 5) the new variable keeps its default size, both its
# corners at the press; a level drag with the Area tool adds nothing.
click main/commandView
type cls
key Return
wait
mouse SEM/canvas press 300 120
mouse SEM/canvas drag 315 122
mouse SEM/canvas drag 330 125
mouse SEM/canvas release 330 125
wait
click SEM/modeToolbar/116
wait
mouse SEM/canvas press 300 120
mouse SEM/canvas drag 340 120
mouse SEM/canvas release 340 120
wait
show main/winInfoView
# A click with the Area tool adds an area at the press point; a path
# dragged back onto the object it started at sends nothing.
click main/commandView
type cls
key Return
wait
mouse SEM/canvas press 300 120
mouse SEM/canvas release 300 120
type p
wait
mouse SEM/canvas press @0 @0
mouse SEM/canvas drag 300 290
mouse SEM/canvas drag @1 @1
mouse SEM/canvas drag @0 @0
mouse SEM/canvas release @0 @0
wait
show main/winInfoView
# Delete removes the selection; select all selects every object in one
# signal; a double click opens the model's selections dialog.
click main/commandView
type cls
key Return
wait
mouse SEM/canvas press 300 120
mouse SEM/canvas release 300 120
type s
wait
mouse SEM/canvas press @1 @1
mouse SEM/canvas release @1 @1
wait
key Delete
wait
show SEM/canvas
menu menu/semEditMenu/selectAll
wait
show SEM/canvas
mouse SEM/canvas dclick @0 @0
mouse SEM/canvas release @0 @0
wait
show main/winInfoView
# The arrows move the selection a pixel, ten with Shift; the zoom
# commands step and fit the zoom and give the canvas the keys again.
click main/commandView
type cls
key Return
wait
mouse SEM/canvas press @ws @ws
mouse SEM/canvas release @ws @ws
mouse SEM/canvas press @0 @0
mouse SEM/canvas release @0 @0
wait
key Right
key Shift+Down
wait
click SEM/zoomText
menu menu/semViewMenu/makeTextBiggerAction
wait
show SEM/zoomComboBox
type c
wait
menu menu/semViewMenu/fitInWindow
wait
type s
wait
state SEM
show main/winInfoView
# The menus: Undo and Redo titled by the model's step; align wants two
# objects that are not connections; the grid's item says what it does.
click main/commandView
type _sedi undo sem1 1 "Add path"
key Return
wait
show menu/semEditMenu
menu menu/semEditMenu/selectAll
state menu/semObjectMenu/alignAction
mouse SEM/canvas press @ws @ws
mouse SEM/canvas release @ws @ws
mouse SEM/canvas press @1 @1
mouse SEM/canvas release @1 @1
wait
state menu/semObjectMenu/alignAction
state menu/semEditMenu/deleteAction
menu menu/semViewMenu/showGrid
show menu/semViewMenu
click SEM/toolbar/Deselect_Object
wait
state menu/semEditMenu/deleteAction
state SEM/toolbar/Deselect_Object
# The text tool: a click opens the text dialog for a new text at the point
# (in the diagram's units); OK adds it.
click main/commandView
type cls
key Return
wait
click SEM/canvas
type t
wait
mouse SEM/canvas press 200 100
mouse SEM/canvas release 200 100
wait
show SEM/textDialog
click SEM/textDialogTextView
type hello
click SEM/textDialogOKButton
wait
show main/winInfoView
