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
# Viewer (Viewer/winInfoView), with data
xclick main/commandView shown
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 480 340
menus Viewer
# menu/fileMenu/newDofile (File > New Do-file)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/newDofile
wait
menus close
menus close
menus ran Viewer menu/fileMenu/newDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 1"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/openDocument
wait
menus close
menus close
menus ran Viewer menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 2"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick Viewer "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran Viewer "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 3"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick Viewer "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran Viewer "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 4"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/doFile
wait
menus close
menus close
menus ran Viewer menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 5"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/filename
wait
menus close
menus close
menus ran Viewer menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 6"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran Viewer menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 7"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/newProject
wait
menus close
menus close
menus ran Viewer menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 8"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran Viewer menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 10"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick Viewer menu/fileMenu/printResults
wait
menus close
menus close
menus ran Viewer menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 11"
xkey Return
wait
typed
# menu/fileMenu/printDocument (File > Print... > Viewer — view ../viewer/plain.ovhlp)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick Viewer menu/fileMenu/printDocument
wait
menus close
menus close
menus ran Viewer menu/fileMenu/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 12"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick Viewer menu/fileMenu/logBegin
wait
menus close
menus close
menus ran Viewer menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 13"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick Viewer menu/fileMenu/logAppend
wait
menus close
menus close
menus ran Viewer menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 14"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick Viewer menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran Viewer menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 15"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/translateAction
wait
menus close
menus close
menus ran Viewer menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 16"
xkey Return
wait
typed
# menu/editMenu/selectAll (Edit > Select All)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/editMenu
menus pick Viewer menu/editMenu/selectAll
wait
menus close
menus close
menus ran Viewer menu/editMenu/selectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 17"
xkey Return
wait
typed
# menu/editMenu/find (Edit > Find...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/editMenu
menus pick Viewer menu/editMenu/find
wait
menus close
menus close
menus ran Viewer menu/editMenu/find
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 18"
xkey Return
wait
typed
# menu/viewMenu/zoomIn (View > Zoom In)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/viewMenu
menus pick Viewer menu/viewMenu/zoomIn
wait
menus close
menus close
menus ran Viewer menu/viewMenu/zoomIn
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 19"
xkey Return
wait
typed
# menu/viewMenu/zoomOut (View > Zoom Out)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/viewMenu
menus pick Viewer menu/viewMenu/zoomOut
wait
menus close
menus close
menus ran Viewer menu/viewMenu/zoomOut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 20"
xkey Return
wait
typed
# menu/windowMenu/tabbedWindowAction:0 (Window > view ../viewer/plain.ovhlp)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/windowMenu
menus pick Viewer menu/windowMenu/tabbedWindowAction:0
wait
menus close
menus close
menus ran Viewer menu/windowMenu/tabbedWindowAction:0
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 22"
xkey Return
wait
typed
# context/Viewer Toolbar/customize/Back (context menu of Viewer Toolbar > Back)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Back"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Back"
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Back"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Back"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 23"
xkey Return
wait
typed
# context/Viewer Toolbar/customize/Forward (context menu of Viewer Toolbar > Forward)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Forward"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Forward"
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Forward"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Forward"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 24"
xkey Return
wait
typed
# context/Viewer Toolbar/customize/Refresh (context menu of Viewer Toolbar > Reload the page)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Refresh"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Refresh"
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Refresh"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Refresh"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 25"
xkey Return
wait
typed
# context/Viewer Toolbar/customize/Print (context menu of Viewer Toolbar > Print)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Print"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Print"
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Print"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Print"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 26"
xkey Return
wait
typed
# context/Viewer Toolbar/customize/Find (context menu of Viewer Toolbar > Find)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Find"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Find"
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Find"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Find"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 27"
xkey Return
wait
typed
# context/Viewer Toolbar/customize/Search (context menu of Viewer Toolbar > )
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Search"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Search"
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick "Viewer/Viewer Toolbar"
menus pick Viewer "context/Viewer Toolbar/customize/Search"
wait
menus close
menus close
menus ran Viewer "context/Viewer Toolbar/customize/Search"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 28"
xkey Return
wait
typed
# context/winInfoView/selectAll (context menu of winInfoView > Select All)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick Viewer/winInfoView
menus pick Viewer context/winInfoView/selectAll
wait
menus close
menus close
menus ran Viewer context/winInfoView/selectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 29"
xkey Return
wait
typed
# context/winInfoView/windowPreferencesAction (context menu of winInfoView > Preferences...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick Viewer/winInfoView
menus pick Viewer context/winInfoView/windowPreferencesAction
wait
menus close
menus close
menus ran Viewer context/winInfoView/windowPreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 30"
xkey Return
wait
typed
# context/winInfoView/printDocument (context menu of winInfoView > Print...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xrclick Viewer/winInfoView
menus pick Viewer context/winInfoView/printDocument
wait
menus close
menus close
menus ran Viewer context/winInfoView/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data 31"
xkey Return
wait
typed
# menu/fileMenu/performClose (File > Close)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/fileMenu
menus pick Viewer menu/fileMenu/performClose
wait
menus close
menus close
menus ran Viewer menu/fileMenu/performClose
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data performClose"
xkey Return
wait
typed
state Viewer
xclick main/commandView shown
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 480 340
# menu/windowMenu/closeAllViewersAction (Window > Close All Viewers)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
menus arm
xclick menu/windowMenu
menus pick Viewer menu/windowMenu/closeAllViewersAction
wait
menus close
menus close
menus ran Viewer menu/windowMenu/closeAllViewersAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "Viewer data closeAllViewersAction"
xkey Return
wait
typed
xclick main/commandView shown
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 480 340
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
xclick Viewer/winInfoView shown
front Viewer
xkey Ctrl+W
wait
state Viewer
menus left except menu/orvelMenu/ menu/editMenu/ menu/ovData/ menu/ovStatistics/ menu/ovUser/ menu/viewMenu/ menu/windowMenu/ menu/helpMenu/
