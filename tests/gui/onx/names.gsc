#! wm
# Written by make-names: the titles of the windows a user opens, the
# numbers of untitled scripts, the words of the question before data are
# replaced and the kinds of the project's files. `titles` names each
# window shown since the last one and the title its frame showed.
xclick main/commandView
xtype cd project
xkey Return
wait
xclick main/commandView
xtype run mkproj
xkey Return
wait
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
xclick main/commandView
xtype run ../sem/sg_model.do
xkey Return
wait
titles
# The document windows, each opened as a user opens it.
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
xclick Viewer/winInfoView
front Viewer
titles
xkey Ctrl+W
state Viewer
xclick main/commandView
xkey Ctrl+N
front DoEdit
xclick DoEdit/textView
front DoEdit
titles
xkey Ctrl+W
state DoEdit
xclick main/commandView
xtype edit
xkey Return
wait
xclick DataEditor/gridView
front DataEditor
titles
xkey Ctrl+W
state DataEditor
xclick main/commandView
xtype gr7 x x
xkey Return
wait
xclick Graph/view
front Graph
titles
xkey Ctrl+W
state Graph
xclick main/commandView
xtype varmanage
xkey Return
wait
xclick VariablesManager/variableEditorView
front VariablesManager
titles
xkey Ctrl+W
state VariablesManager
xclick main/commandView
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
xclick SEM/canvas
front SEM
titles
xkey Ctrl+W
state SEM
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
xclick DoEdit/project/outlineView
front DoEdit
titles
xkey Ctrl+W
state DoEdit
# Two new scripts in one window are numbered in their tabs and titles,
# and the question before each closes names it so.
xclick main/commandView
xkey Ctrl+N
front DoEdit
xclick DoEdit/textView
xtype display 1
xkey Ctrl+T
xclick DoEdit/textView
xtype display 2
show DoEdit/tabBar
show DoEdit
titles
answer user key Ctrl+D
xclick DoEdit/textView
xkey Ctrl+W
alerts
answer user key Ctrl+D
xclick DoEdit/textView
xkey Ctrl+W
alerts
state DoEdit
# A third after those two closed is the first again.
xclick main/commandView
xkey Ctrl+N
front DoEdit
show DoEdit/tabBar
xclick DoEdit/textView
xkey Ctrl+W
state DoEdit
# The question before an import replaces the data: the same words and sign
# from both import dialogs, with the data saved and with them changed;
# Cancel leaves the dialog open.
xclick main/commandView
xtype save names, replace
xkey Return
wait
# ImportWorkbook, the data saved
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype ../importdialogs/b.xlsx
answer user key Escape
xclick ImportWorkbook/ok
alerts
state ImportWorkbook
xclick ImportWorkbook/cancel
state ImportWorkbook
# ImportDelimited, the data saved
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
answer user key Escape
xclick ImportDelimited/ok
alerts
state ImportDelimited
xclick ImportDelimited/cancel
state ImportDelimited
xclick main/commandView
xtype replace x = 2 in 1
xkey Return
wait
# ImportWorkbook, the data changed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
xclick ImportWorkbook/m_edtFile
xtype ../importdialogs/b.xlsx
answer user key Escape
xclick ImportWorkbook/ok
alerts
state ImportWorkbook
xclick ImportWorkbook/cancel
state ImportWorkbook
# ImportDelimited, the data changed
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
answer user key Escape
xclick ImportDelimited/ok
alerts
state ImportDelimited
xclick ImportDelimited/cancel
state ImportDelimited
# The kind of each file the script editor knows, in the project manager,
# each row reached by the keys.
xclick main/commandView
xtype shell mkdir -p w && touch w/f.do w/f.ado w/f.ovhlp w/f.hlp w/f.ihlp w/f.dlg w/f.idlg w/f.trelm w/f.dct w/f.txt w/f.log w/f.ovtx w/f.ovbcal w/f.class w/f.scheme w/f.dta w/f.ovpr w/f.gph w/f.ovsem
xkey Return
wait
xclick main/commandView
xtype projmanager w/p
xkey Return
wait
front DoEdit
drop DoEdit/project/outlineView 0 0 w/f.do w/f.ado w/f.ovhlp w/f.hlp w/f.ihlp w/f.dlg w/f.idlg w/f.trelm w/f.dct w/f.txt w/f.log w/f.ovtx w/f.ovbcal w/f.class w/f.scheme w/f.dta w/f.ovpr w/f.gph w/f.ovsem
wait
xclick DoEdit/project/outlineView
xkey Home
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
xkey Down
show DoEdit/project/fileNameField
show DoEdit/project/fileTypeField
