# The workbook dialog's refusals. OK with no path says so and stays open;
# a file that is no workbook is reported and its path emptied.
builtin_dialog import_workbook_dlg
answer 1000
click ImportWorkbook/ok
alerts
typed
state ImportWorkbook
click ImportWorkbook/m_edtFile
answer 1000
type importdialogs/broken.xlsx
alerts
show ImportWorkbook/m_edtFile
state ImportWorkbook/m_cbWorksheet
show ImportWorkbook/m_txtPreview
# The cell-range sheet starts from the range shown; each field is checked
# in turn, the sheet staying open at the first fault.
click ImportWorkbook/m_edtFile
type importdialogs/b.xlsx
click ImportWorkbook/m_edtCellRange
key Ctrl+A
type B2:F30
click ImportWorkbook/m_btnCellRange
state ImportWorkbook/rangeDlg
show ImportWorkbook/m_wndC0
show ImportWorkbook/m_wndR0
show ImportWorkbook/m_wndC1
show ImportWorkbook/m_wndR1
click ImportWorkbook/m_wndC0
key Ctrl+A
type 1
answer 1000
click ImportWorkbook/rangeOk
alerts
state ImportWorkbook/rangeDlg
click ImportWorkbook/m_wndC0
key Ctrl+A
type H
click ImportWorkbook/m_wndC1
key Ctrl+A
type J
answer 1000
click ImportWorkbook/rangeOk
alerts
click ImportWorkbook/m_wndC0
key Ctrl+A
type e
click ImportWorkbook/m_wndC1
key Ctrl+A
type C
answer 1000
click ImportWorkbook/rangeOk
alerts
click ImportWorkbook/m_wndC1
key Ctrl+A
type F
click ImportWorkbook/m_wndR1
key Ctrl+A
type 121
answer 1000
click ImportWorkbook/rangeOk
alerts
click ImportWorkbook/m_wndR0
key Ctrl+A
type x
answer 1000
click ImportWorkbook/rangeOk
alerts
# Reset puts back the used area; a good range closes the sheet, goes into
# the range field as typed and reloads the preview.
click ImportWorkbook/rangeReset
show ImportWorkbook/m_wndC0
show ImportWorkbook/m_wndR1
click ImportWorkbook/m_wndC0
key Ctrl+A
type c
click ImportWorkbook/m_wndR0
key Ctrl+A
type 3
click ImportWorkbook/m_wndR1
key Ctrl+A
type 10
click ImportWorkbook/rangeOk
alerts
state ImportWorkbook/rangeDlg
show ImportWorkbook/m_edtCellRange
show ImportWorkbook/m_txtPreview
state ImportWorkbook/tableView
# A range outside the used area goes into the command as typed; only the
# preview is clamped, here to nothing.
click ImportWorkbook/m_edtCellRange
key Ctrl+A
type H200:J300
show ImportWorkbook/m_txtPreview
state ImportWorkbook/tableView
# Sheet names go between quotes the command line reads back: a dollar
# sign is escaped, a double quote followed by a single one refused with a
# beep, and the dialog stays.
pick ImportWorkbook/m_cbWorksheet 3
show ImportWorkbook/m_edtCellRange
click ImportWorkbook/ok
beeps
typed
state ImportWorkbook
pick ImportWorkbook/m_cbWorksheet 2
click ImportWorkbook/ok
typed
wait
# Data in memory: asked first; Cancel keeps the dialog and its choices,
# OK makes clear the last option.
type set obs 3
key Return
wait
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type importdialogs/b.xlsx
click ImportWorkbook/m_btnCheckVNames
answer 1001
click ImportWorkbook/ok
alerts
typed
state ImportWorkbook
state ImportWorkbook/m_btnCheckVNames
answer 1000
click ImportWorkbook/ok
alerts
typed
wait
# A workbook none of whose sheets has a used row lists nothing, and OK
# does nothing.
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type importdialogs/empty.xlsx
state ImportWorkbook/m_cbWorksheet
show ImportWorkbook/m_edtCellRange
show ImportWorkbook/m_txtPreview
click ImportWorkbook/ok
alerts
typed
state ImportWorkbook
# Browse sets the path from the open panel and lists its sheets.
panel importdialogs/b.xlsx
click ImportWorkbook/browseAction
show ImportWorkbook/m_edtFile
state ImportWorkbook/m_cbWorksheet
click ImportWorkbook/cancel
