# Files written by pandas and openpyxl, imported through the import dialogs
# as a user does it: each OK types its command, the command reads the file,
# and what pandas or openpyxl read back is asserted cell by cell (run of
# the do-file written beside the fixture): the return codes, all 0, are
# listed at the end.
# The delimited dialog: UTF-8 with the delimiter found, then each of the
# other encodings; with data in memory OK asks first and adds clear.
builtin_dialog import_delimited_dlg
click ImportDelimited/filename
type import/people.csv
key Return
pick ImportDelimited/textEncoding 2
click ImportDelimited/ok
wait
typed
type capture noisily run import/expect_people.do
key Return
wait
type global checks $checks people.csv=`=_rc'
key Return
wait
builtin_dialog import_delimited_dlg
click ImportDelimited/filename
type import/people_semi.csv
key Return
answer OK
click ImportDelimited/ok
wait
typed
type capture noisily run import/expect_people_semi.do
key Return
wait
type global checks $checks people_semi.csv=`=_rc'
key Return
wait
builtin_dialog import_delimited_dlg
click ImportDelimited/filename
type import/people_latin1.csv
key Return
pick ImportDelimited/textEncoding 0
answer OK
click ImportDelimited/ok
wait
typed
type capture noisily run import/expect_people_latin1.do
key Return
wait
type global checks $checks people_latin1.csv=`=_rc'
key Return
wait
builtin_dialog import_delimited_dlg
click ImportDelimited/filename
type import/people_macroman.csv
key Return
pick ImportDelimited/textEncoding 1
answer OK
click ImportDelimited/ok
wait
typed
type capture noisily run import/expect_people_macroman.do
key Return
wait
type global checks $checks people_macroman.csv=`=_rc'
key Return
wait
builtin_dialog import_delimited_dlg
click ImportDelimited/filename
type import/people_utf16.csv
key Return
pick ImportDelimited/textEncoding 3
answer OK
click ImportDelimited/ok
wait
typed
type capture noisily run import/expect_people_utf16.do
key Return
wait
type global checks $checks people_utf16.csv=`=_rc'
key Return
wait
# Strict binding keeps a line end inside quotes.
builtin_dialog import_delimited_dlg
click ImportDelimited/filename
type import/lines.csv
key Return
pick ImportDelimited/textEncoding 2
pick ImportDelimited/quoteBinding 1
answer OK
click ImportDelimited/ok
wait
typed
type capture noisily run import/expect_lines.do
key Return
wait
type global checks $checks lines.csv=`=_rc'
key Return
wait
# No binding, the quotes kept and the first row as names: the fields as
# they stand in the file.
builtin_dialog import_delimited_dlg
click ImportDelimited/filename
type import/quotes.csv
key Return
pick ImportDelimited/quoteBinding 2
pick ImportDelimited/quoteStripping 2
pick ImportDelimited/useFirstRowForVariableNames 1
answer OK
click ImportDelimited/ok
wait
typed
type capture noisily run import/expect_quotes_kept.do
key Return
wait
type global checks $checks quotes.csv=`=_rc'
key Return
wait
# The workbook dialog: the sheet of dates, numbers and strings with its
# first row as names; then the sheet named It's "odd", whose name the
# command gets in compound quotes, at B3:C4.
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type import/book.xlsx
state ImportWorkbook/m_cbWorksheet
click ImportWorkbook/m_btnCheckVNames
answer OK
click ImportWorkbook/ok
wait
typed
type capture noisily run import/expect_book.do
key Return
wait
type global checks $checks book.xlsx_Data=`=_rc'
key Return
wait
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type import/book.xlsx
pick ImportWorkbook/m_cbWorksheet 1
click ImportWorkbook/m_edtCellRange
key Ctrl+A
type B3:C4
click ImportWorkbook/m_btnCheckVNames
answer OK
click ImportWorkbook/ok
wait
typed
type capture noisily run import/expect_odd.do
key Return
wait
type global checks $checks book.xlsx_odd=`=_rc'
key Return
wait
type display "$checks"
key Return
wait
show main/winInfoView
