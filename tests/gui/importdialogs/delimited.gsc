# The delimited-text import dialog, opened by a menu entry naming its
# built-in dialog: one shared window whose options rebuild the preview and
# whose OK types one import delimited command, which the engine runs.
type window menu append item "ovUser" "ImportText" "DB import_delimited_dlg"
key Return
wait
menu ImportText
state ImportDelimited
state ImportDelimited/treatSequentialDelimitersAsOne
state ImportDelimited/useMultiCharacterDelimiter
show ImportDelimited/setRangeAction
# No file: an empty preview. A file: its rows as the detected options read
# them (strings red and left, numbers right; the row numbers first).
state ImportDelimited/tableView
show ImportDelimited/tableView
click ImportDelimited/filename
type importdelim/people.csv
key Return
state ImportDelimited/tableView
show ImportDelimited/tableView
state ImportDelimited/arrowsButton
# The defaults with no data in memory: the encoding alone.
click ImportDelimited/ok
wait
typed
# The import made variables; dropping them leaves nothing to ask about.
click main/commandView
type drop _all
key Return
wait
state ImportDelimited
# Closing forgets the file but keeps the options; runs of a delimiter as
# one with the automatic delimiter give the empty pair of quotes. The file
# comes from the open panel this time.
menu ImportText
show ImportDelimited/filename
click ImportDelimited/treatSequentialDelimitersAsOne
panel importdelim/runs.txt
click ImportDelimited/browseAction
show ImportDelimited/filename
state ImportDelimited/tableView
show ImportDelimited/tableView
click ImportDelimited/ok
wait
typed
# The import made variables; dropping them leaves nothing to ask about.
click main/commandView
type drop _all
key Return
wait
menu ImportText
state ImportDelimited/treatSequentialDelimitersAsOne
click ImportDelimited/treatSequentialDelimitersAsOne
# With variables in memory OK asks first: Cancel leaves the dialog as it
# is, OK adds clear as the last option.
click main/commandView
type set obs 1
key Return
type generate x = 1
key Return
wait
click ImportDelimited/filename
type importdelim/people.csv
key Return
answer Cancel
click ImportDelimited/ok
alerts
typed
state ImportDelimited
answer OK
click ImportDelimited/ok
wait
typed
click main/commandView
type drop _all
key Return
wait
# Every option: a custom semicolon, names always, case preserved, double
# precision, rows 2 to 10 through the range sheet, columns 1 and 3 forced
# to strings and column 2 to numbers through the table's menu, UTF-8.
menu ImportText
click ImportDelimited/filename
type importdelim/semi.txt
key Return
pick ImportDelimited/delimiter 5
click ImportDelimited/delimiterString
type ;
key Return
pick ImportDelimited/useFirstRowForVariableNames 1
pick ImportDelimited/variableCase 2
pick ImportDelimited/precision 2
pick ImportDelimited/textEncoding 2
state ImportDelimited/tableView
show ImportDelimited/tableView
# The range sheet takes its bounds in any order (a first row typed past
# the last leaves the last as it is); its OK refuses a last row before the
# first while both are in use, and the sheet stays; one of them unticked,
# the order no longer matters. Cancel leaves the range as it was.
click ImportDelimited/setRangeAction
click ImportDelimited/useFirstRowRange
pick ImportDelimited/firstRowRange 5
state ImportDelimited/lastRowRange
click ImportDelimited/useLastRowRange
answer Return
click ImportDelimited/rangeOk
alerts
state ImportDelimited/rangeWindow
click ImportDelimited/useFirstColumnRange
click ImportDelimited/useLastColumnRange
pick ImportDelimited/firstColumnRange 3
pick ImportDelimited/lastColumnRange 2
click ImportDelimited/useLastRowRange
answer Return
click ImportDelimited/rangeOk
alerts
state ImportDelimited/rangeWindow
click ImportDelimited/rangeCancel
state ImportDelimited/rangeWindow
show ImportDelimited/setRangeAction
click ImportDelimited/setRangeAction
state ImportDelimited/useFirstRowRange
click ImportDelimited/useFirstRowRange
pick ImportDelimited/firstRowRange 2
click ImportDelimited/useLastRowRange
pick ImportDelimited/lastRowRange 10
click ImportDelimited/rangeOk
show ImportDelimited/setRangeAction
state ImportDelimited/tableView
show ImportDelimited/tableView
# The type menu offers what the selected columns' kinds allow.
click ImportDelimited/tableView 0 1
rclick ImportDelimited/tableView 0 1
state menu/typeMenu
show menu/typeMenu
state ImportDelimited/forceNumeric
state ImportDelimited/forceString
state ImportDelimited/forceDefault
menu forceString
click ImportDelimited/tableView 0 3
rclick ImportDelimited/tableView 0 3
menu forceString
click ImportDelimited/tableView 0 2
rclick ImportDelimited/tableView 0 2
state ImportDelimited/forceNumeric
state ImportDelimited/forceString
menu forceNumeric
state ImportDelimited/tableView
show ImportDelimited/tableView
# The row-number column has no menu.
rclick ImportDelimited/tableView 0 0
state menu/typeMenu
click ImportDelimited/ok
wait
typed
