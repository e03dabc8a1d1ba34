#! wm
# Written by make-menus: every item of every menu of the window (the
# bar's with it in front, its toolbars' pop-ups, its context menus),
# without data and with, chosen by real clicks through the X server;
# `menus ran` says whether the item ran, `menus close` dismisses what
# it opened by real input and `menus open` names what stayed; then a
# command typed into the Command pane by real keys must run. `menus
# KIND` lists the items (and checks the context menus' copies of other
# actions), `menus left` names each item listed that no row chose.
# DataEditor (DataEditor/gridView), without data
prefs editModeWarning 0
xclick main/commandView shown
xtype edit
xkey Return
wait
resize DataEditor 480 340
menus DataEditor
# menu/fileMenu/newDofile (File > New Do-file)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/newDofile
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/newDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 1"
xkey Return
wait
typed
# menu/fileMenu/newDocument (File > Data)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/newDocument
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/newDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 2"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/openDocument
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 3"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick DataEditor "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran DataEditor "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 4"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick DataEditor "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran DataEditor "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 5"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/doFile
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 6"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/filename
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 7"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 8"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/newProject
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 9"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 11"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick DataEditor menu/fileMenu/printResults
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 12"
xkey Return
wait
typed
# menu/fileMenu/printDataEditor (File > Print... > Data Editor...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick DataEditor menu/fileMenu/printDataEditor
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/printDataEditor
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 13"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DataEditor menu/fileMenu/logBegin
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 14"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DataEditor menu/fileMenu/logAppend
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 15"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DataEditor menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 16"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/translateAction
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 17"
xkey Return
wait
typed
# menu/editMenu/copy (Edit > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/copy
wait
menus close
menus close
menus ran DataEditor menu/editMenu/copy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 18"
xkey Return
wait
typed
# menu/editMenu/paste (Edit > Paste)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/paste
wait
menus close
menus close
menus ran DataEditor menu/editMenu/paste
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 19"
xkey Return
wait
typed
# menu/editMenu/pasteSpecial (Edit > Paste Special...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/pasteSpecial
wait
menus close
menus close
menus ran DataEditor menu/editMenu/pasteSpecial
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 20"
xkey Return
wait
typed
# menu/editMenu/findNext (Edit > Find Next)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/findNext
wait
menus close
menus close
menus ran DataEditor menu/editMenu/findNext
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 21"
xkey Return
wait
typed
# menu/editMenu/findPrevious (Edit > Find Previous)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/findPrevious
wait
menus close
menus close
menus ran DataEditor menu/editMenu/findPrevious
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 22"
xkey Return
wait
typed
# menu/ovData/snapshotsAction (Data > Snapshots...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/ovData
menus pick DataEditor menu/ovData/snapshotsAction
wait
menus close
menus close
menus ran DataEditor menu/ovData/snapshotsAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 23"
xkey Return
wait
typed
# menu/viewMenu/zoomIn (View > Zoom In)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/zoomIn
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/zoomIn
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 24"
xkey Return
wait
typed
# menu/viewMenu/zoomOut (View > Zoom Out)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/zoomOut
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/zoomOut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 25"
xkey Return
wait
typed
# menu/viewMenu/changeModeAction (View > Toggle Browse/Edit Mode)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/changeModeAction
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/changeModeAction
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/changeModeAction
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/changeModeAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 26"
xkey Return
wait
typed
# context/variablesHeader/toggleColumn:varLabel (context menu of variablesHeader > Label)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varLabel
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varLabel
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varLabel
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varLabel
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 27"
xkey Return
wait
typed
# context/variablesHeader/toggleColumn:varType (context menu of variablesHeader > Type)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varType
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varType
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varType
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varType
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 28"
xkey Return
wait
typed
# context/variablesHeader/toggleColumn:varFormat (context menu of variablesHeader > Format)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varFormat
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varFormat
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varFormat
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varFormat
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 29"
xkey Return
wait
typed
# context/variablesHeader/toggleColumn:valueLabel (context menu of variablesHeader > Value label)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:valueLabel
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:valueLabel
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:valueLabel
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:valueLabel
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 30"
xkey Return
wait
typed
# context/variablesHeader/restoreColumnDefaults (context menu of variablesHeader > Restore Default Columns)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/restoreColumnDefaults
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/restoreColumnDefaults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 31"
xkey Return
wait
typed
# context/gridView/copy (context menu of gridView > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/copy
wait
menus close
menus close
menus ran DataEditor context/gridView/copy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 32"
xkey Return
wait
typed
# context/gridView/paste (context menu of gridView > Paste)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/paste
wait
menus close
menus close
menus ran DataEditor context/gridView/paste
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 33"
xkey Return
wait
typed
# context/gridView/pasteSpecial (context menu of gridView > Paste Special...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/pasteSpecial
wait
menus close
menus close
menus ran DataEditor context/gridView/pasteSpecial
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 34"
xkey Return
wait
typed
# context/gridView/manageValueLabelAction (context menu of gridView > Data > Value Labels > Manage Value Labels...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
xclick popup/dataMenu
xclick popup/valueLabelsMenu
menus pick DataEditor context/gridView/manageValueLabelAction
wait
menus close
menus close
menus ran DataEditor context/gridView/manageValueLabelAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 35"
xkey Return
wait
typed
# context/gridView/hideAllValueLabels (context menu of gridView > Data > Value Labels > Hide Value Labels)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
xclick popup/dataMenu
xclick popup/valueLabelsMenu
menus pick DataEditor context/gridView/hideAllValueLabels
wait
menus close
menus close
menus ran DataEditor context/gridView/hideAllValueLabels
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
xclick popup/dataMenu
xclick popup/valueLabelsMenu
menus pick DataEditor context/gridView/hideAllValueLabels
wait
menus close
menus close
menus ran DataEditor context/gridView/hideAllValueLabels
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 36"
xkey Return
wait
typed
# context/gridView/windowPreferencesAction:4 (context menu of gridView > Preferences...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/windowPreferencesAction:4
wait
menus close
menus close
menus ran DataEditor context/gridView/windowPreferencesAction:4
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 37"
xkey Return
wait
typed
# context/gridView/printDocument (context menu of gridView > Print...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/printDocument
wait
menus close
menus close
menus ran DataEditor context/gridView/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 38"
xkey Return
wait
typed
# menu/viewMenu/hideShowVariables (View > Variables Pane)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/hideShowVariables
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/hideShowVariables
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/hideShowVariables
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/hideShowVariables
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 39"
xkey Return
wait
typed
# menu/viewMenu/variableProperties (View > Properties Pane)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/variableProperties
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/variableProperties
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/variableProperties
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/variableProperties
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty 40"
xkey Return
wait
typed
# menu/fileMenu/performClose (File > Close)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/performClose
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/performClose
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor empty performClose"
xkey Return
wait
typed
state DataEditor
xclick main/commandView shown
xtype edit
xkey Return
wait
resize DataEditor 480 340
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
xkey Ctrl+W
wait
state DataEditor
xclick main/commandView shown
xtype cd project
xkey Return
wait
xclick main/commandView shown
xtype set obs 5
xkey Return
wait
xclick main/commandView shown
xtype generate x = _n
xkey Return
wait
xclick main/commandView shown
xtype generate str3 s = "a"
xkey Return
wait
# DataEditor (DataEditor/gridView), with data
prefs editModeWarning 0
xclick main/commandView shown
xtype edit
xkey Return
wait
resize DataEditor 480 340
menus DataEditor
# menu/fileMenu/newDofile (File > New Do-file)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/newDofile
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/newDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 1"
xkey Return
wait
typed
# menu/fileMenu/newDocument (File > Data)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/newDocument
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/newDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 2"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/openDocument
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 3"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick DataEditor "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran DataEditor "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 4"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick DataEditor "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran DataEditor "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 5"
xkey Return
wait
typed
# menu/fileMenu/saveDocument (File > Save)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/saveDocument
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/saveDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 6"
xkey Return
wait
typed
# menu/fileMenu/saveDocumentAs (File > Save As...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/saveDocumentAs
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/saveDocumentAs
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 7"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/doFile
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 8"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/filename
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 9"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 10"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/newProject
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 11"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 13"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick DataEditor menu/fileMenu/printResults
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 14"
xkey Return
wait
typed
# menu/fileMenu/printDataEditor (File > Print... > Data Editor...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick DataEditor menu/fileMenu/printDataEditor
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/printDataEditor
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 15"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DataEditor menu/fileMenu/logBegin
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 16"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DataEditor menu/fileMenu/logAppend
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 17"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DataEditor menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 18"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/translateAction
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 19"
xkey Return
wait
typed
# menu/editMenu/copy (Edit > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/copy
wait
menus close
menus close
menus ran DataEditor menu/editMenu/copy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 20"
xkey Return
wait
typed
# menu/editMenu/paste (Edit > Paste)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/paste
wait
menus close
menus close
menus ran DataEditor menu/editMenu/paste
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 21"
xkey Return
wait
typed
# menu/editMenu/pasteSpecial (Edit > Paste Special...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/pasteSpecial
wait
menus close
menus close
menus ran DataEditor menu/editMenu/pasteSpecial
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 22"
xkey Return
wait
typed
# menu/editMenu/selectAll (Edit > Select All)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/selectAll
wait
menus close
menus close
menus ran DataEditor menu/editMenu/selectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 23"
xkey Return
wait
typed
# menu/editMenu/findNext (Edit > Find Next)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/findNext
wait
menus close
menus close
menus ran DataEditor menu/editMenu/findNext
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 24"
xkey Return
wait
typed
# menu/editMenu/findPrevious (Edit > Find Previous)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/editMenu
menus pick DataEditor menu/editMenu/findPrevious
wait
menus close
menus close
menus ran DataEditor menu/editMenu/findPrevious
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 25"
xkey Return
wait
typed
# menu/ovData/filterObservations (Data > Filter Observations...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/ovData
menus pick DataEditor menu/ovData/filterObservations
wait
menus close
menus close
menus ran DataEditor menu/ovData/filterObservations
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 26"
xkey Return
wait
typed
# menu/ovData/snapshotsAction (Data > Snapshots...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/ovData
menus pick DataEditor menu/ovData/snapshotsAction
wait
menus close
menus close
menus ran DataEditor menu/ovData/snapshotsAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 27"
xkey Return
wait
typed
# menu/viewMenu/zoomIn (View > Make Text Bigger)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/zoomIn
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/zoomIn
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 28"
xkey Return
wait
typed
# menu/viewMenu/zoomOut (View > Make Text Smaller)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/zoomOut
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/zoomOut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 29"
xkey Return
wait
typed
# menu/viewMenu/changeModeAction (View > Toggle Browse/Edit Mode)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/changeModeAction
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/changeModeAction
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/changeModeAction
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/changeModeAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 30"
xkey Return
wait
typed
# context/variablesView/moveCursor (context menu of variablesView > Go to "x")
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesView
menus pick DataEditor context/variablesView/moveCursor
wait
menus close
menus close
menus ran DataEditor context/variablesView/moveCursor
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 31"
xkey Return
wait
typed
# context/variablesView/hideSelected (context menu of variablesView > Hide "x")
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesView
menus pick DataEditor context/variablesView/hideSelected
wait
menus close
menus close
menus ran DataEditor context/variablesView/hideSelected
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 32"
xkey Return
wait
typed
# context/variablesView/showOnlySelected (context menu of variablesView > Show Only "x")
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesView
menus pick DataEditor context/variablesView/showOnlySelected
wait
menus close
menus close
menus ran DataEditor context/variablesView/showOnlySelected
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 33"
xkey Return
wait
typed
# context/variablesView/keep (context menu of variablesView > Keep Only "x")
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesView
menus pick DataEditor context/variablesView/keep
wait
menus close
menus close
menus ran DataEditor context/variablesView/keep
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 34"
xkey Return
wait
typed
# context/variablesView/drop (context menu of variablesView > Drop "x")
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesView
menus pick DataEditor context/variablesView/drop
wait
menus close
menus close
menus ran DataEditor context/variablesView/drop
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 35"
xkey Return
wait
typed
# context/variablesView/copyVarlist (context menu of variablesView > Copy Varlist)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesView
menus pick DataEditor context/variablesView/copyVarlist
wait
menus close
menus close
menus ran DataEditor context/variablesView/copyVarlist
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 36"
xkey Return
wait
typed
# context/variablesView/selectAllVariables (context menu of variablesView > Select All)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesView
menus pick DataEditor context/variablesView/selectAllVariables
wait
menus close
menus close
menus ran DataEditor context/variablesView/selectAllVariables
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 37"
xkey Return
wait
typed
# context/variablesView/sendVarlist (context menu of variablesView > Send Varlist to Command Window)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesView
menus pick DataEditor context/variablesView/sendVarlist
wait
menus close
menus close
menus ran DataEditor context/variablesView/sendVarlist
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 38"
xkey Return
wait
typed
# context/variablesHeader/toggleColumn:varLabel (context menu of variablesHeader > Label)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varLabel
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varLabel
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varLabel
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varLabel
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 39"
xkey Return
wait
typed
# context/variablesHeader/toggleColumn:varType (context menu of variablesHeader > Type)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varType
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varType
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varType
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varType
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 40"
xkey Return
wait
typed
# context/variablesHeader/toggleColumn:varFormat (context menu of variablesHeader > Format)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varFormat
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varFormat
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:varFormat
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:varFormat
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 41"
xkey Return
wait
typed
# context/variablesHeader/toggleColumn:valueLabel (context menu of variablesHeader > Value label)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:valueLabel
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:valueLabel
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/toggleColumn:valueLabel
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/toggleColumn:valueLabel
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 42"
xkey Return
wait
typed
# context/variablesHeader/restoreColumnDefaults (context menu of variablesHeader > Restore Default Columns)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/variablesHeader
menus pick DataEditor context/variablesHeader/restoreColumnDefaults
wait
menus close
menus close
menus ran DataEditor context/variablesHeader/restoreColumnDefaults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 43"
xkey Return
wait
typed
# context/gridView/copy (context menu of gridView > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/copy
wait
menus close
menus close
menus ran DataEditor context/gridView/copy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 44"
xkey Return
wait
typed
# context/gridView/paste (context menu of gridView > Paste)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/paste
wait
menus close
menus close
menus ran DataEditor context/gridView/paste
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 45"
xkey Return
wait
typed
# context/gridView/pasteSpecial (context menu of gridView > Paste Special...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/pasteSpecial
wait
menus close
menus close
menus ran DataEditor context/gridView/pasteSpecial
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 46"
xkey Return
wait
typed
# context/gridView/selectAll (context menu of gridView > Select All)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/selectAll
wait
menus close
menus close
menus ran DataEditor context/gridView/selectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 47"
xkey Return
wait
typed
# context/gridView/manageValueLabelAction (context menu of gridView > Data > Value Labels > Manage Value Labels...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
xclick popup/dataMenu
xclick popup/valueLabelsMenu
menus pick DataEditor context/gridView/manageValueLabelAction
wait
menus close
menus close
menus ran DataEditor context/gridView/manageValueLabelAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 48"
xkey Return
wait
typed
# context/gridView/hideAllValueLabels (context menu of gridView > Data > Value Labels > Hide Value Labels)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
xclick popup/dataMenu
xclick popup/valueLabelsMenu
menus pick DataEditor context/gridView/hideAllValueLabels
wait
menus close
menus close
menus ran DataEditor context/gridView/hideAllValueLabels
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
xclick popup/dataMenu
xclick popup/valueLabelsMenu
menus pick DataEditor context/gridView/hideAllValueLabels
wait
menus close
menus close
menus ran DataEditor context/gridView/hideAllValueLabels
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 49"
xkey Return
wait
typed
# context/gridView/windowPreferencesAction:4 (context menu of gridView > Preferences...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/windowPreferencesAction:4
wait
menus close
menus close
menus ran DataEditor context/gridView/windowPreferencesAction:4
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 50"
xkey Return
wait
typed
# context/gridView/printDocument (context menu of gridView > Print...)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xrclick DataEditor/gridView
menus pick DataEditor context/gridView/printDocument
wait
menus close
menus close
menus ran DataEditor context/gridView/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 51"
xkey Return
wait
typed
# menu/viewMenu/hideShowVariables (View > Variables Pane)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/hideShowVariables
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/hideShowVariables
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/hideShowVariables
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/hideShowVariables
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 52"
xkey Return
wait
typed
# menu/viewMenu/variableProperties (View > Properties Pane)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/variableProperties
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/variableProperties
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/viewMenu
menus pick DataEditor menu/viewMenu/variableProperties
wait
menus close
menus close
menus ran DataEditor menu/viewMenu/variableProperties
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data 53"
xkey Return
wait
typed
# menu/fileMenu/performClose (File > Close)
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
menus arm
xclick menu/fileMenu
menus pick DataEditor menu/fileMenu/performClose
wait
menus close
menus close
menus ran DataEditor menu/fileMenu/performClose
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DataEditor data performClose"
xkey Return
wait
typed
state DataEditor
xclick main/commandView shown
xtype edit
xkey Return
wait
resize DataEditor 480 340
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
xclick DataEditor/gridView shown
front DataEditor
xkey Ctrl+W
wait
state DataEditor
menus left except menu/orvelMenu/ menu/editMenu/ menu/ovData/ menu/ovStatistics/ menu/ovUser/ menu/viewMenu/ menu/windowMenu/ menu/helpMenu/
