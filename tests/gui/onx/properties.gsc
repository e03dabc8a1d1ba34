#! wm
# Written by make-properties: every editor of the main window's
# Properties pane, chosen by a click on its row through the X server: a
# line types its command on Return; a drop-down opens at that click and
# by Alt+Down, steps by the arrow keys with nothing typed, and types one
# command on Return; a button opens its dialog. `state main/outlineView`
# lists each row's editor.
xclick main/commandView
xtype set obs 3
xkey Return
wait
xclick main/commandView
xtype generate price = _n
xkey Return
wait
xclick main/commandView
xtype generate str8 name = "a"
xkey Return
wait
xclick main/commandView
xtype label define money 1 "one"
xkey Return
wait
xclick main/commandView
xtype notes price: first note
xkey Return
wait
xclick main/lockButton
# price
xclick main/variablesView
xkey Home
state main/outlineView
# Variables Name: a line
xrow main/outlineView "  Name" 1
wait
xtype cost
xkey Return
wait
typed
# Variables Label: a line
xrow main/outlineView "  Label" 1
wait
xtype Cost of it
xkey Return
wait
typed
# Variables Type: a drop-down
xrow main/outlineView "  Type" 1
wait
front
xkey Escape
front
xkey Alt+Down
front
xkey Escape
xkey Down
front
typed
xkey Return
wait
typed
# Variables Format: a line
xrow main/outlineView "  Format" 1
wait
xtype %9.2f
xkey Return
wait
typed
# Variables Format: its button
wait
xclick main/Properties/more
front NumericFormatDialog
xclose NumericFormatDialog
front main
# Variables Value label: a drop-down
xrow main/outlineView "  Value label" 1
wait
front
xkey Escape
front
xkey Alt+Down
front
xkey Escape
xkey Down
front
typed
xkey Return
wait
typed
# Variables Value label: its button
wait
xclick main/Properties/more
front LabelDialog
xclose LabelDialog
front main
# Variables Notes: its button
xrow main/outlineView "  Notes" 1
wait
xclick main/Properties/more
front NotesDialog
xclose NotesDialog
front main
# Variables 1: a line
xrow main/outlineView "    1" 1
wait
xtype the first note, again
xkey Return
wait
typed
# Variables Add a note: a line
xrow main/outlineView "    Add a note" 1
wait
xtype a second note
xkey Return
wait
typed
# Data Label: a line
xrow main/outlineView "  Label" 2
wait
xtype My data
xkey Return
wait
typed
# Data Notes: its button
xrow main/outlineView "  Notes" 2
wait
xclick main/Properties/more
front NotesDialog
xclose NotesDialog
front main
# Data Add a note: a line
xrow main/outlineView "    Add a note" 2
wait
xtype a note of the data
xkey Return
wait
typed
# name
xclick main/variablesView
xkey Home Down
state main/outlineView
# Variables Name: a line
xrow main/outlineView "  Name" 1
wait
xtype city
xkey Return
wait
typed
# Variables Label: a line
xrow main/outlineView "  Label" 1
wait
xtype Cost of it
xkey Return
wait
typed
# Variables Type: a line
xrow main/outlineView "  Type" 1
wait
xtype str12
xkey Return
wait
typed
# Variables Format: a line
xrow main/outlineView "  Format" 1
wait
xtype %-12s
xkey Return
wait
typed
# Variables Format: its button
wait
xclick main/Properties/more
front StringFormatDialog
xclose StringFormatDialog
front main
# Variables Value label: its button
xrow main/outlineView "  Value label" 1
wait
xclick main/Properties/more
front LabelDialog
xclose LabelDialog
front main
# Variables Notes: its button
xrow main/outlineView "  Notes" 1
wait
xclick main/Properties/more
front NotesDialog
xclose NotesDialog
front main
# Variables Add a note: a line
xrow main/outlineView "    Add a note" 1
wait
xtype a second note
xkey Return
wait
typed
# Data Label: a line
xrow main/outlineView "  Label" 2
wait
xtype My data
xkey Return
wait
typed
# Data Notes: its button
xrow main/outlineView "  Notes" 2
wait
xclick main/Properties/more
front NotesDialog
xclose NotesDialog
front main
# Data Add a note: a line
xrow main/outlineView "    Add a note" 2
wait
xtype a note of the data
xkey Return
wait
typed
