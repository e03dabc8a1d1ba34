# The shared menus and the toolbar with the main window in front. With no
# variables nothing is saved: Save, Save As and the Variables Manager are
# off; the Graph button waits for a graph window. New Do-file and New
# Viewer are always on.
state menu/fileMenu/saveDocument
state menu/fileMenu/saveDocumentAs
state main/toolbar/Graph
state menu/fileMenu/newDofile
state menu/windowMenu/handleViewerItem
# The Window menu lists the panes and the two swaps; the Help menu its
# Viewer topics above the web links; View > SEM Builder > Estimation is a
# submenu; no two View items share a title.
show menu/windowMenu
show menu/helpMenu
show menu/viewMenu
show menu/SEMEstimationMenu
# The keys of the File items: Ctrl+N is a new untitled do-file.
key Ctrl+N
wait
state DoEdit
show DoEdit/tabBar
click main/commandView
type generate x = 1
key Return
wait
state menu/fileMenu/saveDocument
# Ctrl+S and Ctrl+Shift+S save the data through the panel, Ctrl+O opens
# the file saved, Ctrl+P prints the Results.
panel d.dta
key Ctrl+S
wait
panel e.dta
key Ctrl+Shift+S
wait
panel d.dta
key Ctrl+O
wait
panel r.pdf
key Ctrl+P
wait
type shell ls d.dta e.dta r.pdf
key Return
wait
show main/winInfoView
# Edit > Find opens the Results' find bar; Next and Previous work while it
# shows (and not once it is closed, the Results having the keys).
state menu/editMenu/find
state menu/editMenu/findNext
menu menu/editMenu/find
state main/findPanel
state menu/editMenu/findNext
state menu/editMenu/findPrevious
key Escape
# With the Results in front: Copy waits for a selection, Select All and
# Copy put the Results on the clipboard; Zoom In and Out change the text
# by a point (off with the keys in the Command pane); Clear is the
# Results' Clear Results and types cls.
click main/winInfoView
state menu/editMenu/findNext
state menu/editMenu/copy
menu menu/editMenu/selectAll
state menu/editMenu/copy
menu menu/editMenu/copy
clipboard
state menu/viewMenu/zoomIn
prefs resultsFont
menu menu/viewMenu/zoomIn
prefs resultsFont
menu menu/viewMenu/zoomOut
prefs resultsFont
show menu/editMenu
menu menu/editMenu/clearMenuItem
typed
click main/commandView
state menu/viewMenu/zoomIn
# Back and Forward belong to the Viewer; File > Close to windows that close.
state menu/viewMenu/goBack
state menu/fileMenu/performClose
# The toolbar: Viewer opens a new Viewer, Do-file Editor an untitled
# document; held, Open lists the recent files, Viewer the Viewers open
# and Log the File menu's Log items.
click main/toolbar/Viewer
state Viewer
click "main/toolbar/Do-file Editor"
wait
show DoEdit/tabBar
show main/toolbar/Open/menu
show main/toolbar/Viewer/menu
show main/toolbar/Log/menu
# Window > Data Editor (Edit) and (Browse) type their commands.
click main/commandView
menu showDataEditor
typed
# With the History in front: Select All and Copy take its commands.
click main/reviewView
menu menu/editMenu/selectAll
state menu/editMenu/copy
menu menu/editMenu/copy
clipboard
# With the Variables pane in front: Select All and Copy take its names.
click main/variablesView 0 varName
menu menu/editMenu/selectAll
state menu/editMenu/copy
menu menu/editMenu/copy
clipboard
# Page Setup runs the page-layout dialog until it is answered.
menu runPageLayout
state PageSetup
click PageSetup/cancelButton
