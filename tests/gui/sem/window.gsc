# The SEM builder window: the first 1012 x 531 in the middle of the
# screen, its one tab; the zoom box lists its nine steps.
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
type gdi end
key Return
wait
grab SEM sem-window
show SEM
state SEM
# The fitted diagram has nothing hidden: its scroll bars cannot move.
state SEM/hScroll
state SEM/vScroll
show SEM/tabBar
show SEM/zoomComboBox
# The model selects by number in the drawing order (one above the count
# is refused and clears the selection; the count itself may lead the list
# and names nothing); the current tool clicked again sends nothing,
# another sends ModeChange with its name and, unless it is the pointer,
# clears the selection.
click main/commandView
type _sedi selected sem1 1
key Return
wait
click main/commandView
type _sedi selected sem1 0 4
key Return
wait
show SEM/canvas
click main/commandView
type _sedi selected sem1 3 0 2
key Return
wait
show SEM/canvas
show main/winInfoView
click main/commandView
type _sedi debug 3
key Return
wait
click main/commandView
type cls
key Return
wait
click SEM/modeToolbar/100
wait
show SEM/canvas
click SEM/modeToolbar/107
wait
show SEM/canvas
state SEM
click SEM/modeToolbar/107
wait
click SEM/modeToolbar/100
wait
show main/winInfoView
# The engine's own change of tool shows in the strip and sends nothing.
click main/commandView
type cls
key Return
wait
click main/commandView
type _sedi modechange sem1 Covariance
key Return
wait
state SEM/modeToolbar/108
show main/winInfoView
# The zoom box: the leading number is a percentage, held to 50..800; 0 or
# letters keep the zoom.
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type 175
key Return
show SEM/zoomComboBox
state SEM
# Larger than the canvas, the workspace scrolls both ways.
wait
state SEM/hScroll
state SEM/vScroll
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type 5%
key Return
state SEM
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type 0
key Return
state SEM
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type abc
key Return
state SEM
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type 900%
key Return
state SEM
# The toolbar's commands go to the model as signals; at debug level 2
# they run unseen.
click main/commandView
type cls
key Return
wait
click main/commandView
type _sedi undo sem1 1 "Add path"
key Return
wait
state SEM/toolbar/Undo
state SEM/toolbar/Redo
click main/commandView
type _sedi redo sem1 1 "Add path"
key Return
wait
click main/commandView
type cls
key Return
wait
click SEM/toolbar/Estimate
wait
click SEM/toolbar/Undo
wait
click main/commandView
type _sedi debug 2
key Return
wait
click SEM/toolbar/Redo
wait
show main/winInfoView
# The estimation menu's Estimate signals the model as the toolbar's does.
click main/commandView
type cls
key Return
wait
click SEM/ctsToolbar
menu menu/SEMEstimationMenu/estimateAction
wait
show main/winInfoView
# A resized window changes only the diagram pane and the outline (the tool
# strip keeps the window at least 445 high); the factory window settings
# lay it out again, 1012 x 531 and centred.
resize SEM 700 400
state SEM
answer Return
menu restoreDefaultWindowingAction
alerts
state SEM
# While the SEM window is key the program's New, zoom and rename items are
# the diagram's: New asks the model for a new diagram, the zoom items step
# through the zoom box's list (the box following; none past 800); in front
# of another window the items are the program's again and leave the
# diagram's zoom alone.
click main/commandView
type _sedi debug 3
key Return
wait
click main/commandView
type cls
key Return
wait
click SEM/ctsToolbar
show menu/fileMenu
show menu/viewMenu
show menu/editMenu
state menu/fileMenu/newDofile
menu menu/fileMenu/newDofile
wait
show main/winInfoView
click SEM/ctsToolbar
menu menu/viewMenu/zoomIn
show SEM/zoomComboBox
menu menu/viewMenu/zoomOut
show SEM/zoomComboBox
menu menu/viewMenu/zoomOut
show SEM/zoomComboBox
show SEM/canvas
click main/commandView
show menu/fileMenu
show menu/viewMenu
show menu/editMenu
state menu/fileMenu/newDofile
state menu/viewMenu/zoomIn
state SEM
# The busy indicator shows only while a command runs: hidden once the
# engine is back at the prompt. The group pop-up waits, disabled, for the
# model to list its groups.
state SEM/busyIndicator
state SEM/groupPopupButton
