# A new file starts the delimited-text import at the encoding its bytes
# show: UTF-8 for valid UTF-8 with non-ASCII bytes, so the preview reads
# "crème" and OK types encoding(UTF-8); a file in another 8-bit encoding
# goes back to ISO-8859-1, and plain ASCII leaves the choice as it is.
type window menu append item "ovUser" "ImportText" "DB import_delimited_dlg"
key Return
wait
menu ImportText
show ImportDelimited/textEncoding
click ImportDelimited/filename
type importdelim/utf8.tsv
key Return
show ImportDelimited/textEncoding
show ImportDelimited/tableView
click ImportDelimited/filename
key Ctrl+A
type importdelim/people.csv
key Return
show ImportDelimited/textEncoding
click ImportDelimited/filename
key Ctrl+A
type importdelim/latin1.csv
key Return
show ImportDelimited/textEncoding
show ImportDelimited/tableView
click ImportDelimited/filename
key Ctrl+A
type importdelim/utf8.tsv
key Return
click ImportDelimited/ok
wait
typed
click main/commandView
type list
key Return
wait
show main/winInfoView
