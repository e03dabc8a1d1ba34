# The preview names and types the columns as the import does, since the
# import's own reader splits it: headings that are names (b n pi) stay,
# a reserved one (_b) gives v4, a hexadecimal text (0x1p3) is a string and
# a heading with a non-ASCII letter keeps it; describe after OK shows the
# same names and kinds.
type window menu append item "ovUser" "ImportText" "DB import_delimited_dlg"
key Return
wait
menu ImportText
click ImportDelimited/filename
type importdelim/headings.csv
key Return
state ImportDelimited/tableView
show ImportDelimited/tableView
click ImportDelimited/ok
wait
typed
click main/commandView
type describe
key Return
wait
show main/winInfoView
