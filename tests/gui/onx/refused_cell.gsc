#! wm
# A refused cell edit stores nothing and moves nowhere: text typed into a
# numeric variable that holds values is refused by an alert, and once the
# user dismisses it the current cell is still the refused one, its editor
# open again holding the typed text, selected, so that the number typed
# next replaces it there and the next observation keeps its value. The
# same whether Return, Tab or a click on another cell committed the text,
# and whether a key or a click dismissed the alert.
xclick main/commandView
xtype insheet using readme/harvest.csv, comma clear
xkey Return
wait
xtype edit
xkey Return
wait
front DataEditor
# Return, in observation 4 of rain (553); the alert dismissed by Return.
xclick DataEditor/gridView 4 4
answer user key Return
xtype abc
xkey Return
front DataEditor
alerts
state DataEditor/gridView
xtype 555
xkey Return
wait
front DataEditor
typed
# Tab, in observation 6; the alert dismissed by a click on its button.
xclick DataEditor/gridView 6 4
answer user click OK
xtype abc
xkey Tab
front DataEditor
alerts
state DataEditor/gridView
xtype 556
xkey Tab
wait
front DataEditor
typed
# A click on another cell, in observation 8: the click goes nowhere.
xclick DataEditor/gridView 8 4
answer user key Return
xtype abc
xclick DataEditor/gridView 10 2
front DataEditor
alerts
state DataEditor/gridView
xtype 557
xkey Return
wait
front DataEditor
typed
# The alert answers the Data Editor's edit whichever window was key when it
# came: refused in observation 12, a line typed at the Command pane with
# the editor still open, then a click on another cell commits the text
# again; once the alert is answered the keys are the editor's.
xclick DataEditor/gridView 12 4
answer user key Return
xtype abc
xkey Return
front DataEditor
alerts
xclick main/commandView
xtype display 1
xkey Return
wait
front main
answer user key Return
xclick DataEditor/gridView 2 3
front DataEditor
alerts
state DataEditor/gridView
xtype 558
xkey Return
wait
front DataEditor
typed
# Observations 3 to 9 as the dataset holds them.
xkey Alt+W
xclick menu/windowMenu/showCommand
front main
xtype cls
xkey Return
wait
xtype list rain in 3/12
xkey Return
wait
show main/winInfoView
