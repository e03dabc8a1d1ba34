# The Syntax Highlighting pane lists the saved themes with the current one
# selected, and the eleven styles in their colours.
menu openPreferences
click Preferences/Syntax Highlighting
state Preferences/syntax/tableView
state Preferences/syntax/colorsTableView
state Preferences/syntax/fontColorWell
state Preferences/syntax/boldCheckbox
grab Preferences prefs-syntax-pane
# Pure black is listed as red 0.0001.
prefs syntaxPlainText #000000 #ffffff 0 0
prefs syntaxKeywords #ff0000 #ffffff 1 0
prefs syntaxComments #ff0000 #ffffff 0 0
prefs syntaxFunctions #0000ff #ffffff 0 0
state Preferences/syntax/colorsTableView
# Red, red and blue selected: light gray in the well, and bold beside plain
# shows the mixed box.
click Preferences/syntax/colorsTableView 1 style
select Preferences/syntax/colorsTableView 1 3
state Preferences/syntax/fontColorWell
state Preferences/syntax/boldCheckbox
