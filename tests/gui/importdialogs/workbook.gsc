# The workbook import dialog, opened by its built-in name while the Data
# Editor is closed: application-modal. A path typed key by key lists the
# sheets once it names the workbook (the half-typed ones name no file and
# say nothing); the sheet without a used row is left out.
type set importcase preserve
key Return
wait
builtin_dialog import_workbook_dlg
state ImportWorkbook
state ImportWorkbook/m_cbWorksheet
state ImportWorkbook/m_btnCellRange
click ImportWorkbook/m_edtFile
type importdialogs/b.xlsx
alerts
state ImportWorkbook/m_cbWorksheet
show ImportWorkbook/m_edtCellRange
show ImportWorkbook/m_txtPreview
state ImportWorkbook/m_btnCellRange
state ImportWorkbook/m_btnCheckVNames
state ImportWorkbook/m_cbVariableCase
state ImportWorkbook/m_btnCheckString
state ImportWorkbook/arrowsButton
state ImportWorkbook/tableView
grab ImportWorkbook import-workbook
# A range inside the used area: the preview follows it, and its first row
# can name the variables; with names the preview starts a row lower while
# the label still counts the names row.
click ImportWorkbook/m_edtCellRange
key Ctrl+A
type B2:F30
show ImportWorkbook/m_txtPreview
state ImportWorkbook/m_btnCheckVNames
click ImportWorkbook/m_btnCheckVNames
state ImportWorkbook/m_cbVariableCase
show ImportWorkbook/m_txtPreview
state ImportWorkbook/tableView
show ImportWorkbook/tableView
# Lower case while the setting preserves: the case goes into the command,
# the range too, and with no data in memory nothing is asked.
pick ImportWorkbook/m_cbVariableCase 1
click ImportWorkbook/ok
alerts
typed
state ImportWorkbook
wait
# The used range as it was: no cellrange. Dollar signs are skipped, and a
# corner that is no cell name takes the used area's corner. Each import
# leaves changed data, so the next OK asks first and adds clear.
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type importdialogs/b.xlsx
answer OK
click ImportWorkbook/ok
typed
wait
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type importdialogs/b.xlsx
click ImportWorkbook/m_edtCellRange
key Ctrl+A
type $B$2:$F$30
show ImportWorkbook/m_txtPreview
click ImportWorkbook/m_btnCheckString
answer OK
click ImportWorkbook/ok
typed
wait
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type importdialogs/b.xlsx
click ImportWorkbook/m_edtCellRange
key Ctrl+A
type 2B:F30
show ImportWorkbook/m_txtPreview
answer OK
click ImportWorkbook/ok
typed
wait
# A sheet of 251 used columns pages them 250 at a time; a check box keeps
# the page, a new range goes back to the first.
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type importdialogs/b.xlsx
pick ImportWorkbook/m_cbWorksheet 1
show ImportWorkbook/m_edtCellRange
state ImportWorkbook/arrowsButton
show ImportWorkbook/m_txtRange
state ImportWorkbook/previousColumns
state ImportWorkbook/nextColumns
click ImportWorkbook/nextColumns
show ImportWorkbook/m_txtRange
state ImportWorkbook/previousColumns
state ImportWorkbook/nextColumns
state ImportWorkbook/tableView
show ImportWorkbook/tableView
click ImportWorkbook/m_btnCheckVNames
state ImportWorkbook/tableView
show ImportWorkbook/m_txtPreview
click ImportWorkbook/previousColumns
show ImportWorkbook/m_txtRange
click ImportWorkbook/nextColumns
click ImportWorkbook/m_edtCellRange
key Ctrl+A
type A1:IQ2
show ImportWorkbook/m_txtRange
show ImportWorkbook/m_txtPreview
click ImportWorkbook/cancel
typed
state ImportWorkbook
# With the Data Editor as the main window the dialog is a sheet on it.
type edit
key Return
wait
builtin_dialog import_workbook_dlg
state ImportWorkbook
click ImportWorkbook/cancel
