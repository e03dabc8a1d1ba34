# The preview names the columns as the import does: a heading line one
# field short of every data line (R's write.table with row names) names
# the columns from the second on and the first is v1; an empty first
# heading (col.names = NA) gives as many headings as fields; one short of
# only some data lines shifts nothing and the last column is v3.
type window menu append item "ovUser" "ImportText" "DB import_delimited_dlg"
key Return
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type delimited_r/mt.csv
key Return
wait
state ImportDelimited/tableView
show ImportDelimited/tableView
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type delimited_r/mt_na.csv
key Return
wait
state ImportDelimited/tableView
show ImportDelimited/tableView
click ImportDelimited/cancel
wait
menu ImportText
click ImportDelimited/filename
key Ctrl+A
type delimited/short_heads_ragged.csv
key Return
wait
state ImportDelimited/tableView
show ImportDelimited/tableView
click ImportDelimited/ok
wait
typed
