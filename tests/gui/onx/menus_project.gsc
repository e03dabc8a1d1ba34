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
# DoEdit (DoEdit/project/outlineView), with data
xclick main/commandView shown
xtype run mkproj
xkey Return
wait
xclick main/commandView shown
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 480 340
menus DoEdit
# menu/fileMenu/newDofile (File > New Do-file)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/newDofile
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/newDofile
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView shown
xtype run mkproj
xkey Return
wait
xclick main/commandView shown
xtype projmanager p1
xkey Return
wait
front DoEdit
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 1"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/openDocument
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 2"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick DoEdit "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran DoEdit "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 3"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick DoEdit "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran DoEdit "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 4"
xkey Return
wait
typed
# menu/fileMenu/openRecentFilesAction:0 (File > Open Recent > WORK/project/p1.ovpr)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/OpenRecent
menus pick DoEdit menu/fileMenu/openRecentFilesAction:0
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/openRecentFilesAction:0
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 5"
xkey Return
wait
typed
# menu/fileMenu/clearRecentFilesMenuAction (File > Open Recent > Clear Menu)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/OpenRecent
menus pick DoEdit menu/fileMenu/clearRecentFilesMenuAction
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/clearRecentFilesMenuAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 6"
xkey Return
wait
typed
# menu/fileMenu/saveDocument (File > Save)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/saveDocument
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/saveDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 7"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/doFile
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 8"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/filename
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 9"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 10"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/newProject
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 11"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 13"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick DoEdit menu/fileMenu/printResults
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 14"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DoEdit menu/fileMenu/logBegin
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 15"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DoEdit menu/fileMenu/logAppend
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 16"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick DoEdit menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 17"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/translateAction
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 18"
xkey Return
wait
typed
# menu/windowMenu/doEditWindowAction:0 (Window > p1.ovpr)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/windowMenu
menus pick DoEdit menu/windowMenu/doEditWindowAction:0
wait
menus close
menus close
menus ran DoEdit menu/windowMenu/doEditWindowAction:0
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 19"
xkey Return
wait
typed
# context/outlineView/newGroupAction (context menu of outlineView > New Group)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/outlineView
menus pick DoEdit context/outlineView/newGroupAction
wait
menus close
menus close
menus ran DoEdit context/outlineView/newGroupAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 20"
xkey Return
wait
typed
# context/outlineView/addFilesAction (context menu of outlineView > Add Files to "p1"...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/outlineView
menus pick DoEdit context/outlineView/addFilesAction
wait
menus close
menus close
menus ran DoEdit context/outlineView/addFilesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 21"
xkey Return
wait
typed
# context/outlineView/addDirectoryAction (context menu of outlineView > Add Folder to "p1"...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/outlineView
menus pick DoEdit context/outlineView/addDirectoryAction
wait
menus close
menus close
menus ran DoEdit context/outlineView/addDirectoryAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 22"
xkey Return
wait
typed
# context/outlineView/addNewFileAction (context menu of outlineView > New File in "p1"...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/outlineView
menus pick DoEdit context/outlineView/addNewFileAction
wait
menus close
menus close
menus ran DoEdit context/outlineView/addNewFileAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 23"
xkey Return
wait
typed
# context/outlineView/showInFinderAction (context menu of outlineView > Show in Folder)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/outlineView
menus pick DoEdit context/outlineView/showInFinderAction
wait
menus close
menus close
menus ran DoEdit context/outlineView/showInFinderAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 24"
xkey Return
wait
typed
# context/outlineView/closeProject (context menu of outlineView > Close Project)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/outlineView
menus pick DoEdit context/outlineView/closeProject
wait
menus close
menus close
menus ran DoEdit context/outlineView/closeProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 25"
xkey Return
wait
typed
# context/outlineView/saveProject (context menu of outlineView > Save Project)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/outlineView
menus pick DoEdit context/outlineView/saveProject
wait
menus close
menus close
menus ran DoEdit context/outlineView/saveProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 26"
xkey Return
wait
typed
# context/toolbar/customize/New (context menu of toolbar > New)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/New
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/New
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/New
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/New
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 27"
xkey Return
wait
typed
# context/toolbar/customize/Open (context menu of toolbar > Open)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Open
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Open
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Open
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Open
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 28"
xkey Return
wait
typed
# context/toolbar/customize/Save (context menu of toolbar > Save)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Save
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Save
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Save
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Save
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 29"
xkey Return
wait
typed
# context/toolbar/customize/Print (context menu of toolbar > Print)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Print
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Print
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Print
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Print
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 30"
xkey Return
wait
typed
# context/toolbar/customize/Find (context menu of toolbar > Find)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Find
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Find
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Find
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Find
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 31"
xkey Return
wait
typed
# context/toolbar/customize/Cut (context menu of toolbar > Cut)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Cut
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Cut
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Cut
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Cut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 32"
xkey Return
wait
typed
# context/toolbar/customize/Copy (context menu of toolbar > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Copy
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Copy
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Copy
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Copy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 33"
xkey Return
wait
typed
# context/toolbar/customize/Paste (context menu of toolbar > Paste)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Paste
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Paste
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Paste
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Paste
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 34"
xkey Return
wait
typed
# context/toolbar/customize/Undo (context menu of toolbar > Undo)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Undo
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Undo
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Undo
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Undo
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 35"
xkey Return
wait
typed
# context/toolbar/customize/Redo (context menu of toolbar > Redo)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Redo
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Redo
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Redo
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Redo
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 36"
xkey Return
wait
typed
# context/toolbar/customize/Show (context menu of toolbar > Show)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Show
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Show
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Show
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Show
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 37"
xkey Return
wait
typed
# context/toolbar/customize/Zoom (context menu of toolbar > Zoom)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Zoom
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Zoom
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Zoom
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Zoom
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 38"
xkey Return
wait
typed
# context/toolbar/customize/Next Bookmark (context menu of toolbar > Next)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit "context/toolbar/customize/Next Bookmark"
wait
menus close
menus close
menus ran DoEdit "context/toolbar/customize/Next Bookmark"
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit "context/toolbar/customize/Next Bookmark"
wait
menus close
menus close
menus ran DoEdit "context/toolbar/customize/Next Bookmark"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 39"
xkey Return
wait
typed
# context/toolbar/customize/Previous Bookmark (context menu of toolbar > Previous)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit "context/toolbar/customize/Previous Bookmark"
wait
menus close
menus close
menus ran DoEdit "context/toolbar/customize/Previous Bookmark"
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit "context/toolbar/customize/Previous Bookmark"
wait
menus close
menus close
menus ran DoEdit "context/toolbar/customize/Previous Bookmark"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 40"
xkey Return
wait
typed
# context/toolbar/customize/Preview (context menu of toolbar > Preview)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Preview
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Preview
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Preview
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Preview
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 41"
xkey Return
wait
typed
# context/toolbar/customize/Run (context menu of toolbar > Run)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Run
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Run
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Run
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Run
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 42"
xkey Return
wait
typed
# context/toolbar/customize/Do (context menu of toolbar > Do)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Do
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Do
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xrclick DoEdit/toolbar
menus pick DoEdit context/toolbar/customize/Do
wait
menus close
menus close
menus ran DoEdit context/toolbar/customize/Do
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 43"
xkey Return
wait
typed
# menu/fileMenu/performClose (File > Close)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/performClose
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/performClose
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data performClose"
xkey Return
wait
typed
state DoEdit
xclick main/commandView shown
xtype run mkproj
xkey Return
wait
xclick main/commandView shown
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 480 340
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/project/outlineView shown
front DoEdit
xkey Ctrl+W
wait
state DoEdit
menus left except menu/orvelMenu/ menu/editMenu/ menu/ovData/ menu/ovStatistics/ menu/ovUser/ menu/viewMenu/ menu/windowMenu/ menu/helpMenu/
