#! wm
# Written by make-menus: every item of every menu of the window (the
# bar's with it in front, its toolbars' pop-ups, its context menus),
# without data and with, chosen by real clicks through the X server;
# `menus ran` says whether the item ran, `menus close` dismisses what
# it opened by real input and `menus open` names what stayed; then a
# command typed into the Command pane by real keys must run. `menus
# KIND` lists the items (and checks the context menus' copies of other
# actions), `menus left` names each item listed that no row chose.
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
# VariablesManager (VariablesManager/variableEditorView), with data
xclick main/commandView shown
xtype varmanage
xkey Return
wait
resize VariablesManager 480 340
menus VariablesManager
# menu/fileMenu/newDofile (File > New Do-file)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/newDofile
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/newDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 1"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/openDocument
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 2"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick VariablesManager "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran VariablesManager "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 3"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick VariablesManager "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran VariablesManager "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 4"
xkey Return
wait
typed
# menu/fileMenu/saveDocument (File > Save)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/saveDocument
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/saveDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 5"
xkey Return
wait
typed
# menu/fileMenu/saveDocumentAs (File > Save As...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/saveDocumentAs
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/saveDocumentAs
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 6"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/doFile
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 7"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/filename
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 8"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 9"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/newProject
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 10"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 12"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick VariablesManager menu/fileMenu/printResults
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 13"
xkey Return
wait
typed
# menu/fileMenu/printVariablesManager (File > Print... > Variables Manager...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick VariablesManager menu/fileMenu/printVariablesManager
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/printVariablesManager
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 14"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick VariablesManager menu/fileMenu/logBegin
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 15"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick VariablesManager menu/fileMenu/logAppend
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 16"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick VariablesManager menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 17"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/translateAction
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 18"
xkey Return
wait
typed
# context/variableEditorView/managerNotesForData (context menu of variableEditorView > Manage Notes for Data...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xrclick VariablesManager/variableEditorView
menus pick VariablesManager context/variableEditorView/managerNotesForData
wait
menus close
menus close
menus ran VariablesManager context/variableEditorView/managerNotesForData
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 19"
xkey Return
wait
typed
# context/variableEditorView/managerSelectAll (context menu of variableEditorView > Select All)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xrclick VariablesManager/variableEditorView
menus pick VariablesManager context/variableEditorView/managerSelectAll
wait
menus close
menus close
menus ran VariablesManager context/variableEditorView/managerSelectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 20"
xkey Return
wait
typed
# context/variableEditorView/managerPrint (context menu of variableEditorView > Print...)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xrclick VariablesManager/variableEditorView
menus pick VariablesManager context/variableEditorView/managerPrint
wait
menus close
menus close
menus ran VariablesManager context/variableEditorView/managerPrint
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data 21"
xkey Return
wait
typed
# menu/fileMenu/performClose (File > Close)
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
menus arm
xclick menu/fileMenu
menus pick VariablesManager menu/fileMenu/performClose
wait
menus close
menus close
menus ran VariablesManager menu/fileMenu/performClose
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "VariablesManager data performClose"
xkey Return
wait
typed
state VariablesManager
xclick main/commandView shown
xtype varmanage
xkey Return
wait
resize VariablesManager 480 340
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
xclick VariablesManager/variableEditorView shown
front VariablesManager
xkey Ctrl+W
wait
state VariablesManager
menus left except menu/orvelMenu/ menu/editMenu/ menu/ovData/ menu/ovStatistics/ menu/ovUser/ menu/viewMenu/ menu/windowMenu/ menu/helpMenu/
