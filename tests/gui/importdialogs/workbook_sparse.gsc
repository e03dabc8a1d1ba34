# A sparse workbook whose used area is the whole sheet (A1 and XFD1048576
# alone): the preview reads and types only the rows and the page of
# columns it shows, so the sheet lists and previews at once; its 16,384
# columns page by 250 (each page read as it is shown), and a range typed
# key by key or a check box previews again just as quickly.
builtin_dialog import_workbook_dlg
click ImportWorkbook/m_edtFile
type importdialogs/sparse.xlsx
alerts
state ImportWorkbook/m_cbWorksheet
show ImportWorkbook/m_edtCellRange
show ImportWorkbook/m_txtPreview
show ImportWorkbook/m_txtRange
state ImportWorkbook/nextColumns
state ImportWorkbook/m_btnCheckVNames
state ImportWorkbook/tableView
grab ImportWorkbook import-workbook-sparse
# Every column as strings: a page of 250 str200 columns is read, not the
# 16,384 of the range, and the page is kept.
click ImportWorkbook/m_btnCheckString
alerts
show ImportWorkbook/m_txtPreview
show ImportWorkbook/m_txtRange
click ImportWorkbook/m_btnCheckString
# The next page, then the sheet's last four columns (no pager), none with
# a cell in the rows shown.
click ImportWorkbook/nextColumns
show ImportWorkbook/m_txtRange
state ImportWorkbook/previousColumns
state ImportWorkbook/tableView
click ImportWorkbook/m_edtCellRange
key Ctrl+A
type XFA1:XFD1048576
show ImportWorkbook/m_txtPreview
state ImportWorkbook/arrowsButton
state ImportWorkbook/tableView
# The last row alone: XFD holds the one number.
key Ctrl+A
type XFC1048576:XFD1048576
show ImportWorkbook/m_txtPreview
show ImportWorkbook/tableView
click ImportWorkbook/m_btnCheckString
show ImportWorkbook/tableView
click ImportWorkbook/cancel
