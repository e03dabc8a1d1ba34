# The delimited-text import dialog shown with a file's preview and
# cancelled twenty times keeps no object alive: its one window is shown
# again each time, the preview's rows made afresh. (The heap is not held
# to a figure here: the Java machine that reads the preview grows and
# shrinks its own.)
type window menu append item "ovUser" "ImportText" "DB import_delimited_dlg"
key Return
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
census
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
wait
click ImportDelimited/cancel
wait
census
state ImportDelimited
