#! wm
# Written by make-menus: every item of every menu of the window (the
# bar's with it in front, its toolbars' pop-ups, its context menus),
# without data and with, chosen by real clicks through the X server;
# `menus ran` says whether the item ran, `menus close` dismisses what
# it opened by real input and `menus open` names what stayed; then a
# command typed into the Command pane by real keys must run. `menus
# KIND` lists the items (and checks the context menus' copies of other
# actions), `menus left` names each item listed that no row chose.
# main (main/winInfoView), without data
xclick main/winInfoView
menus main
# menu/orvelMenu/aboutOrvel (Orvel > About Orvel)
xclick main/winInfoView shown
front main
menus arm
xclick menu/orvelMenu
menus pick main menu/orvelMenu/aboutOrvel
wait
menus close
menus close
menus ran main menu/orvelMenu/aboutOrvel
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 1"
xkey Return
wait
typed
# menu/orvelMenu/openPreferences (Orvel > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/orvelMenu
menus pick main menu/orvelMenu/openPreferences
wait
menus close
menus close
menus ran main menu/orvelMenu/openPreferences
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 2"
xkey Return
wait
typed
# menu/fileMenu/newDofile (File > New Do-file)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/newDofile
wait
menus close
menus close
menus ran main menu/fileMenu/newDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 3"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/openDocument
wait
menus close
menus close
menus ran main menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 4"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick main "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran main "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 5"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick main "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran main "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 6"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/doFile
wait
menus close
menus close
menus ran main menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 7"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/filename
wait
menus close
menus close
menus ran main menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 8"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran main menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 9"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/newProject
wait
menus close
menus close
menus ran main menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 10"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran main menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 11"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick main menu/fileMenu/printResults
wait
menus close
menus close
menus ran main menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 12"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick main menu/fileMenu/logBegin
wait
menus close
menus close
menus ran main menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 13"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick main menu/fileMenu/logAppend
wait
menus close
menus close
menus ran main menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 14"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick main menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran main menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 15"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/translateAction
wait
menus close
menus close
menus ran main menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 16"
xkey Return
wait
typed
# menu/editMenu/selectAll (Edit > Select All)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/selectAll
wait
menus close
menus close
menus ran main menu/editMenu/selectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 17"
xkey Return
wait
typed
# menu/editMenu/find (Edit > Find...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/find
wait
menus close
menus close
menus ran main menu/editMenu/find
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 18"
xkey Return
wait
typed
# menu/editMenu/clearMenuItem (Edit > Clear Results)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/clearMenuItem
wait
menus close
menus close
menus ran main menu/editMenu/clearMenuItem
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 19"
xkey Return
wait
typed
# menu/editMenu/copyTableOptions (Edit > Copy Table Options...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/copyTableOptions
wait
menus close
menus close
menus ran main menu/editMenu/copyTableOptions
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 20"
xkey Return
wait
typed
# menu/editMenu/managePreferencesAction (Edit > Preferences > Manage Preferences...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
xclick menu/preferencesMenu
menus pick main menu/editMenu/managePreferencesAction
wait
menus close
menus close
menus ran main menu/editMenu/managePreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 21"
xkey Return
wait
typed
# menu/editMenu/savePreferencesAction (Edit > Preferences > Save Preferences...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
xclick menu/preferencesMenu
menus pick main menu/editMenu/savePreferencesAction
wait
menus close
menus close
menus ran main menu/editMenu/savePreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 22"
xkey Return
wait
typed
# menu/editMenu/restoreDefaultsAction (Edit > Preferences > Factory Settings)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
xclick menu/preferencesMenu
menus pick main menu/editMenu/restoreDefaultsAction
wait
menus close
menus close
menus ran main menu/editMenu/restoreDefaultsAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 23"
xkey Return
wait
typed
# menu/ovData/Data Editor (Edit) (Data > Data Editor (Edit))
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovData
menus pick main "menu/ovData/Data Editor (Edit)"
wait
menus close
menus close
menus ran main "menu/ovData/Data Editor (Edit)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 24"
xkey Return
wait
typed
# menu/ovData/Data Editor (Browse) (Data > Data Editor (Browse))
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovData
menus pick main "menu/ovData/Data Editor (Browse)"
wait
menus close
menus close
menus ran main "menu/ovData/Data Editor (Browse)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 25"
xkey Return
wait
typed
# menu/ovData/Variables Manager (Data > Variables Manager)
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovData
menus pick main "menu/ovData/Variables Manager"
wait
menus close
menus close
menus ran main "menu/ovData/Variables Manager"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 26"
xkey Return
wait
typed
# menu/ovData/Manage Value Labels... (Data > Manage Value Labels...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovData
menus pick main "menu/ovData/Manage Value Labels..."
wait
menus close
menus close
menus ran main "menu/ovData/Manage Value Labels..."
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 27"
xkey Return
wait
typed
# menu/ovStatistics/Power, Precision and Sample Size (Statistics > Power, Precision and Sample Size)
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovStatistics
menus pick main "menu/ovStatistics/Power, Precision and Sample Size"
wait
menus close
menus close
menus ran main "menu/ovStatistics/Power, Precision and Sample Size"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 28"
xkey Return
wait
typed
# menu/viewMenu/zoomIn (View > Zoom In)
xclick main/winInfoView shown
front main
menus arm
xclick menu/viewMenu
menus pick main menu/viewMenu/zoomIn
wait
menus close
menus close
menus ran main menu/viewMenu/zoomIn
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 29"
xkey Return
wait
typed
# menu/viewMenu/zoomOut (View > Zoom Out)
xclick main/winInfoView shown
front main
menus arm
xclick menu/viewMenu
menus pick main menu/viewMenu/zoomOut
wait
menus close
menus close
menus ran main menu/viewMenu/zoomOut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 30"
xkey Return
wait
typed
# menu/windowMenu/dataEditorWindowAction (Window > Data Editor)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/dataEditorWindowAction
wait
menus close
menus close
menus ran main menu/windowMenu/dataEditorWindowAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 31"
xkey Return
wait
typed
# menu/windowMenu/showDataEditor (Window > Data Editor (Edit))
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showDataEditor
wait
menus close
menus close
menus ran main menu/windowMenu/showDataEditor
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 32"
xkey Return
wait
typed
# menu/windowMenu/showDataBrowser (Window > Data Editor (Browse))
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showDataBrowser
wait
menus close
menus close
menus ran main menu/windowMenu/showDataBrowser
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 33"
xkey Return
wait
typed
# menu/windowMenu/SelectTopDofile (Window > Do-file Editor)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/SelectTopDofile
wait
menus close
menus close
menus ran main menu/windowMenu/SelectTopDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 34"
xkey Return
wait
typed
# menu/windowMenu/handleViewerItem (Window > New Viewer)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/handleViewerItem
wait
menus close
menus close
menus ran main menu/windowMenu/handleViewerItem
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 35"
xkey Return
wait
typed
# menu/windowMenu/manageValueLabelAction (Window > Value Labels)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/manageValueLabelAction
wait
menus close
menus close
menus ran main menu/windowMenu/manageValueLabelAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 36"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1002 (Help > Contents)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1002
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1002
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 37"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1001 (Help > Advice)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1001
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1001
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 38"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1003 (Help > Search...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1003
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1003
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 39"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1004 (Help > Command lookup...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1004
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1004
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 40"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1006 (Help > What's New)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1006
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1006
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 41"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1050 (Help > Resources)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1050
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1050
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 42"
xkey Return
wait
typed
# menu/helpMenu/handleURL:1 (Help > Support)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:1
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:1
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 43"
xkey Return
wait
typed
# menu/helpMenu/handleURL:2 (Help > Frequently Asked Questions)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:2
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:2
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 44"
xkey Return
wait
typed
# menu/helpMenu/handleURL:3 (Help > Blog)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:3
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:3
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 45"
xkey Return
wait
typed
# menu/helpMenu/handleURL:4 (Help > Journal)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:4
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:4
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 46"
xkey Return
wait
typed
# menu/helpMenu/handleURL:5 (Help > Press)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:5
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:5
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 47"
xkey Return
wait
typed
# menu/helpMenu/handleURL:0 (Help > Orvel Website)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:0
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:0
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 48"
xkey Return
wait
typed
# toolbar/toolbar/printResults (toolbar toolbar > Print > Print Results...)
xclick main/winInfoView shown
front main
menus arm
xclick main/toolbar/Print
menus pick main toolbar/toolbar/printResults
wait
menus close
menus close
menus ran main toolbar/toolbar/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 49"
xkey Return
wait
typed
# toolbar/toolbar/logBegin (toolbar toolbar > Log > Begin...)
xclick main/winInfoView shown
front main
menus arm
xclick main/toolbar/Log
menus pick main toolbar/toolbar/logBegin
wait
menus close
menus close
menus ran main toolbar/toolbar/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 50"
xkey Return
wait
typed
# toolbar/toolbar/logAppend (toolbar toolbar > Log > Append...)
xclick main/winInfoView shown
front main
menus arm
xclick main/toolbar/Log
menus pick main toolbar/toolbar/logAppend
wait
menus close
menus close
menus ran main toolbar/toolbar/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 51"
xkey Return
wait
typed
# toolbar/toolbar/logTranslate (toolbar toolbar > Log > Translate...)
xclick main/winInfoView shown
front main
menus arm
xclick main/toolbar/Log
menus pick main toolbar/toolbar/logTranslate
wait
menus close
menus close
menus ran main toolbar/toolbar/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 52"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Open (context menu of toolbar > Open)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Open
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Open
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Open
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Open
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 53"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Save (context menu of toolbar > Save)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Save
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Save
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Save
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Save
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 54"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Print (context menu of toolbar > Print)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Print
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Print
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Print
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Print
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 55"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Log (context menu of toolbar > Log)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Log
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Log
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Log
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Log
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 56"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Viewer (context menu of toolbar > Viewer)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Viewer
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Viewer
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Viewer
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Viewer
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 57"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Graph (context menu of toolbar > Graph)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Graph
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Graph
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Graph
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Graph
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 58"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Do-file Editor (context menu of toolbar > Do-file Editor)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Do-file Editor"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Do-file Editor"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Do-file Editor"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Do-file Editor"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 59"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Data Editor (context menu of toolbar > Data Editor)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Data Editor"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Data Editor"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Data Editor"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Data Editor"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 60"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Data Browser (context menu of toolbar > Data Browser)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Data Browser"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Data Browser"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Data Browser"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Data Browser"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 61"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Variables Manager (context menu of toolbar > Variables Manager)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Variables Manager"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Variables Manager"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Variables Manager"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Variables Manager"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 62"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Search Help (context menu of toolbar > Search Help)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Search Help"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Search Help"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Search Help"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Search Help"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 63"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/More (context menu of toolbar > More)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/More
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/More
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/More
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/More
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 64"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Break (context menu of toolbar > Break)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Break
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Break
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Break
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Break
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 65"
xkey Return
wait
typed
# context/variablesView/variablesPreferences (context menu of variablesView > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/variablesView
menus pick main context/variablesView/variablesPreferences
wait
menus close
menus close
menus ran main context/variablesView/variablesPreferences
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 66"
xkey Return
wait
typed
# context/Variables/header/variablesToggleColumn:3 (context menu of Variables/header > Label)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:3
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:3
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:3
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:3
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 67"
xkey Return
wait
typed
# context/Variables/header/variablesToggleColumn:4 (context menu of Variables/header > Type)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:4
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:4
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:4
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:4
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 68"
xkey Return
wait
typed
# context/Variables/header/variablesToggleColumn:5 (context menu of Variables/header > Format)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:5
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:5
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:5
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:5
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 69"
xkey Return
wait
typed
# context/Variables/header/variablesToggleColumn:6 (context menu of Variables/header > Value label)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:6
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:6
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:6
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:6
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 70"
xkey Return
wait
typed
# context/Variables/header/variablesRestoreColumns (context menu of Variables/header > Restore Default Columns)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesRestoreColumns
wait
menus close
menus close
menus ran main context/Variables/header/variablesRestoreColumns
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 71"
xkey Return
wait
typed
# context/commandView/cut: (context menu of commandView > Cut)
xclick main/winInfoView shown
front main
menus arm
xrclick main/commandView
menus pick main context/commandView/cut:
wait
menus close
menus close
menus ran main context/commandView/cut:
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 72"
xkey Return
wait
typed
# context/commandView/copy: (context menu of commandView > Copy)
xclick main/winInfoView shown
front main
menus arm
xrclick main/commandView
menus pick main context/commandView/copy:
wait
menus close
menus close
menus ran main context/commandView/copy:
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 73"
xkey Return
wait
typed
# context/commandView/paste: (context menu of commandView > Paste)
xclick main/winInfoView shown
front main
menus arm
xrclick main/commandView
menus pick main context/commandView/paste:
wait
menus close
menus close
menus ran main context/commandView/paste:
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 74"
xkey Return
wait
typed
# context/commandView/windowPreferencesAction (context menu of commandView > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/commandView
menus pick main context/commandView/windowPreferencesAction
wait
menus close
menus close
menus ran main context/commandView/windowPreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 75"
xkey Return
wait
typed
# context/winInfoView/clear (context menu of winInfoView > Clear Results)
xclick main/winInfoView shown
front main
menus arm
xrclick main/winInfoView
menus pick main context/winInfoView/clear
wait
menus close
menus close
menus ran main context/winInfoView/clear
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 76"
xkey Return
wait
typed
# context/winInfoView/selectAll (context menu of winInfoView > Select All)
xclick main/winInfoView shown
front main
menus arm
xrclick main/winInfoView
menus pick main context/winInfoView/selectAll
wait
menus close
menus close
menus ran main context/winInfoView/selectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 77"
xkey Return
wait
typed
# context/winInfoView/windowPreferencesAction (context menu of winInfoView > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/winInfoView
menus pick main context/winInfoView/windowPreferencesAction
wait
menus close
menus close
menus ran main context/winInfoView/windowPreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 78"
xkey Return
wait
typed
# context/winInfoView/printDocument (context menu of winInfoView > Print...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/winInfoView
menus pick main context/winInfoView/printDocument
wait
menus close
menus close
menus ran main context/winInfoView/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 79"
xkey Return
wait
typed
# context/pathJumpBar/copy: (context menu of pathJumpBar > Copy)
xclick main/winInfoView shown
front main
menus arm
xrclick main/pathJumpBar
menus pick main context/pathJumpBar/copy:
wait
menus close
menus close
menus ran main context/pathJumpBar/copy:
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 80"
xkey Return
wait
typed
# context/reviewView/windowPreferencesAction (context menu of reviewView > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/windowPreferencesAction
wait
menus close
menus close
menus ran main context/reviewView/windowPreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 81"
xkey Return
wait
typed
# context/reviewView/header/reviewView/column/index (context menu of reviewView/header > index)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/column/index
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/column/index
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/column/index
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/column/index
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 82"
xkey Return
wait
typed
# context/reviewView/header/reviewView/column/_rc (context menu of reviewView/header > _rc)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/column/_rc
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/column/_rc
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/column/_rc
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/column/_rc
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 83"
xkey Return
wait
typed
# context/reviewView/header/reviewView/restoreColumnDefaults (context menu of reviewView/header > Restore Default Columns)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/restoreColumnDefaults
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/restoreColumnDefaults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 84"
xkey Return
wait
typed
# menu/windowMenu/showCommand (Window > Command)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showCommand
wait
menus close
menus close
menus ran main menu/windowMenu/showCommand
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showCommand
wait
menus close
menus close
menus ran main menu/windowMenu/showCommand
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 85"
xkey Return
wait
typed
# menu/windowMenu/showResults (Window > Results)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showResults
wait
menus close
menus close
menus ran main menu/windowMenu/showResults
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showResults
wait
menus close
menus close
menus ran main menu/windowMenu/showResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 86"
xkey Return
wait
typed
# menu/windowMenu/showReview (Window > History)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showReview
wait
menus close
menus close
menus ran main menu/windowMenu/showReview
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showReview
wait
menus close
menus close
menus ran main menu/windowMenu/showReview
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 87"
xkey Return
wait
typed
# menu/windowMenu/showVariables (Window > Variables)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showVariables
wait
menus close
menus close
menus ran main menu/windowMenu/showVariables
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showVariables
wait
menus close
menus close
menus ran main menu/windowMenu/showVariables
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 88"
xkey Return
wait
typed
# menu/windowMenu/showVariablesProperties (Window > Properties)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showVariablesProperties
wait
menus close
menus close
menus ran main menu/windowMenu/showVariablesProperties
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showVariablesProperties
wait
menus close
menus close
menus ran main menu/windowMenu/showVariablesProperties
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 89"
xkey Return
wait
typed
# menu/windowMenu/setInterfaceLayoutAction:0 (Window > Widescreen Layout)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/setInterfaceLayoutAction:0
wait
menus close
menus close
menus ran main menu/windowMenu/setInterfaceLayoutAction:0
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 90"
xkey Return
wait
typed
# menu/windowMenu/setInterfaceLayoutAction:1 (Window > Combined Layout)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/setInterfaceLayoutAction:1
wait
menus close
menus close
menus ran main menu/windowMenu/setInterfaceLayoutAction:1
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 91"
xkey Return
wait
typed
# menu/windowMenu/swapResultsAndCommandAction (Window > Swap Results and Command)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/swapResultsAndCommandAction
wait
menus close
menus close
menus ran main menu/windowMenu/swapResultsAndCommandAction
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/swapResultsAndCommandAction
wait
menus close
menus close
menus ran main menu/windowMenu/swapResultsAndCommandAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 92"
xkey Return
wait
typed
# menu/windowMenu/swapReviewAndVariablesAction (Window > Swap History and Variables)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/swapReviewAndVariablesAction
wait
menus close
menus close
menus ran main menu/windowMenu/swapReviewAndVariablesAction
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/swapReviewAndVariablesAction
wait
menus close
menus close
menus ran main menu/windowMenu/swapReviewAndVariablesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 93"
xkey Return
wait
typed
# menu/editMenu/restoreDefaultWindowingAction (Edit > Preferences > Default Window Layout)
xclick main/winInfoView shown
front main
answer user key Return
menus arm
xclick menu/editMenu
xclick menu/preferencesMenu
menus pick main menu/editMenu/restoreDefaultWindowingAction
wait
menus close
menus close
menus ran main menu/editMenu/restoreDefaultWindowingAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main empty 94"
xkey Return
wait
typed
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
# main (main/winInfoView), with data
xclick main/winInfoView
menus main
# menu/orvelMenu/aboutOrvel (Orvel > About Orvel)
xclick main/winInfoView shown
front main
menus arm
xclick menu/orvelMenu
menus pick main menu/orvelMenu/aboutOrvel
wait
menus close
menus close
menus ran main menu/orvelMenu/aboutOrvel
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 1"
xkey Return
wait
typed
# menu/orvelMenu/openPreferences (Orvel > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/orvelMenu
menus pick main menu/orvelMenu/openPreferences
wait
menus close
menus close
menus ran main menu/orvelMenu/openPreferences
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 2"
xkey Return
wait
typed
# menu/fileMenu/newDofile (File > New Do-file)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/newDofile
wait
menus close
menus close
menus ran main menu/fileMenu/newDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 4"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/openDocument
wait
menus close
menus close
menus ran main menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 5"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick main "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran main "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 6"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick main "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran main "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 7"
xkey Return
wait
typed
# menu/fileMenu/saveDocument (File > Save)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/saveDocument
wait
menus close
menus close
menus ran main menu/fileMenu/saveDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 8"
xkey Return
wait
typed
# menu/fileMenu/saveDocumentAs (File > Save As...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/saveDocumentAs
wait
menus close
menus close
menus ran main menu/fileMenu/saveDocumentAs
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 9"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/doFile
wait
menus close
menus close
menus ran main menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 10"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/filename
wait
menus close
menus close
menus ran main menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 11"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran main menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 12"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/newProject
wait
menus close
menus close
menus ran main menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 13"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran main menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 14"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick main menu/fileMenu/printResults
wait
menus close
menus close
menus ran main menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 15"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick main menu/fileMenu/logBegin
wait
menus close
menus close
menus ran main menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 16"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick main menu/fileMenu/logAppend
wait
menus close
menus close
menus ran main menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 17"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick main menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran main menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 18"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/fileMenu
menus pick main menu/fileMenu/translateAction
wait
menus close
menus close
menus ran main menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 19"
xkey Return
wait
typed
# menu/editMenu/selectAll (Edit > Select All)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/selectAll
wait
menus close
menus close
menus ran main menu/editMenu/selectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 20"
xkey Return
wait
typed
# menu/editMenu/find (Edit > Find...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/find
wait
menus close
menus close
menus ran main menu/editMenu/find
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 21"
xkey Return
wait
typed
# menu/editMenu/findNext (Edit > Find Next)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/findNext
wait
menus close
menus close
menus ran main menu/editMenu/findNext
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 22"
xkey Return
wait
typed
# menu/editMenu/findPrevious (Edit > Find Previous)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/findPrevious
wait
menus close
menus close
menus ran main menu/editMenu/findPrevious
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 23"
xkey Return
wait
typed
# menu/editMenu/clearMenuItem (Edit > Clear Results)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/clearMenuItem
wait
menus close
menus close
menus ran main menu/editMenu/clearMenuItem
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 24"
xkey Return
wait
typed
# menu/editMenu/copyTableOptions (Edit > Copy Table Options...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
menus pick main menu/editMenu/copyTableOptions
wait
menus close
menus close
menus ran main menu/editMenu/copyTableOptions
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 25"
xkey Return
wait
typed
# menu/editMenu/managePreferencesAction (Edit > Preferences > Manage Preferences...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
xclick menu/preferencesMenu
menus pick main menu/editMenu/managePreferencesAction
wait
menus close
menus close
menus ran main menu/editMenu/managePreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 26"
xkey Return
wait
typed
# menu/editMenu/savePreferencesAction (Edit > Preferences > Save Preferences...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
xclick menu/preferencesMenu
menus pick main menu/editMenu/savePreferencesAction
wait
menus close
menus close
menus ran main menu/editMenu/savePreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 27"
xkey Return
wait
typed
# menu/editMenu/restoreDefaultsAction (Edit > Preferences > Factory Settings)
xclick main/winInfoView shown
front main
menus arm
xclick menu/editMenu
xclick menu/preferencesMenu
menus pick main menu/editMenu/restoreDefaultsAction
wait
menus close
menus close
menus ran main menu/editMenu/restoreDefaultsAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 28"
xkey Return
wait
typed
# menu/ovData/Data Editor (Edit) (Data > Data Editor (Edit))
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovData
menus pick main "menu/ovData/Data Editor (Edit)"
wait
menus close
menus close
menus ran main "menu/ovData/Data Editor (Edit)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 29"
xkey Return
wait
typed
# menu/ovData/Data Editor (Browse) (Data > Data Editor (Browse))
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovData
menus pick main "menu/ovData/Data Editor (Browse)"
wait
menus close
menus close
menus ran main "menu/ovData/Data Editor (Browse)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 30"
xkey Return
wait
typed
# menu/ovData/Variables Manager (Data > Variables Manager)
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovData
menus pick main "menu/ovData/Variables Manager"
wait
menus close
menus close
menus ran main "menu/ovData/Variables Manager"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 31"
xkey Return
wait
typed
# menu/ovData/Manage Value Labels... (Data > Manage Value Labels...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovData
menus pick main "menu/ovData/Manage Value Labels..."
wait
menus close
menus close
menus ran main "menu/ovData/Manage Value Labels..."
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 32"
xkey Return
wait
typed
# menu/ovStatistics/Power, Precision and Sample Size (Statistics > Power, Precision and Sample Size)
xclick main/winInfoView shown
front main
menus arm
xclick menu/ovStatistics
menus pick main "menu/ovStatistics/Power, Precision and Sample Size"
wait
menus close
menus close
menus ran main "menu/ovStatistics/Power, Precision and Sample Size"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 33"
xkey Return
wait
typed
# menu/viewMenu/zoomIn (View > Make Text Bigger)
xclick main/winInfoView shown
front main
menus arm
xclick menu/viewMenu
menus pick main menu/viewMenu/zoomIn
wait
menus close
menus close
menus ran main menu/viewMenu/zoomIn
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 34"
xkey Return
wait
typed
# menu/viewMenu/zoomOut (View > Make Text Smaller)
xclick main/winInfoView shown
front main
menus arm
xclick menu/viewMenu
menus pick main menu/viewMenu/zoomOut
wait
menus close
menus close
menus ran main menu/viewMenu/zoomOut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 35"
xkey Return
wait
typed
# menu/windowMenu/dataEditorWindowAction (Window > Data Editor)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/dataEditorWindowAction
wait
menus close
menus close
menus ran main menu/windowMenu/dataEditorWindowAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 36"
xkey Return
wait
typed
# menu/windowMenu/showDataEditor (Window > Data Editor (Edit))
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showDataEditor
wait
menus close
menus close
menus ran main menu/windowMenu/showDataEditor
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 37"
xkey Return
wait
typed
# menu/windowMenu/showDataBrowser (Window > Data Editor (Browse))
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showDataBrowser
wait
menus close
menus close
menus ran main menu/windowMenu/showDataBrowser
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 38"
xkey Return
wait
typed
# menu/windowMenu/SelectTopDofile (Window > Do-file Editor)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/SelectTopDofile
wait
menus close
menus close
menus ran main menu/windowMenu/SelectTopDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 39"
xkey Return
wait
typed
# menu/windowMenu/handleViewerItem (Window > New Viewer)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/handleViewerItem
wait
menus close
menus close
menus ran main menu/windowMenu/handleViewerItem
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 40"
xkey Return
wait
typed
# menu/windowMenu/variablesManager (Window > Variables Manager)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/variablesManager
wait
menus close
menus close
menus ran main menu/windowMenu/variablesManager
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 41"
xkey Return
wait
typed
# menu/windowMenu/manageValueLabelAction (Window > Value Labels)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/manageValueLabelAction
wait
menus close
menus close
menus ran main menu/windowMenu/manageValueLabelAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 42"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1002 (Help > Contents)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1002
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1002
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 43"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1001 (Help > Advice)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1001
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1001
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 44"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1003 (Help > Search...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1003
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1003
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 45"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1004 (Help > Command lookup...)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1004
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1004
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 46"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1006 (Help > What's New)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1006
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1006
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 47"
xkey Return
wait
typed
# menu/helpMenu/handleHelpMenu:1050 (Help > Resources)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleHelpMenu:1050
wait
menus close
menus close
menus ran main menu/helpMenu/handleHelpMenu:1050
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 48"
xkey Return
wait
typed
# menu/helpMenu/handleURL:1 (Help > Support)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:1
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:1
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 49"
xkey Return
wait
typed
# menu/helpMenu/handleURL:2 (Help > Frequently Asked Questions)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:2
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:2
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 50"
xkey Return
wait
typed
# menu/helpMenu/handleURL:3 (Help > Blog)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:3
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:3
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 51"
xkey Return
wait
typed
# menu/helpMenu/handleURL:4 (Help > Journal)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:4
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:4
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 52"
xkey Return
wait
typed
# menu/helpMenu/handleURL:5 (Help > Press)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:5
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:5
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 53"
xkey Return
wait
typed
# menu/helpMenu/handleURL:0 (Help > Orvel Website)
xclick main/winInfoView shown
front main
menus arm
xclick menu/helpMenu
menus pick main menu/helpMenu/handleURL:0
wait
menus close
menus close
menus ran main menu/helpMenu/handleURL:0
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 54"
xkey Return
wait
typed
# toolbar/toolbar/printResults (toolbar toolbar > Print > Print Results...)
xclick main/winInfoView shown
front main
menus arm
xclick main/toolbar/Print
menus pick main toolbar/toolbar/printResults
wait
menus close
menus close
menus ran main toolbar/toolbar/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 55"
xkey Return
wait
typed
# toolbar/toolbar/logBegin (toolbar toolbar > Log > Begin...)
xclick main/winInfoView shown
front main
menus arm
xclick main/toolbar/Log
menus pick main toolbar/toolbar/logBegin
wait
menus close
menus close
menus ran main toolbar/toolbar/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 56"
xkey Return
wait
typed
# toolbar/toolbar/logAppend (toolbar toolbar > Log > Append...)
xclick main/winInfoView shown
front main
menus arm
xclick main/toolbar/Log
menus pick main toolbar/toolbar/logAppend
wait
menus close
menus close
menus ran main toolbar/toolbar/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 57"
xkey Return
wait
typed
# toolbar/toolbar/logTranslate (toolbar toolbar > Log > Translate...)
xclick main/winInfoView shown
front main
menus arm
xclick main/toolbar/Log
menus pick main toolbar/toolbar/logTranslate
wait
menus close
menus close
menus ran main toolbar/toolbar/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 58"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Open (context menu of toolbar > Open)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Open
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Open
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Open
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Open
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 59"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Save (context menu of toolbar > Save)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Save
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Save
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Save
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Save
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 60"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Print (context menu of toolbar > Print)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Print
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Print
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Print
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Print
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 61"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Log (context menu of toolbar > Log)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Log
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Log
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Log
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Log
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 62"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Viewer (context menu of toolbar > Viewer)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Viewer
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Viewer
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Viewer
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Viewer
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 63"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Graph (context menu of toolbar > Graph)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Graph
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Graph
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Graph
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Graph
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 64"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Do-file Editor (context menu of toolbar > Do-file Editor)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Do-file Editor"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Do-file Editor"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Do-file Editor"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Do-file Editor"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 65"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Data Editor (context menu of toolbar > Data Editor)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Data Editor"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Data Editor"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Data Editor"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Data Editor"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 66"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Data Browser (context menu of toolbar > Data Browser)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Data Browser"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Data Browser"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Data Browser"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Data Browser"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 67"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Variables Manager (context menu of toolbar > Variables Manager)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Variables Manager"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Variables Manager"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Variables Manager"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Variables Manager"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 68"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Search Help (context menu of toolbar > Search Help)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Search Help"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Search Help"
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main "context/toolbar/toolbar/customize/Search Help"
wait
menus close
menus close
menus ran main "context/toolbar/toolbar/customize/Search Help"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 69"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/More (context menu of toolbar > More)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/More
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/More
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/More
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/More
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 70"
xkey Return
wait
typed
# context/toolbar/toolbar/customize/Break (context menu of toolbar > Break)
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Break
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Break
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/toolbar
menus pick main context/toolbar/toolbar/customize/Break
wait
menus close
menus close
menus ran main context/toolbar/toolbar/customize/Break
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 71"
xkey Return
wait
typed
# context/variablesView/variablesKeep (context menu of variablesView > Keep Only "x")
xclick main/winInfoView shown
front main
menus arm
xrclick main/variablesView
menus pick main context/variablesView/variablesKeep
wait
menus close
menus close
menus ran main context/variablesView/variablesKeep
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 72"
xkey Return
wait
typed
# context/variablesView/variablesDrop (context menu of variablesView > Drop "x")
xclick main/winInfoView shown
front main
menus arm
xrclick main/variablesView
menus pick main context/variablesView/variablesDrop
wait
menus close
menus close
menus ran main context/variablesView/variablesDrop
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 73"
xkey Return
wait
typed
# context/variablesView/variablesCopy (context menu of variablesView > Copy Varlist)
xclick main/winInfoView shown
front main
menus arm
xrclick main/variablesView
menus pick main context/variablesView/variablesCopy
wait
menus close
menus close
menus ran main context/variablesView/variablesCopy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 74"
xkey Return
wait
typed
# context/variablesView/variablesSelectAll (context menu of variablesView > Select All)
xclick main/winInfoView shown
front main
menus arm
xrclick main/variablesView
menus pick main context/variablesView/variablesSelectAll
wait
menus close
menus close
menus ran main context/variablesView/variablesSelectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 75"
xkey Return
wait
typed
# context/variablesView/variablesSendVarlist (context menu of variablesView > Send Varlist to Command Window)
xclick main/winInfoView shown
front main
menus arm
xrclick main/variablesView
menus pick main context/variablesView/variablesSendVarlist
wait
menus close
menus close
menus ran main context/variablesView/variablesSendVarlist
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 76"
xkey Return
wait
typed
# context/variablesView/variablesPreferences (context menu of variablesView > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/variablesView
menus pick main context/variablesView/variablesPreferences
wait
menus close
menus close
menus ran main context/variablesView/variablesPreferences
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 77"
xkey Return
wait
typed
# context/Variables/header/variablesToggleColumn:3 (context menu of Variables/header > Label)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:3
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:3
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:3
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:3
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 78"
xkey Return
wait
typed
# context/Variables/header/variablesToggleColumn:4 (context menu of Variables/header > Type)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:4
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:4
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:4
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:4
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 79"
xkey Return
wait
typed
# context/Variables/header/variablesToggleColumn:5 (context menu of Variables/header > Format)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:5
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:5
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:5
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:5
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 80"
xkey Return
wait
typed
# context/Variables/header/variablesToggleColumn:6 (context menu of Variables/header > Value label)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:6
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:6
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesToggleColumn:6
wait
menus close
menus close
menus ran main context/Variables/header/variablesToggleColumn:6
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 81"
xkey Return
wait
typed
# context/Variables/header/variablesRestoreColumns (context menu of Variables/header > Restore Default Columns)
xclick main/winInfoView shown
front main
menus arm
xrclick main/Variables/header
menus pick main context/Variables/header/variablesRestoreColumns
wait
menus close
menus close
menus ran main context/Variables/header/variablesRestoreColumns
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 82"
xkey Return
wait
typed
# context/commandView/cut: (context menu of commandView > Cut)
xclick main/winInfoView shown
front main
menus arm
xrclick main/commandView
menus pick main context/commandView/cut:
wait
menus close
menus close
menus ran main context/commandView/cut:
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 83"
xkey Return
wait
typed
# context/commandView/copy: (context menu of commandView > Copy)
xclick main/winInfoView shown
front main
menus arm
xrclick main/commandView
menus pick main context/commandView/copy:
wait
menus close
menus close
menus ran main context/commandView/copy:
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 84"
xkey Return
wait
typed
# context/commandView/paste: (context menu of commandView > Paste)
xclick main/winInfoView shown
front main
menus arm
xrclick main/commandView
menus pick main context/commandView/paste:
wait
menus close
menus close
menus ran main context/commandView/paste:
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 85"
xkey Return
wait
typed
# context/commandView/windowPreferencesAction (context menu of commandView > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/commandView
menus pick main context/commandView/windowPreferencesAction
wait
menus close
menus close
menus ran main context/commandView/windowPreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 86"
xkey Return
wait
typed
# context/winInfoView/clear (context menu of winInfoView > Clear Results)
xclick main/winInfoView shown
front main
menus arm
xrclick main/winInfoView
menus pick main context/winInfoView/clear
wait
menus close
menus close
menus ran main context/winInfoView/clear
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 87"
xkey Return
wait
typed
# context/winInfoView/selectAll (context menu of winInfoView > Select All)
xclick main/winInfoView shown
front main
menus arm
xrclick main/winInfoView
menus pick main context/winInfoView/selectAll
wait
menus close
menus close
menus ran main context/winInfoView/selectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 88"
xkey Return
wait
typed
# context/winInfoView/windowPreferencesAction (context menu of winInfoView > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/winInfoView
menus pick main context/winInfoView/windowPreferencesAction
wait
menus close
menus close
menus ran main context/winInfoView/windowPreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 89"
xkey Return
wait
typed
# context/winInfoView/printDocument (context menu of winInfoView > Print...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/winInfoView
menus pick main context/winInfoView/printDocument
wait
menus close
menus close
menus ran main context/winInfoView/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 90"
xkey Return
wait
typed
# context/pathJumpBar/copy: (context menu of pathJumpBar > Copy)
xclick main/winInfoView shown
front main
menus arm
xrclick main/pathJumpBar
menus pick main context/pathJumpBar/copy:
wait
menus close
menus close
menus ran main context/pathJumpBar/copy:
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 91"
xkey Return
wait
typed
# context/reviewView/reviewCut (context menu of reviewView > Cut)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewCut
wait
menus close
menus close
menus ran main context/reviewView/reviewCut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 92"
xkey Return
wait
typed
# context/reviewView/reviewCopy (context menu of reviewView > Copy)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewCopy
wait
menus close
menus close
menus ran main context/reviewView/reviewCopy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 93"
xkey Return
wait
typed
# context/reviewView/reviewDelete (context menu of reviewView > Delete)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewDelete
wait
menus close
menus close
menus ran main context/reviewView/reviewDelete
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 94"
xkey Return
wait
typed
# context/reviewView/reviewSelectAll (context menu of reviewView > Select All)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewSelectAll
wait
menus close
menus close
menus ran main context/reviewView/reviewSelectAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 95"
xkey Return
wait
typed
# context/reviewView/reviewClearAll (context menu of reviewView > Clear All)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewClearAll
wait
menus close
menus close
menus ran main context/reviewView/reviewClearAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 96"
xkey Return
wait
typed
# context/reviewView/reviewDoSelected (context menu of reviewView > Do Selected)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewDoSelected
wait
menus close
menus close
menus ran main context/reviewView/reviewDoSelected
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 97"
xkey Return
wait
typed
# context/reviewView/reviewSendToDoedit (context menu of reviewView > Send Selected to Do-file Editor)
xclick main/winInfoView shown
front main
answer user key Ctrl+D
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewSendToDoedit
wait
menus close
menus close
menus ran main context/reviewView/reviewSendToDoedit
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 98"
xkey Return
wait
typed
# context/reviewView/reviewSaveAll (context menu of reviewView > Save All...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewSaveAll
wait
menus close
menus close
menus ran main context/reviewView/reviewSaveAll
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 99"
xkey Return
wait
typed
# context/reviewView/reviewSaveSelected (context menu of reviewView > Save Selected...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/reviewSaveSelected
wait
menus close
menus close
menus ran main context/reviewView/reviewSaveSelected
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 100"
xkey Return
wait
typed
# context/reviewView/windowPreferencesAction (context menu of reviewView > Preferences...)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView
menus pick main context/reviewView/windowPreferencesAction
wait
menus close
menus close
menus ran main context/reviewView/windowPreferencesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 101"
xkey Return
wait
typed
# context/reviewView/header/reviewView/column/index (context menu of reviewView/header > index)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/column/index
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/column/index
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/column/index
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/column/index
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 102"
xkey Return
wait
typed
# context/reviewView/header/reviewView/column/_rc (context menu of reviewView/header > _rc)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/column/_rc
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/column/_rc
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/column/_rc
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/column/_rc
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 103"
xkey Return
wait
typed
# context/reviewView/header/reviewView/restoreColumnDefaults (context menu of reviewView/header > Restore Default Columns)
xclick main/winInfoView shown
front main
menus arm
xrclick main/reviewView/header
menus pick main context/reviewView/header/reviewView/restoreColumnDefaults
wait
menus close
menus close
menus ran main context/reviewView/header/reviewView/restoreColumnDefaults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 104"
xkey Return
wait
typed
# menu/windowMenu/showCommand (Window > Command)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showCommand
wait
menus close
menus close
menus ran main menu/windowMenu/showCommand
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showCommand
wait
menus close
menus close
menus ran main menu/windowMenu/showCommand
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 105"
xkey Return
wait
typed
# menu/windowMenu/showResults (Window > Results)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showResults
wait
menus close
menus close
menus ran main menu/windowMenu/showResults
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showResults
wait
menus close
menus close
menus ran main menu/windowMenu/showResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 106"
xkey Return
wait
typed
# menu/windowMenu/showReview (Window > History)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showReview
wait
menus close
menus close
menus ran main menu/windowMenu/showReview
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showReview
wait
menus close
menus close
menus ran main menu/windowMenu/showReview
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 107"
xkey Return
wait
typed
# menu/windowMenu/showVariables (Window > Variables)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showVariables
wait
menus close
menus close
menus ran main menu/windowMenu/showVariables
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showVariables
wait
menus close
menus close
menus ran main menu/windowMenu/showVariables
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 108"
xkey Return
wait
typed
# menu/windowMenu/showVariablesProperties (Window > Properties)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showVariablesProperties
wait
menus close
menus close
menus ran main menu/windowMenu/showVariablesProperties
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/showVariablesProperties
wait
menus close
menus close
menus ran main menu/windowMenu/showVariablesProperties
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 109"
xkey Return
wait
typed
# menu/windowMenu/setInterfaceLayoutAction:0 (Window > Widescreen Layout)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/setInterfaceLayoutAction:0
wait
menus close
menus close
menus ran main menu/windowMenu/setInterfaceLayoutAction:0
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 110"
xkey Return
wait
typed
# menu/windowMenu/setInterfaceLayoutAction:1 (Window > Combined Layout)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/setInterfaceLayoutAction:1
wait
menus close
menus close
menus ran main menu/windowMenu/setInterfaceLayoutAction:1
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 111"
xkey Return
wait
typed
# menu/windowMenu/swapResultsAndCommandAction (Window > Swap Results and Command)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/swapResultsAndCommandAction
wait
menus close
menus close
menus ran main menu/windowMenu/swapResultsAndCommandAction
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/swapResultsAndCommandAction
wait
menus close
menus close
menus ran main menu/windowMenu/swapResultsAndCommandAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 112"
xkey Return
wait
typed
# menu/windowMenu/swapReviewAndVariablesAction (Window > Swap History and Variables)
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/swapReviewAndVariablesAction
wait
menus close
menus close
menus ran main menu/windowMenu/swapReviewAndVariablesAction
menus open
alerts
xclick main/winInfoView shown
front main
menus arm
xclick menu/windowMenu
menus pick main menu/windowMenu/swapReviewAndVariablesAction
wait
menus close
menus close
menus ran main menu/windowMenu/swapReviewAndVariablesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 113"
xkey Return
wait
typed
# menu/editMenu/restoreDefaultWindowingAction (Edit > Preferences > Default Window Layout)
xclick main/winInfoView shown
front main
answer user key Return
menus arm
xclick menu/editMenu
xclick menu/preferencesMenu
menus pick main menu/editMenu/restoreDefaultWindowingAction
wait
menus close
menus close
menus ran main menu/editMenu/restoreDefaultWindowingAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data 114"
xkey Return
wait
typed
# menu/orvelMenu/quitOrvel (Orvel > Quit Orvel)
xclick main/winInfoView shown
front main
menus arm
xclick menu/orvelMenu
menus pick main menu/orvelMenu/quitOrvel
wait
menus close
menus close
menus ran main menu/orvelMenu/quitOrvel
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "main data quit"
xkey Return
wait
typed
menus left
