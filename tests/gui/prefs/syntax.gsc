# The Syntax Highlighting pane lists the saved themes with the current one
# selected, and the eleven styles in their colours; nothing is selected
# among the styles, so the well and the boxes are off.
menu openPreferences
click Preferences/syntax
state Preferences/syntax/tableView
state Preferences/syntax/colorsTableView
state Preferences/syntax/fontColorWell
state Preferences/syntax/boldCheckbox
# Opened again, the window shows this pane at once.
click Preferences/cancelAction
menu openPreferences
grab Preferences prefs-syntax-pane
# Strings, compound strings (both red) and numbers (blue) selected: the well
# shows light gray, and a colour picked there goes to all three.
click Preferences/syntax/colorsTableView 5 style
key Shift+Down
key Shift+Down
state Preferences/syntax/fontColorWell
panel #00ff00
click Preferences/syntax/fontColorWell
prefs syntaxStrings
prefs syntaxCompoundStrings
prefs syntaxNumbers
prefs syntaxOperators
# Brace matching (bold) with unmatched braces (plain): the box is mixed, and
# a click makes both bold.
click Preferences/syntax/colorsTableView 9 style
key Shift+Down
state Preferences/syntax/boldCheckbox
click Preferences/syntax/boldCheckbox
prefs syntaxBraceMatch
prefs syntaxUnmatchedBrace
# Choosing another theme first writes this one's edits to its file: back on
# Default its strings are still green.
click Preferences/syntax/tableView Sunset
prefs syntaxStrings
click Preferences/syntax/tableView Default
prefs syntaxStrings
state Preferences/syntax/tableView
# A name of another saved theme gives "… copy"; the same name changes
# nothing; a name that cannot be a file's is refused with the alert.
dclick Preferences/syntax/tableView Plum
key Ctrl+A
type Sunset
key Return
wait
state Preferences/syntax/tableView
answer 1000
dclick Preferences/syntax/tableView Rosewood
key Ctrl+A
type a/b
key Return
wait
alerts
answer 1000
dclick Preferences/syntax/tableView Rosewood
key Ctrl+A
type .hidden
key Return
wait
alerts
state Preferences/syntax/tableView
# Duplicating the selected theme and a built-in one: each copy is listed
# under a free name, selected and current.
click Preferences/syntax/tableView Default
menu duplicateAction
key Escape
state Preferences/syntax/tableView
menu duplicateDefaultAction
key Escape
state Preferences/syntax/tableView
# Every theme deleted: the folder is empty and the style list is disabled.
click Preferences/syntax/tableView Sunset
key Ctrl+A
answer 1000
click Preferences/syntax/deleteButton
wait
alerts
state Preferences/syntax/tableView
state Preferences/syntax/colorsTableView
# The window closed by its OK.
click Preferences/okAction
