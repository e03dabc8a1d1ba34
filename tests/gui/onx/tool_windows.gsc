#! wm
# The Data Editor's small windows come back with it: with Snapshots and
# Filter Observations open, the main window is brought in front (Window >
# Command), then the Data Editor by each way a user brings it back
# (Window > Data Editor (Edit), the main toolbar's Data Editor button,
# `edit` typed): both small windows are in front of it again, as the
# X server stacks them, and the grid has the keys.
xclick main/commandView
xtype set obs 3
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
xclick main/commandView
xtype edit
xkey Return
wait
front DataEditor
xclick DataEditor/filterObservationsItem
front FilterObservations
xclick DataEditor/toolbar/Snapshots
front Snapshots
xbars
# Window > Data Editor (Edit)
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
front DataEditor
xbars
state DataEditor/toolbar/Snapshots
# the main toolbar's Data Editor button
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xclick "main/toolbar/Data Editor"
front DataEditor
xbars
# edit typed in the Command pane
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype edit
xkey Return
wait
front DataEditor
xbars
xkey Down
show DataEditor/location
