# A FIFO no one writes, named in the delimited-text import dialog, is not
# read on the window thread: its first bytes are not looked at for the
# encoding and its preview is empty, and the dialog goes on answering.
type !mkfifo nowriter.csv
key Return
wait
type window menu append item "ovUser" "ImportText" "DB import_delimited_dlg"
key Return
wait
menu ImportText
click ImportDelimited/filename
type nowriter.csv
key Return
state ImportDelimited/tableView
show ImportDelimited/filename
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
state ImportDelimited/tableView
