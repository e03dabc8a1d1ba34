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
# DoEdit (DoEdit/textView), with data
xclick main/commandView shown
xtype doedit
xkey Return
wait
front DoEdit
resize DoEdit 480 340
menus DoEdit
# menu/fileMenu/newDofile (File > New Do-file)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 1"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
# menu/fileMenu/saveDocument (File > Save)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype display "DoEdit data 5"
xkey Return
wait
typed
# menu/fileMenu/saveDocumentAs (File > Save As...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/fileMenu
menus pick DoEdit menu/fileMenu/saveDocumentAs
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/saveDocumentAs
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 6"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype display "DoEdit data 7"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype display "DoEdit data 8"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype display "DoEdit data 9"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype display "DoEdit data 10"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype display "DoEdit data 12"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype display "DoEdit data 13"
xkey Return
wait
typed
# menu/fileMenu/printDocument (File > Print... > Do-file Editor — Untitled 1)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick DoEdit menu/fileMenu/printDocument
wait
menus close
menus close
menus ran DoEdit menu/fileMenu/printDocument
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
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
# menu/editMenu/find (Edit > Find...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/editMenu
menus pick DoEdit menu/editMenu/find
wait
menus close
menus close
menus ran DoEdit menu/editMenu/find
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 19"
xkey Return
wait
typed
# menu/viewMenu/insertDocument (View > Do-file Editor > Insert File...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/insertDocument
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/insertDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 20"
xkey Return
wait
typed
# menu/viewMenu/convertEOLToUnix (View > Do-file Editor > Convert Line Endings to Unix (LF))
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/convertEOLToUnix
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/convertEOLToUnix
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 21"
xkey Return
wait
typed
# menu/viewMenu/convertEOLToWindows (View > Do-file Editor > Convert Line Endings to Windows (CR LF))
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/convertEOLToWindows
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/convertEOLToWindows
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 22"
xkey Return
wait
typed
# menu/viewMenu/toggleBookmark (View > Do-file Editor > Toggle Bookmark)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/toggleBookmark
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/toggleBookmark
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/toggleBookmark
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/toggleBookmark
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 23"
xkey Return
wait
typed
# menu/viewMenu/nextBookmark (View > Do-file Editor > Next Bookmark)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/nextBookmark
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/nextBookmark
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 24"
xkey Return
wait
typed
# menu/viewMenu/previousBookmark (View > Do-file Editor > Previous Bookmark)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/previousBookmark
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/previousBookmark
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 25"
xkey Return
wait
typed
# menu/viewMenu/goToLineAction (View > Do-file Editor > Go to Line...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/goToLineAction
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/goToLineAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 26"
xkey Return
wait
typed
# menu/viewMenu/zoomIn (View > Zoom In)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
menus pick DoEdit menu/viewMenu/zoomIn
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/zoomIn
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 27"
xkey Return
wait
typed
# menu/viewMenu/zoomOut (View > Zoom Out)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
menus pick DoEdit menu/viewMenu/zoomOut
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/zoomOut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 28"
xkey Return
wait
typed
# menu/windowMenu/doEditWindowAction:0 (Window > Untitled 1)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype display "DoEdit data 29"
xkey Return
wait
typed
# context/textView1/toggleBookmark (context menu of textView1 > Toggle Bookmark)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
menus pick DoEdit context/textView1/toggleBookmark
wait
menus close
menus close
menus ran DoEdit context/textView1/toggleBookmark
menus open
alerts
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
menus pick DoEdit context/textView1/toggleBookmark
wait
menus close
menus close
menus ran DoEdit context/textView1/toggleBookmark
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 30"
xkey Return
wait
typed
# context/textView1/nextBookmark (context menu of textView1 > Next Bookmark)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
menus pick DoEdit context/textView1/nextBookmark
wait
menus close
menus close
menus ran DoEdit context/textView1/nextBookmark
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 31"
xkey Return
wait
typed
# context/textView1/previousBookmark (context menu of textView1 > Previous Bookmark)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
menus pick DoEdit context/textView1/previousBookmark
wait
menus close
menus close
menus ran DoEdit context/textView1/previousBookmark
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 32"
xkey Return
wait
typed
# context/textView1/findAction:1 (context menu of textView1 > Find > Find...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
xclick popup/findMenu
menus pick DoEdit context/textView1/findAction:1
wait
menus close
menus close
menus ran DoEdit context/textView1/findAction:1
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 33"
xkey Return
wait
typed
# context/textView1/findAction:5 (context menu of textView1 > Find > Find and Replace...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
xclick popup/findMenu
menus pick DoEdit context/textView1/findAction:5
wait
menus close
menus close
menus ran DoEdit context/textView1/findAction:5
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 34"
xkey Return
wait
typed
# context/textView1/insertDocument (context menu of textView1 > Tools > Insert File...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
xclick popup/toolsMenu
menus pick DoEdit context/textView1/insertDocument
wait
menus close
menus close
menus ran DoEdit context/textView1/insertDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 35"
xkey Return
wait
typed
# context/textView1/convertEOLToUnix (context menu of textView1 > Tools > Convert Line Endings to Unix (LF))
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
xclick popup/toolsMenu
menus pick DoEdit context/textView1/convertEOLToUnix
wait
menus close
menus close
menus ran DoEdit context/textView1/convertEOLToUnix
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 36"
xkey Return
wait
typed
# context/textView1/convertEOLToWindows (context menu of textView1 > Tools > Convert Line Endings to Windows (CR LF))
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
xclick popup/toolsMenu
menus pick DoEdit context/textView1/convertEOLToWindows
wait
menus close
menus close
menus ran DoEdit context/textView1/convertEOLToWindows
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 37"
xkey Return
wait
typed
# context/textView1/goToLineAction (context menu of textView1 > Tools > Go to Line...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
xclick popup/toolsMenu
menus pick DoEdit context/textView1/goToLineAction
wait
menus close
menus close
menus ran DoEdit context/textView1/goToLineAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 38"
xkey Return
wait
typed
# context/textView1/windowPreferencesAction:2 (context menu of textView1 > Preferences...)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
menus pick DoEdit context/textView1/windowPreferencesAction:2
wait
menus close
menus close
menus ran DoEdit context/textView1/windowPreferencesAction:2
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 39"
xkey Return
wait
typed
# context/toolbar/customize/New (context menu of toolbar > New)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 40"
xkey Return
wait
typed
# context/toolbar/customize/Open (context menu of toolbar > Open)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 41"
xkey Return
wait
typed
# context/toolbar/customize/Save (context menu of toolbar > Save)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 42"
xkey Return
wait
typed
# context/toolbar/customize/Print (context menu of toolbar > Print)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 43"
xkey Return
wait
typed
# context/toolbar/customize/Find (context menu of toolbar > Find)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 44"
xkey Return
wait
typed
# context/toolbar/customize/Cut (context menu of toolbar > Cut)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 45"
xkey Return
wait
typed
# context/toolbar/customize/Copy (context menu of toolbar > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 46"
xkey Return
wait
typed
# context/toolbar/customize/Paste (context menu of toolbar > Paste)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 47"
xkey Return
wait
typed
# context/toolbar/customize/Undo (context menu of toolbar > Undo)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 48"
xkey Return
wait
typed
# context/toolbar/customize/Redo (context menu of toolbar > Redo)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 49"
xkey Return
wait
typed
# context/toolbar/customize/Show (context menu of toolbar > Show)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 50"
xkey Return
wait
typed
# context/toolbar/customize/Zoom (context menu of toolbar > Zoom)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 51"
xkey Return
wait
typed
# context/toolbar/customize/Next Bookmark (context menu of toolbar > Next)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 52"
xkey Return
wait
typed
# context/toolbar/customize/Previous Bookmark (context menu of toolbar > Previous)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 53"
xkey Return
wait
typed
# context/toolbar/customize/Preview (context menu of toolbar > Preview)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 54"
xkey Return
wait
typed
# context/toolbar/customize/Run (context menu of toolbar > Run)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 55"
xkey Return
wait
typed
# context/toolbar/customize/Do (context menu of toolbar > Do)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xclick DoEdit/textView shown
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
xtype display "DoEdit data 56"
xkey Return
wait
typed
# menu/viewMenu/toggleSplitView (View > Do-file Editor > Split Editor)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xclick menu/viewMenu
xclick menu/dofileEditorMenu
menus pick DoEdit menu/viewMenu/toggleSplitView
wait
menus close
menus close
menus ran DoEdit menu/viewMenu/toggleSplitView
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 57"
xkey Return
wait
typed
# context/textView1/toggleSplitView (context menu of textView1 > Tools > Split Editor)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
menus arm
xrclick DoEdit/textView1
xclick popup/toolsMenu
menus pick DoEdit context/textView1/toggleSplitView
wait
menus close
menus close
menus ran DoEdit context/textView1/toggleSplitView
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "DoEdit data 58"
xkey Return
wait
typed
# menu/fileMenu/performClose (File > Close)
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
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
xtype doedit
xkey Return
wait
front DoEdit
resize DoEdit 480 340
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
xclick DoEdit/textView shown
front DoEdit
xkey Ctrl+W
wait
state DoEdit
menus left except menu/orvelMenu/ menu/editMenu/ menu/ovData/ menu/ovStatistics/ menu/ovUser/ menu/viewMenu/ menu/windowMenu/ menu/helpMenu/
