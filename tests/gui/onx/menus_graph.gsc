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
# Graph (Graph/view), with data
xclick main/commandView shown
xtype gr7 x x
xkey Return
wait
resize Graph 480 340
menus Graph
# menu/fileMenu/newDofile (File > New Do-file)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/newDofile
wait
menus close
menus close
menus ran Graph menu/fileMenu/newDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 1"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/openDocument
wait
menus close
menus close
menus ran Graph menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 2"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick Graph "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran Graph "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 3"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick Graph "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran Graph "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 4"
xkey Return
wait
typed
# menu/fileMenu/saveDocument (File > Save)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/saveDocument
wait
menus close
menus close
menus ran Graph menu/fileMenu/saveDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 5"
xkey Return
wait
typed
# menu/fileMenu/saveDocumentAs (File > Save As...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/saveDocumentAs
wait
menus close
menus close
menus ran Graph menu/fileMenu/saveDocumentAs
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 6"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/doFile
wait
menus close
menus close
menus ran Graph menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 7"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/filename
wait
menus close
menus close
menus ran Graph menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 8"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran Graph menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 9"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/newProject
wait
menus close
menus close
menus ran Graph menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 10"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran Graph menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 12"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick Graph menu/fileMenu/printResults
wait
menus close
menus close
menus ran Graph menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 13"
xkey Return
wait
typed
# menu/fileMenu/printDocument (File > Print... > Graph — Graph)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick Graph menu/fileMenu/printDocument
wait
menus close
menus close
menus ran Graph menu/fileMenu/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 14"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick Graph menu/fileMenu/logBegin
wait
menus close
menus close
menus ran Graph menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 15"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick Graph menu/fileMenu/logAppend
wait
menus close
menus close
menus ran Graph menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 16"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick Graph menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran Graph menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 17"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/translateAction
wait
menus close
menus close
menus ran Graph menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 18"
xkey Return
wait
typed
# menu/editMenu/copy (Edit > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/editMenu
menus pick Graph menu/editMenu/copy
wait
menus close
menus close
menus ran Graph menu/editMenu/copy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 19"
xkey Return
wait
typed
# menu/Graph/browseRecordingsAction (Graph > Play Recording > Browse...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/Graph
xclick menu/Play
menus pick Graph menu/Graph/browseRecordingsAction
wait
menus close
menus close
menus ran Graph menu/Graph/browseRecordingsAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 20"
xkey Return
wait
typed
# menu/windowMenu/selectTopGraphAction (Window > Graph)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/windowMenu
menus pick Graph menu/windowMenu/selectTopGraphAction
wait
menus close
menus close
menus ran Graph menu/windowMenu/selectTopGraphAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 21"
xkey Return
wait
typed
# menu/windowMenu/tabbedWindowAction:1000 (Window > Graph)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/windowMenu
menus pick Graph menu/windowMenu/tabbedWindowAction:1000
wait
menus close
menus close
menus ran Graph menu/windowMenu/tabbedWindowAction:1000
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 23"
xkey Return
wait
typed
# context/view/saveDocumentAs (context menu of view > Save As...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xrclick Graph/view
menus pick Graph context/view/saveDocumentAs
wait
menus close
menus close
menus ran Graph context/view/saveDocumentAs
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 24"
xkey Return
wait
typed
# context/view/copy (context menu of view > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xrclick Graph/view
menus pick Graph context/view/copy
wait
menus close
menus close
menus ran Graph context/view/copy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 25"
xkey Return
wait
typed
# context/view/windowPreferencesAction (context menu of view > Preferences...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xrclick Graph/view
menus pick Graph context/view/windowPreferencesAction
wait
menus close
menus close
menus ran Graph context/view/windowPreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 26"
xkey Return
wait
typed
# context/view/printDocument (context menu of view > Print...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xrclick Graph/view
menus pick Graph context/view/printDocument
wait
menus close
menus close
menus ran Graph context/view/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data 27"
xkey Return
wait
typed
# menu/fileMenu/performClose (File > Close)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/fileMenu
menus pick Graph menu/fileMenu/performClose
wait
menus close
menus close
menus ran Graph menu/fileMenu/performClose
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data performClose"
xkey Return
wait
typed
state Graph
xclick main/commandView shown
xtype gr7 x x
xkey Return
wait
resize Graph 480 340
# menu/windowMenu/closeAllGraphsAction (Window > Close All Graphs)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
menus arm
xclick menu/windowMenu
menus pick Graph menu/windowMenu/closeAllGraphsAction
wait
menus close
menus close
menus ran Graph menu/windowMenu/closeAllGraphsAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Graph data closeAllGraphsAction"
xkey Return
wait
typed
xclick main/commandView shown
xtype gr7 x x
xkey Return
wait
resize Graph 480 340
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick Graph/view shown
front Graph
xkey Ctrl+W
wait
state Graph
menus left except menu/orvelMenu/ menu/editMenu/ menu/ovData/ menu/ovStatistics/ menu/ovUser/ menu/viewMenu/ menu/windowMenu/ menu/helpMenu/
