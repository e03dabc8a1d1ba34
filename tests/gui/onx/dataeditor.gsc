#! wm
# The Data Editor's own windows under the pointer and keys of a user (with
# twm and without a window manager). Text typed into a numeric cell whose
# variable has values is refused by an alert on the Data Editor; once the
# user dismisses it the Data Editor is in front again, its current cell
# still the refused one (refused_cell.gsc), and the next number typed lands
# there in the grid, not in the Command pane.
xclick main/commandView
xtype set obs 20
xkey Return
wait
xtype generate x = _n
xkey Return
wait
xtype label define yn 0 "no" 1 "yes"
xkey Return
wait
xtype label values x yn
xkey Return
wait
xtype edit
xkey Return
wait
front DataEditor
xclick DataEditor/gridView
xkey Ctrl+Left Ctrl+Up Down Down
answer user
xtype abc
xkey Return
front alert
show alert
xkey Return
front DataEditor
alerts
xtype 5
xkey Return
wait
front DataEditor
typed
# The same, the alert dismissed by a click on its button.
answer user
xtype abc
xkey Return
front alert
xclick alert/OK
front DataEditor
alerts
# Filter Observations: the toolbar's item opens it and closes it again;
# Escape closes it, and so does Ctrl+W, each time giving the keys back to
# the Data Editor, in front.
xclick DataEditor/filterObservationsItem
front FilterObservations
xclick DataEditor/filterObservationsItem
front DataEditor
xclick DataEditor/filterObservationsItem
front FilterObservations
xclick FilterObservations/expressionField
xkey Escape
front DataEditor
xclick DataEditor/filterObservationsItem
front FilterObservations
xclick FilterObservations/expressionField
xkey Ctrl+W
front DataEditor
# The Snapshots window the same way.
xclick DataEditor/snapshotsItem
front Snapshots
xclick DataEditor/snapshotsItem
front DataEditor
xclick DataEditor/snapshotsItem
front Snapshots
xkey Escape
front DataEditor
xclick DataEditor/snapshotsItem
front Snapshots
xkey Ctrl+W
front DataEditor
