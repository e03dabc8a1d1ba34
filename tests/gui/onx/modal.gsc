#! wm
# Written by make-modal: every modal panel, sheet and dialog, opened as a
# user opens it and dismissed each way it can be (its buttons, Escape,
# the window manager's close sent through the X server), each way twice;
# after each a command typed into the Command pane by real keys must run,
# or the panel left the program deaf or gone. `modals` lists the modal
# windows the program has and how each is dismissed; `modals left 2`
# names each window and way the walk has not dismissed it by twice.
modals
xclick main/commandView
xtype insheet using readme/harvest.csv, comma clear
xkey Return
wait
xtype label define fertk 0 "none"
xkey Return
wait
typed
# The value-label manager, from the Data menu and the Window menu.
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "LabelDialog closeButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "LabelDialog closeButton 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xmove LabelDialog
xkey Escape
xclick main/commandView
xtype display "LabelDialog Escape 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xmove LabelDialog
xkey Escape
xclick main/commandView
xtype display "LabelDialog Escape 2"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/manageValueLabelAction
wait
xclose LabelDialog
xclick main/commandView
xtype display "LabelDialog manager-close 1"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/manageValueLabelAction
wait
xclose LabelDialog
xclick main/commandView
xtype display "LabelDialog manager-close 2"
xkey Return
wait
typed
# Its set sheet, the manager then closed by its button.
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/createLabelButton
xclick ValueLabelDialog/cancelButton
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueLabelDialog cancelButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/createLabelButton
xclick ValueLabelDialog/cancelButton
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueLabelDialog cancelButton 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/createLabelButton
xmove ValueLabelDialog
xkey Escape
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueLabelDialog Escape 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/createLabelButton
xmove ValueLabelDialog
xkey Escape
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueLabelDialog Escape 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/createLabelButton
xclose ValueLabelDialog
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueLabelDialog manager-close 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/createLabelButton
xclose ValueLabelDialog
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueLabelDialog manager-close 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/createLabelButton
xclick ValueLabelDialog/labelNameField
xtype soilk1
xclick ValueLabelDialog/valueField
xtype 1
xclick ValueLabelDialog/labelTextView
xtype clay
xclick ValueLabelDialog/applyButton
xclick ValueLabelDialog/okButton
wait
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueLabelDialog okButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/createLabelButton
xclick ValueLabelDialog/labelNameField
xtype soilk2
xclick ValueLabelDialog/valueField
xtype 1
xclick ValueLabelDialog/labelTextView
xtype clay
xclick ValueLabelDialog/applyButton
xclick ValueLabelDialog/okButton
wait
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueLabelDialog okButton 2"
xkey Return
wait
typed
# Its value sheet on the first set, the manager then closed by its button.
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/outlineView
xkey Down
xclick LabelDialog/addValueButton
xclick ValueDialog/cancelButton
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueDialog cancelButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/outlineView
xkey Down
xclick LabelDialog/addValueButton
xclick ValueDialog/cancelButton
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueDialog cancelButton 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/outlineView
xkey Down
xclick LabelDialog/addValueButton
xmove ValueDialog
xkey Escape
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueDialog Escape 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/outlineView
xkey Down
xclick LabelDialog/addValueButton
xmove ValueDialog
xkey Escape
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueDialog Escape 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/outlineView
xkey Down
xclick LabelDialog/addValueButton
xclose ValueDialog
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueDialog manager-close 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/outlineView
xkey Down
xclick LabelDialog/addValueButton
xclose ValueDialog
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueDialog manager-close 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/outlineView
xkey Down
xclick LabelDialog/addValueButton
xclick ValueDialog/valueField
xtype 7
xclick ValueDialog/labelField
xtype some
xclick ValueDialog/okButton
wait
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueDialog okButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Manage Value Labels..."
wait
xclick LabelDialog/outlineView
xkey Down
xclick LabelDialog/addValueButton
xclick ValueDialog/valueField
xtype 8
xclick ValueDialog/labelField
xtype some
xclick ValueDialog/okButton
wait
xclick LabelDialog/closeButton
xclick main/commandView
xtype display "ValueDialog okButton 2"
xkey Return
wait
typed
# The notes of the data, from the command notes_dlg, and of a variable,
# from the Variables Manager.
xclick main/commandView
xtype notes_dlg
xkey Return
wait
xclick NotesDialog/close
xclick main/commandView
xtype display "NotesDialog close 1"
xkey Return
wait
typed
xclick main/commandView
xtype notes_dlg
xkey Return
wait
xclick NotesDialog/close
xclick main/commandView
xtype display "NotesDialog close 2"
xkey Return
wait
typed
xclick main/commandView
xtype notes_dlg
xkey Return
wait
xmove NotesDialog
xkey Escape
xclick main/commandView
xtype display "NotesDialog Escape 1"
xkey Return
wait
typed
xclick main/commandView
xtype notes_dlg
xkey Return
wait
xmove NotesDialog
xkey Escape
xclick main/commandView
xtype display "NotesDialog Escape 2"
xkey Return
wait
typed
xclick main/commandView
xtype notes_dlg
xkey Return
wait
xclose NotesDialog
xclick main/commandView
xtype display "NotesDialog manager-close 1"
xkey Return
wait
typed
xclick main/commandView
xtype notes_dlg
xkey Return
wait
xclose NotesDialog
xclick main/commandView
xtype display "NotesDialog manager-close 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype fert
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/manageNotesButton
xmove NotesDialog
xkey Escape
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NotesDialog Escape, from the Variables Manager, 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype fert
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/manageNotesButton
xmove NotesDialog
xkey Escape
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NotesDialog Escape, from the Variables Manager, 2"
xkey Return
wait
typed
# The format dialogs of a numeric and a string variable, from the
# Variables Manager (a format chosen is applied there).
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype plot
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclick NumericFormatDialog/okButton
xclick VariablesManager/applyButton
wait
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NumericFormatDialog okButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype plot
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclick NumericFormatDialog/okButton
xclick VariablesManager/applyButton
wait
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NumericFormatDialog okButton 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype plot
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclick NumericFormatDialog/cancelButton
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NumericFormatDialog cancelButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype plot
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclick NumericFormatDialog/cancelButton
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NumericFormatDialog cancelButton 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype plot
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xmove NumericFormatDialog
xkey Escape
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NumericFormatDialog Escape 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype plot
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xmove NumericFormatDialog
xkey Escape
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NumericFormatDialog Escape 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype plot
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclose NumericFormatDialog
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NumericFormatDialog manager-close 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype plot
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclose NumericFormatDialog
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "NumericFormatDialog manager-close 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype soil
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclick StringFormatDialog/okButton
xclick VariablesManager/applyButton
wait
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "StringFormatDialog okButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype soil
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclick StringFormatDialog/okButton
xclick VariablesManager/applyButton
wait
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "StringFormatDialog okButton 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype soil
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclick StringFormatDialog/cancelButton
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "StringFormatDialog cancelButton 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype soil
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclick StringFormatDialog/cancelButton
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "StringFormatDialog cancelButton 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype soil
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xmove StringFormatDialog
xkey Escape
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "StringFormatDialog Escape 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype soil
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xmove StringFormatDialog
xkey Escape
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "StringFormatDialog Escape 2"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype soil
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclose StringFormatDialog
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "StringFormatDialog manager-close 1"
xkey Return
wait
typed
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xclick VariablesManager/searchField
xkey Ctrl+A
xtype soil
xkey Return
xclick VariablesManager/variableEditorView
xkey Down
xkey space
xclick VariablesManager/createFormatButton
xclose StringFormatDialog
xclick VariablesManager/variableEditorView
xkey Ctrl+W
xclick main/commandView
xtype display "StringFormatDialog manager-close 2"
xkey Return
wait
typed
# The dialogs of the program, File and Edit menus.
xclick menu/orvelMenu
xclick menu/orvelMenu/aboutOrvel
xmove About
xkey Escape
xclick main/commandView
xtype display "About Escape 1"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/aboutOrvel
xmove About
xkey Escape
xclick main/commandView
xtype display "About Escape 2"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/aboutOrvel
xclose About
xclick main/commandView
xtype display "About manager-close 1"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/aboutOrvel
xclose About
xclick main/commandView
xtype display "About manager-close 2"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
xclick Preferences/okAction
xclick main/commandView
xtype display "Preferences okAction 1"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
xclick Preferences/okAction
xclick main/commandView
xtype display "Preferences okAction 2"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
xclick Preferences/cancelAction
xclick main/commandView
xtype display "Preferences cancelAction 1"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
xclick Preferences/cancelAction
xclick main/commandView
xtype display "Preferences cancelAction 2"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
xmove Preferences
xkey Escape
xclick main/commandView
xtype display "Preferences Escape 1"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
xmove Preferences
xkey Escape
xclick main/commandView
xtype display "Preferences Escape 2"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
xclose Preferences
xclick main/commandView
xtype display "Preferences manager-close 1"
xkey Return
wait
typed
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
xclose Preferences
xclick main/commandView
xtype display "Preferences manager-close 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/runPageLayout
xclick PageSetup/okButton
xclick main/commandView
xtype display "PageSetup okButton 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/runPageLayout
xclick PageSetup/okButton
xclick main/commandView
xtype display "PageSetup okButton 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/runPageLayout
xclick PageSetup/cancelButton
xclick main/commandView
xtype display "PageSetup cancelButton 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/runPageLayout
xclick PageSetup/cancelButton
xclick main/commandView
xtype display "PageSetup cancelButton 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/runPageLayout
xmove PageSetup
xkey Escape
xclick main/commandView
xtype display "PageSetup Escape 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/runPageLayout
xmove PageSetup
xkey Escape
xclick main/commandView
xtype display "PageSetup Escape 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/runPageLayout
xclose PageSetup
xclick main/commandView
xtype display "PageSetup manager-close 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/runPageLayout
xclose PageSetup
xclick main/commandView
xtype display "PageSetup manager-close 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/translateAction
xclick translateDialog/inputField
xkey Ctrl+A
xtype readme/harvest.csv
xclick translateDialog/outputField
xkey Ctrl+A
xtype harvest1.txt
xclick translateDialog/okButton
wait
xclick main/commandView
xtype display "translateDialog okButton 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/translateAction
xclick translateDialog/inputField
xkey Ctrl+A
xtype readme/harvest.csv
xclick translateDialog/outputField
xkey Ctrl+A
xtype harvest2.txt
xclick translateDialog/okButton
wait
xclick main/commandView
xtype display "translateDialog okButton 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/translateAction
xclick translateDialog/cancelButton
xclick main/commandView
xtype display "translateDialog cancelButton 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/translateAction
xclick translateDialog/cancelButton
xclick main/commandView
xtype display "translateDialog cancelButton 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/translateAction
xmove translateDialog
xkey Escape
xclick main/commandView
xtype display "translateDialog Escape 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/translateAction
xmove translateDialog
xkey Escape
xclick main/commandView
xtype display "translateDialog Escape 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/translateAction
xclose translateDialog
xclick main/commandView
xtype display "translateDialog manager-close 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/fileMenu/translateAction
xclose translateDialog
xclick main/commandView
xtype display "translateDialog manager-close 2"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/editMenu/copyTableOptions
xclick tableCopyWindow/okButton
xclick main/commandView
xtype display "tableCopyWindow okButton 1"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/editMenu/copyTableOptions
xclick tableCopyWindow/okButton
xclick main/commandView
xtype display "tableCopyWindow okButton 2"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/editMenu/copyTableOptions
xclick tableCopyWindow/cancelButton
xclick main/commandView
xtype display "tableCopyWindow cancelButton 1"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/editMenu/copyTableOptions
xclick tableCopyWindow/cancelButton
xclick main/commandView
xtype display "tableCopyWindow cancelButton 2"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/editMenu/copyTableOptions
xmove tableCopyWindow
xkey Escape
xclick main/commandView
xtype display "tableCopyWindow Escape 1"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/editMenu/copyTableOptions
xmove tableCopyWindow
xkey Escape
xclick main/commandView
xtype display "tableCopyWindow Escape 2"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/editMenu/copyTableOptions
xclose tableCopyWindow
xclick main/commandView
xtype display "tableCopyWindow manager-close 1"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/editMenu/copyTableOptions
xclose tableCopyWindow
xclick main/commandView
xtype display "tableCopyWindow manager-close 2"
xkey Return
wait
typed
# The workbook import dialog, from File > Import, and its cell-range
# sheet; its OK imports the workbook in place of the data, which asks.
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
xclick ImportWorkbook/m_btnCellRange
xclick ImportWorkbook/rangeOk
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "rangeDlg rangeOk 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
xclick ImportWorkbook/m_btnCellRange
xclick ImportWorkbook/rangeOk
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "rangeDlg rangeOk 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
xclick ImportWorkbook/m_btnCellRange
xclick ImportWorkbook/rangeCancel
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "rangeDlg rangeCancel 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
xclick ImportWorkbook/m_btnCellRange
xclick ImportWorkbook/rangeCancel
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "rangeDlg rangeCancel 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
xclick ImportWorkbook/m_btnCellRange
xmove ImportWorkbook/rangeDlg
xkey Escape
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "rangeDlg Escape 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
xclick ImportWorkbook/m_btnCellRange
xmove ImportWorkbook/rangeDlg
xkey Escape
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "rangeDlg Escape 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
xclick ImportWorkbook/m_btnCellRange
xclose rangeDlg
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "rangeDlg manager-close 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
xclick ImportWorkbook/m_btnCellRange
xclose rangeDlg
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "rangeDlg manager-close 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "ImportWorkbook cancel 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xclick ImportWorkbook/cancel
xclick main/commandView
xtype display "ImportWorkbook cancel 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xmove ImportWorkbook
xkey Escape
xclick main/commandView
xtype display "ImportWorkbook Escape 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xmove ImportWorkbook
xkey Escape
xclick main/commandView
xtype display "ImportWorkbook Escape 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xclose ImportWorkbook
xclick main/commandView
xtype display "ImportWorkbook manager-close 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xclose ImportWorkbook
xclick main/commandView
xtype display "ImportWorkbook manager-close 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
answer 1000
xclick ImportWorkbook/ok
wait
xclick main/commandView
xtype display "ImportWorkbook ok 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype importdialogs/b.xlsx
answer 1000
xclick ImportWorkbook/ok
wait
xclick main/commandView
xtype display "ImportWorkbook ok 2"
xkey Return
wait
typed
# A dialog of the dialog language that its file makes modal, opened from
# the User menu, its expression builder and its colour panel.
xclick main/commandView
xtype quietly cd dialog
xkey Return
wait
xtype window menu append item "ovUser" "Modal Dialog" "DB modal"
xkey Return
wait
xtype window menu refresh
xkey Return
wait
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/ok
wait
xclick main/commandView
xtype display "dialog ok 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/ok
wait
xclick main/commandView
xtype display "dialog ok 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/cancel
xclick main/commandView
xtype display "dialog cancel 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/cancel
xclick main/commandView
xtype display "dialog cancel 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xmove modal_dlg
xkey Escape
xclick main/commandView
xtype display "dialog Escape 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xmove modal_dlg
xkey Escape
xclick main/commandView
xtype display "dialog Escape 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclose modal_dlg
xclick main/commandView
xtype display "dialog manager-close 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclose modal_dlg
xclick main/commandView
xtype display "dialog manager-close 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.ex_e/button
xclick expb/ok
xclick modal_dlg/cancel
xclick main/commandView
xtype display "expb ok 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.ex_e/button
xclick expb/ok
xclick modal_dlg/cancel
xclick main/commandView
xtype display "expb ok 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.ex_e/button
xclick expb/cancel
xclick modal_dlg/cancel
xclick main/commandView
xtype display "expb cancel 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.ex_e/button
xclick expb/cancel
xclick modal_dlg/cancel
xclick main/commandView
xtype display "expb cancel 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.ex_e/button
xmove expb
xkey Escape
xclick modal_dlg/cancel
xclick main/commandView
xtype display "expb Escape 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.ex_e/button
xmove expb
xkey Escape
xclick modal_dlg/cancel
xclick main/commandView
xtype display "expb Escape 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.ex_e/button
xclose expb
xclick modal_dlg/cancel
xclick main/commandView
xtype display "expb manager-close 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.ex_e/button
xclose expb
xclick modal_dlg/cancel
xclick main/commandView
xtype display "expb manager-close 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.cl_c
xclick modal_dlg/okButton
xclick modal_dlg/cancel
xclick main/commandView
xtype display "colorPanel okButton 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.cl_c
xclick modal_dlg/okButton
xclick modal_dlg/cancel
xclick main/commandView
xtype display "colorPanel okButton 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.cl_c
xclick modal_dlg/cancelButton
xclick modal_dlg/cancel
xclick main/commandView
xtype display "colorPanel cancelButton 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.cl_c
xclick modal_dlg/cancelButton
xclick modal_dlg/cancel
xclick main/commandView
xtype display "colorPanel cancelButton 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.cl_c
xmove modal_dlg/colorPanel
xkey Escape
xclick modal_dlg/cancel
xclick main/commandView
xtype display "colorPanel Escape 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.cl_c
xmove modal_dlg/colorPanel
xkey Escape
xclick modal_dlg/cancel
xclick main/commandView
xtype display "colorPanel Escape 2"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.cl_c
xclose colorPanel
xclick modal_dlg/cancel
xclick main/commandView
xtype display "colorPanel manager-close 1"
xkey Return
wait
typed
xclick menu/ovUser
xclick "menu/ovUser/Modal Dialog"
wait
xclick modal_dlg/main.cl_c
xclose colorPanel
xclick modal_dlg/cancel
xclick main/commandView
xtype display "colorPanel manager-close 2"
xkey Return
wait
typed
# The panel that saves the preferences as a set, from Edit > Preferences.
xclick menu/editMenu
xclick menu/preferencesMenu
xclick menu/preferencesMenu/savePreferencesAction
xclick PrefsSaveWindowController/closeAction
xclick main/commandView
xtype display "PrefsSaveWindowController closeAction 1"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/preferencesMenu
xclick menu/preferencesMenu/savePreferencesAction
xclick PrefsSaveWindowController/closeAction
xclick main/commandView
xtype display "PrefsSaveWindowController closeAction 2"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/preferencesMenu
xclick menu/preferencesMenu/savePreferencesAction
xmove PrefsSaveWindowController
xkey Escape
xclick main/commandView
xtype display "PrefsSaveWindowController Escape 1"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/preferencesMenu
xclick menu/preferencesMenu/savePreferencesAction
xmove PrefsSaveWindowController
xkey Escape
xclick main/commandView
xtype display "PrefsSaveWindowController Escape 2"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/preferencesMenu
xclick menu/preferencesMenu/savePreferencesAction
xclose PrefsSaveWindowController
xclick main/commandView
xtype display "PrefsSaveWindowController manager-close 1"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/preferencesMenu
xclick menu/preferencesMenu/savePreferencesAction
xclose PrefsSaveWindowController
xclick main/commandView
xtype display "PrefsSaveWindowController manager-close 2"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/preferencesMenu
xclick menu/preferencesMenu/savePreferencesAction
xclick PrefsSaveWindowController/saveAction
xclick main/commandView
xtype display "PrefsSaveWindowController saveAction 1"
xkey Return
wait
typed
xclick menu/editMenu
xclick menu/preferencesMenu
xclick menu/preferencesMenu/savePreferencesAction
xclick PrefsSaveWindowController/saveAction
xclick main/commandView
xtype display "PrefsSaveWindowController saveAction 2"
xkey Return
wait
typed
# A child dialog, opened by its parent's button: a sheet over the parent.
xclick main/commandView
xtype window menu append item "ovUser" "Kids Dialog" "DB kids"
xkey Return
wait
xtype window menu refresh
xkey Return
wait
xclick menu/ovUser
xclick "menu/ovUser/Kids Dialog"
wait
xclick kids_dlg/main.bu
wait
xclick kids_c1/cancel
xclick main/commandView
xtype display "dialog-child cancel 1"
xkey Return
wait
typed
xclick kids_dlg/main.bu
wait
xclick kids_c1/cancel
xclick main/commandView
xtype display "dialog-child cancel 2"
xkey Return
wait
typed
xclick kids_dlg/main.bu
wait
xmove kids_c1
xkey Escape
xclick main/commandView
xtype display "dialog-child Escape 1"
xkey Return
wait
typed
xclick kids_dlg/main.bu
wait
xmove kids_c1
xkey Escape
xclick main/commandView
xtype display "dialog-child Escape 2"
xkey Return
wait
typed
xclick kids_dlg/main.bu
wait
xclose kids_c1
xclick main/commandView
xtype display "dialog-child manager-close 1"
xkey Return
wait
typed
xclick kids_dlg/main.bu
wait
xclose kids_c1
xclick main/commandView
xtype display "dialog-child manager-close 2"
xkey Return
wait
typed
xclick kids_dlg/main.bu
wait
xclick kids_c1/ok
xclick main/commandView
xtype display "dialog-child ok 1"
xkey Return
wait
typed
xclick kids_dlg/main.bu
wait
xclick kids_c1/ok
xclick main/commandView
xtype display "dialog-child ok 2"
xkey Return
wait
typed
xclick kids_dlg/cancel
xclick main/commandView
xtype quietly cd ..
xkey Return
wait
# The script editor's Go To Line sheet, from the View menu's script
# editor items.
xclick main/commandView
xtype doedit
xkey Return
wait
xclick DoEdit/textView
xtype display 1
xkey Return
xtype display 2
xclick DoEdit/textView
xkey Alt+V Down Right Up Return
xclick DoEdit/cancelButton
xclick main/commandView
xtype display "goToLineWindow cancelButton 1"
xkey Return
wait
typed
xclick DoEdit/textView
xkey Alt+V Down Right Up Return
xclick DoEdit/cancelButton
xclick main/commandView
xtype display "goToLineWindow cancelButton 2"
xkey Return
wait
typed
xclick DoEdit/textView
xkey Alt+V Down Right Up Return
xmove DoEdit/goToLineWindow
xkey Escape
xclick main/commandView
xtype display "goToLineWindow Escape 1"
xkey Return
wait
typed
xclick DoEdit/textView
xkey Alt+V Down Right Up Return
xmove DoEdit/goToLineWindow
xkey Escape
xclick main/commandView
xtype display "goToLineWindow Escape 2"
xkey Return
wait
typed
xclick DoEdit/textView
xkey Alt+V Down Right Up Return
xclose goToLineWindow
xclick main/commandView
xtype display "goToLineWindow manager-close 1"
xkey Return
wait
typed
xclick DoEdit/textView
xkey Alt+V Down Right Up Return
xclose goToLineWindow
xclick main/commandView
xtype display "goToLineWindow manager-close 2"
xkey Return
wait
typed
xclick DoEdit/textView
xkey Alt+V Down Right Up Return
xclick DoEdit/goButton
xclick main/commandView
xtype display "goToLineWindow goButton 1"
xkey Return
wait
typed
xclick DoEdit/textView
xkey Alt+V Down Right Up Return
xclick DoEdit/goButton
xclick main/commandView
xtype display "goToLineWindow goButton 2"
xkey Return
wait
typed
show DoEdit/textView
answer "Don't Save"
xclick DoEdit/textView
xkey Ctrl+W
state DoEdit
# The import of delimited text and its range sheet, with no file chosen
# (a file's preview would start Java).
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
xclick ImportDelimited/setRangeAction
xclick ImportDelimited/rangeCancel
xclick ImportDelimited/cancel
xclick main/commandView
xtype display "rangeWindow rangeCancel 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
xclick ImportDelimited/setRangeAction
xclick ImportDelimited/rangeCancel
xclick ImportDelimited/cancel
xclick main/commandView
xtype display "rangeWindow rangeCancel 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
xclick ImportDelimited/setRangeAction
xmove ImportDelimited/rangeWindow
xkey Escape
xclick ImportDelimited/cancel
xclick main/commandView
xtype display "rangeWindow Escape 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
xclick ImportDelimited/setRangeAction
xmove ImportDelimited/rangeWindow
xkey Escape
xclick ImportDelimited/cancel
xclick main/commandView
xtype display "rangeWindow Escape 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
xclick ImportDelimited/setRangeAction
xclose rangeWindow
xclick ImportDelimited/cancel
xclick main/commandView
xtype display "rangeWindow manager-close 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
xclick ImportDelimited/setRangeAction
xclose rangeWindow
xclick ImportDelimited/cancel
xclick main/commandView
xtype display "rangeWindow manager-close 2"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
xclick ImportDelimited/setRangeAction
xclick ImportDelimited/rangeOk
xclick ImportDelimited/cancel
xclick main/commandView
xtype display "rangeWindow rangeOk 1"
xkey Return
wait
typed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
xclick ImportDelimited/setRangeAction
xclick ImportDelimited/rangeOk
xclick ImportDelimited/cancel
xclick main/commandView
xtype display "rangeWindow rangeOk 2"
xkey Return
wait
typed
# The Snapshots window of the Data Editor and its label sheet; OK saves a
# snapshot. The Data Editor is made small enough to leave the Command
# pane in sight.
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 560 300
xclick DataEditor/toolbar/Snapshots
xclick Snapshots/addButton
xclick Snapshots/labelDialog/cancel
xclick main/commandView
xtype display "labelDialog cancel 1"
xkey Return
wait
typed
xclick Snapshots/addButton
xclick Snapshots/labelDialog/cancel
xclick main/commandView
xtype display "labelDialog cancel 2"
xkey Return
wait
typed
xclick Snapshots/addButton
xmove Snapshots/labelDialog/labelField
xkey Escape
xclick main/commandView
xtype display "labelDialog Escape 1"
xkey Return
wait
typed
xclick Snapshots/addButton
xmove Snapshots/labelDialog/labelField
xkey Escape
xclick main/commandView
xtype display "labelDialog Escape 2"
xkey Return
wait
typed
xclick Snapshots/addButton
xclose labelDialog
xclick main/commandView
xtype display "labelDialog manager-close 1"
xkey Return
wait
typed
xclick Snapshots/addButton
xclose labelDialog
xclick main/commandView
xtype display "labelDialog manager-close 2"
xkey Return
wait
typed
xclick Snapshots/addButton
xclick Snapshots/labelDialog/ok
wait
xclick main/commandView
xtype display "labelDialog ok 1"
xkey Return
wait
typed
xclick Snapshots/addButton
xclick Snapshots/labelDialog/ok
wait
xclick main/commandView
xtype display "labelDialog ok 2"
xkey Return
wait
typed
# Paste Special from the Data Editor's Edit menu, the clipboard holding
# comma-separated numbers; OK pastes it over the cell clicked once the user
# agrees that its shape differs.
clip set 1,2\n3,4\n
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/pasteSpecial
xclick PasteSpecial/cancel
xclick main/commandView
xtype display "PasteSpecial cancel 1"
xkey Return
wait
typed
clip set 1,2\n3,4\n
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/pasteSpecial
xclick PasteSpecial/cancel
xclick main/commandView
xtype display "PasteSpecial cancel 2"
xkey Return
wait
typed
clip set 1,2\n3,4\n
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/pasteSpecial
xmove PasteSpecial
xkey Escape
xclick main/commandView
xtype display "PasteSpecial Escape 1"
xkey Return
wait
typed
clip set 1,2\n3,4\n
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/pasteSpecial
xmove PasteSpecial
xkey Escape
xclick main/commandView
xtype display "PasteSpecial Escape 2"
xkey Return
wait
typed
clip set 1,2\n3,4\n
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/pasteSpecial
xclose PasteSpecial
xclick main/commandView
xtype display "PasteSpecial manager-close 1"
xkey Return
wait
typed
clip set 1,2\n3,4\n
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/pasteSpecial
xclose PasteSpecial
xclick main/commandView
xtype display "PasteSpecial manager-close 2"
xkey Return
wait
typed
clip set 1,2\n3,4\n
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/pasteSpecial
answer 1000
xclick PasteSpecial/ok
wait
alerts
xclick main/commandView
xtype display "PasteSpecial ok 1"
xkey Return
wait
typed
clip set 1,2\n3,4\n
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/pasteSpecial
answer 1000
xclick PasteSpecial/ok
wait
alerts
xclick main/commandView
xtype display "PasteSpecial ok 2"
xkey Return
wait
typed
# The graph editor's Save Recording sheet, from its record button with
# something recorded. The editor locks the Command pane, so each row ends
# by stopping it (its question answered Don't Save while the recording
# is kept); the record button shows whether it is. The graph window, at
# its smallest with the editor's panes, covers the middle of the Command
# pane: a click goes where the pane shows, and the Window menu brings the
# graph in front. The Data Editor, done with, is closed first.
xclick DataEditor/gridView
xkey Ctrl+W
state DataEditor
xclick main/commandView shown
xtype global S_ADO "grapheditor"
xkey Return
wait
xclick main/commandView shown
xtype sysdir set PERSONAL "`c(pwd)'/personal"
xkey Return
wait
xclick main/commandView shown
xtype ._Gr_Global = .grglobal.new
xkey Return
wait
xclick main/commandView shown
xtype .g1 = .edgraph.new
xkey Return
wait
xclick main/commandView shown
xtype ._Gr_Global.current_graph = "g1"
xkey Return
wait
xclick main/commandView shown
xtype gdi init 3 2 255 255 255, live
xkey Return
wait
xclick main/commandView shown
xtype gdi end
xkey Return
wait
xclick main/commandView shown
xtype .g1.recorder.Arrpush "move"
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
front Graph
xclick Graph:g1/toolbar/Graph_Editor
wait
xclick Graph:g1/geToolbar/record
xclick Graph:g1/geToolbar/record
wait
front SaveRecording
xclick SaveRecording/cancelButton
wait
state Graph:g1/geToolbar/record
answer user click "Don't Save"
xclick Graph:g1/toolbar/Graph_Editor
wait
alerts
xclick main/commandView shown
xtype display "SaveRecording cancelButton 1"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
front Graph
xclick Graph:g1/toolbar/Graph_Editor
wait
xclick Graph:g1/geToolbar/record
xclick Graph:g1/geToolbar/record
wait
front SaveRecording
xclick SaveRecording/cancelButton
wait
state Graph:g1/geToolbar/record
answer user click "Don't Save"
xclick Graph:g1/toolbar/Graph_Editor
wait
alerts
xclick main/commandView shown
xtype display "SaveRecording cancelButton 2"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
front Graph
xclick Graph:g1/toolbar/Graph_Editor
wait
xclick Graph:g1/geToolbar/record
xclick Graph:g1/geToolbar/record
wait
front SaveRecording
xmove SaveRecording
xkey Escape
wait
state Graph:g1/geToolbar/record
answer user click "Don't Save"
xclick Graph:g1/toolbar/Graph_Editor
wait
alerts
xclick main/commandView shown
xtype display "SaveRecording Escape 1"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
front Graph
xclick Graph:g1/toolbar/Graph_Editor
wait
xclick Graph:g1/geToolbar/record
xclick Graph:g1/geToolbar/record
wait
front SaveRecording
xmove SaveRecording
xkey Escape
wait
state Graph:g1/geToolbar/record
answer user click "Don't Save"
xclick Graph:g1/toolbar/Graph_Editor
wait
alerts
xclick main/commandView shown
xtype display "SaveRecording Escape 2"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
front Graph
xclick Graph:g1/toolbar/Graph_Editor
wait
xclick Graph:g1/geToolbar/record
xclick Graph:g1/geToolbar/record
wait
front SaveRecording
xclose SaveRecording
wait
state Graph:g1/geToolbar/record
answer user click "Don't Save"
xclick Graph:g1/toolbar/Graph_Editor
wait
alerts
xclick main/commandView shown
xtype display "SaveRecording manager-close 1"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
front Graph
xclick Graph:g1/toolbar/Graph_Editor
wait
xclick Graph:g1/geToolbar/record
xclick Graph:g1/geToolbar/record
wait
front SaveRecording
xclose SaveRecording
wait
state Graph:g1/geToolbar/record
answer user click "Don't Save"
xclick Graph:g1/toolbar/Graph_Editor
wait
alerts
xclick main/commandView shown
xtype display "SaveRecording manager-close 2"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
front Graph
xclick Graph:g1/toolbar/Graph_Editor
wait
xclick Graph:g1/geToolbar/record
xclick Graph:g1/geToolbar/record
wait
front SaveRecording
xclick SaveRecording/editField
xkey Ctrl+A
xtype rec1
xclick SaveRecording/saveButton
wait
state Graph:g1/geToolbar/record
xclick Graph:g1/toolbar/Graph_Editor
wait
alerts
xclick main/commandView shown
xtype display "SaveRecording saveButton 1"
xkey Return
wait
typed
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
front Graph
xclick Graph:g1/toolbar/Graph_Editor
wait
xclick Graph:g1/geToolbar/record
xclick Graph:g1/geToolbar/record
wait
front SaveRecording
xclick SaveRecording/editField
xkey Ctrl+A
xtype rec2
xclick SaveRecording/saveButton
wait
state Graph:g1/geToolbar/record
xclick Graph:g1/toolbar/Graph_Editor
wait
alerts
xclick main/commandView shown
xtype display "SaveRecording saveButton 2"
xkey Return
wait
typed
# The SEM builder's text dialog, opened by a click on the canvas with its
# text tool (chosen by its key), which stays chosen for the next rows.
xclick main/commandView shown
xtype run sem/sg_model.do
xkey Return
wait
xclick main/commandView shown
xtype run sem/sg_box_diagram.do sem1
xkey Return
wait
xclick SEM/canvas
front SEM
xkey t
xclick SEM/canvas
xclick SEM/textDialogTextView
front textDialog
xclick SEM/textDialogCancelButton
wait
xclick main/commandView shown
xtype display "textDialog textDialogCancelButton 1"
xkey Return
wait
typed
xclick SEM/canvas
xclick SEM/textDialogTextView
front textDialog
xclick SEM/textDialogCancelButton
wait
xclick main/commandView shown
xtype display "textDialog textDialogCancelButton 2"
xkey Return
wait
typed
xclick SEM/canvas
xclick SEM/textDialogTextView
front textDialog
xmove SEM/textDialog
xkey Escape
wait
xclick main/commandView shown
xtype display "textDialog Escape 1"
xkey Return
wait
typed
xclick SEM/canvas
xclick SEM/textDialogTextView
front textDialog
xmove SEM/textDialog
xkey Escape
wait
xclick main/commandView shown
xtype display "textDialog Escape 2"
xkey Return
wait
typed
xclick SEM/canvas
xclick SEM/textDialogTextView
front textDialog
xclose textDialog
wait
xclick main/commandView shown
xtype display "textDialog manager-close 1"
xkey Return
wait
typed
xclick SEM/canvas
xclick SEM/textDialogTextView
front textDialog
xclose textDialog
wait
xclick main/commandView shown
xtype display "textDialog manager-close 2"
xkey Return
wait
typed
xclick SEM/canvas
xclick SEM/textDialogTextView
front textDialog
xtype hello
xclick SEM/textDialogOKButton
wait
xclick main/commandView shown
xtype display "textDialog textDialogOKButton 1"
xkey Return
wait
typed
xclick SEM/canvas
xclick SEM/textDialogTextView
front textDialog
xtype hello
xclick SEM/textDialogOKButton
wait
xclick main/commandView shown
xtype display "textDialog textDialogOKButton 2"
xkey Return
wait
typed
titles
# Qt's own file and print panels, from the keys of File > Open and
# File > Print in the Command pane; their buttons go by their titles.
xclick main/commandView
xkey Ctrl+O
front filePanel
xclick alert/Cancel
xclick main/commandView
xtype display "filePanel Cancel 1"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+O
front filePanel
xclick alert/Cancel
xclick main/commandView
xtype display "filePanel Cancel 2"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+O
front filePanel
xmove alert
xkey Escape
xclick main/commandView
xtype display "filePanel Escape 1"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+O
front filePanel
xmove alert
xkey Escape
xclick main/commandView
xtype display "filePanel Escape 2"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+O
front filePanel
xclose filePanel
xclick main/commandView
xtype display "filePanel manager-close 1"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+O
front filePanel
xclose filePanel
xclick main/commandView
xtype display "filePanel manager-close 2"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+P
front printPanel
xclick alert/Cancel
xclick main/commandView
xtype display "printPanel Cancel 1"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+P
front printPanel
xclick alert/Cancel
xclick main/commandView
xtype display "printPanel Cancel 2"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+P
front printPanel
xmove alert
xkey Escape
xclick main/commandView
xtype display "printPanel Escape 1"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+P
front printPanel
xmove alert
xkey Escape
xclick main/commandView
xtype display "printPanel Escape 2"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+P
front printPanel
xclose printPanel
xclick main/commandView
xtype display "printPanel manager-close 1"
xkey Return
wait
typed
xclick main/commandView
xkey Ctrl+P
front printPanel
xclose printPanel
xclick main/commandView
xtype display "printPanel manager-close 2"
xkey Return
wait
typed
modals left 2
