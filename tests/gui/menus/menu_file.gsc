# The shipped menu file fills File > Import and the Data and Statistics
# menus; Graphics and Export hold nothing and are left out. Each entry
# opens what it names: the two import dialogs, the Data Editor in both
# modes, the Variables Manager, the value-label manager and the power
# chooser.
show menu/fileMenu
show menu/ovImport
show menu/ovData
show menu/ovStatistics
state menu/ovGraphics
state menu/ovExport
menu "menu/ovImport/Text Data (Delimited, *.csv, ...)"
state ImportDelimited
click ImportDelimited/cancel
menu "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
state ImportWorkbook
click ImportWorkbook/cancel
menu "menu/ovStatistics/Power, Precision and Sample Size"
state Power
menu "menu/ovData/Data Editor (Browse)"
wait
state DataEditor
menu "menu/ovData/Variables Manager"
wait
state VariablesManager
menu "menu/ovData/Manage Value Labels..."
wait
alerts
typed
show main/winInfoView
