# The Variables pane lists the dataset's variables; names go to the
# Command pane from the arrow and by double-click.
type set obs 2
key Return
type generate price = 10
key Return
type generate prize = 2
key Return
type generate rpm = 3
key Return
type generate mpg = 4
key Return
type label variable rpm "Revs per minute"
key Return
wait
typed
show main/variablesView
# A click on a row's arrow inserts its name without running anything.
click main/variablesView 0 icon
show main/commandView
key Escape
# A double-click on a name inserts the name and runs nothing either.
dclick main/variablesView 1 varName
show main/commandView
typed
key Escape
# With two rows selected, the arrow inserts both and keeps the selection.
click main/variablesView 0 varName
key Shift+Down
click main/variablesView 1 icon
show main/commandView
key Escape
# The search keeps the rows whose shown columns hold a word; the pattern
# search matches whole values, "*" standing for any run of characters; a
# search that keeps nothing shows the notice.
click main/Variables/searchField
type pr
show main/variablesView
state main/Variables/noFilterResultsView
menu variablesSearchType:2
show main/variablesView
state main/Variables/noFilterResultsView
type *
show main/variablesView
key Escape
menu variablesSearchType:0
show main/variablesView
# Drop from the context menu asks first: only OK types the command.
click main/variablesView 0 varName
key Shift+Down
rclick main/variablesView 1 varName
show menu/variablesContextMenu
answer 1
menu variablesDrop
alerts
typed
rclick main/variablesView 1 varName
answer 0
menu variablesDrop
alerts
typed
wait
show main/variablesView
# The menu's last item opens the Windows pane of the Preferences.
rclick main/variablesView 0 varName
menu variablesPreferences
show Preferences
state Preferences/Windows
click Preferences/cancelAction
# A letter typed while the table has the focus goes to the Command pane.
click main/variablesView 0 varName
type d
show main/commandView
key Escape
# The header's menu shows a hidden column, whose values the search then
# looks at; the defaults hide it again.
click main/Variables/searchField
type int
show main/variablesView
key Escape
rclick main/Variables/header
show menu/variablesHeaderMenu
menu variablesToggleColumn:4
click main/Variables/searchField
type float
show main/variablesView
key Escape
rclick main/Variables/header
show menu/variablesHeaderMenu
menu variablesRestoreColumns
click main/Variables/searchField
type float
show main/variablesView
key Escape
