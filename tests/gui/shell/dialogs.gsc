# The About panel and the Copy Table options run modally, the verbs after
# the one that opened each inside its run; the options store the row
# chosen, 1-based, when OK ends them.
menu aboutOrvel
show About
show About/version
show About/banner
grab About about_panel
key Escape
state About
menu copyTableOptions
show tableCopyWindow
state tableCopyWindow/row0
prefs general.tabcopy
click tableCopyWindow/row2
click tableCopyWindow/okButton
prefs general.tabcopy
state tableCopyWindow
