# The program's Edit and Data menus run the Data Editor's own actions
# while its window is the active one, enabled as the editor validates
# them; in front of another window they are disabled.
type set obs 3
key Return
type generate x = _n
key Return
type generate str4 s = "a"
key Return
type edit
key Return
wait
show menu/editMenu
# A whole string column: destring and encode would be offered, tostring
# not, but their dialogs are not installed: none is, and the bar's item
# says why as the editor's does.
desel DataEditor/gridView 2 0 2 0
state menu/ovData/destringAction
state menu/ovData/tostringAction
state menu/ovData/encodeAction
state menu/ovData/insNewObs
dlgcalls
# Copy and paste from the Edit menu.
desel DataEditor/gridView 1 1 1 2
menu menu/editMenu/copy
clip show
clip set 7
desel DataEditor/gridView 1 3 1 3
menu menu/editMenu/paste
wait
typed
show DataEditor/gridView
# Keep from the Data menu asks first, as the grid's own item does.
desel DataEditor/gridView 1 0 1 0
answer 1000
menu menu/ovData/keepSelectedData
wait
alerts
typed
# The editor's windows from the Data menu; in front of them the bar's
# editor items have no target.
state menu/ovData/filterObservations
menu menu/ovData/filterObservations
state FilterObservations/applyButton
state menu/ovData/snapshotsAction
wait
menu dataEditorWindowAction
menu menu/ovData/snapshotsAction
state Snapshots/addButton
wait
menu dataEditorWindowAction
# The View menu hides and shows the side pane and its properties half;
# the properties item brings a collapsed pane back with them.
state DataEditor/variablesContainer
menu menu/viewMenu/hideShowVariables
wait
state DataEditor/variablesContainer
menu menu/viewMenu/hideShowVariables
wait
state DataEditor/variablesContainer
menu menu/viewMenu/variableProperties
wait
state DataEditor/variablesContainer
menu menu/viewMenu/hideShowVariables
wait
menu menu/viewMenu/variableProperties
wait
state DataEditor/variablesContainer
# The text size: the View menu's zoom pair.
prefs dataEditorFont
menu menu/viewMenu/zoomIn
prefs dataEditorFont
menu menu/viewMenu/zoomOut
prefs dataEditorFont
# Find focuses the find bar's field; Find Next and Previous search.
menu menu/editMenu/find
state DataEditor/findView/searchField
type 7
menu menu/editMenu/findPrevious
defind
state DataEditor/gridView
menu menu/editMenu/findNext
defind
menu dataEditorWindowAction
# Paste Special previews the clipboard's text.
state menu/editMenu/pasteSpecial
# With the main window in front the editor's items have no target; Copy
# is the Command pane's, which has nothing selected, and Find the
# Results'.
click main/commandView
state menu/editMenu/copy
state menu/ovData/insNewVariable
state menu/fileMenu/newDocument
state menu/editMenu/pasteSpecial
state menu/editMenu/find
state menu/viewMenu/changeModeAction
state menu/viewMenu/hideShowVariables
state menu/viewMenu/variableProperties
state menu/ovData/filterObservations
state menu/ovData/snapshotsAction
# In browse mode paste and the new-variable items are not offered.
menu dataEditorWindowAction
state menu/editMenu/copy
menu setReadOnlyAction
state menu/editMenu/paste
state menu/ovData/addNewVariable
state menu/editMenu/pasteSpecial
# The View menu's mode item switches back to edit, asking first.
answer 1000
menu menu/viewMenu/changeModeAction
alerts
state DataEditor/toolbar/Edit
# New asks to save the changed data; Cancel keeps them.
answer 0
menu menu/fileMenu/newDocument
alerts
typed
