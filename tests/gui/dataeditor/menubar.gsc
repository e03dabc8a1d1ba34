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
# A whole string column: destring and encode are offered, tostring not.
desel DataEditor/gridView 2 0 2 0
state menu/ovData/destringAction
state menu/ovData/tostringAction
state menu/ovData/encodeAction
state menu/ovData/insNewObs
menu menu/ovData/destringAction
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
# With the main window in front the items have no target.
click main/commandView
state menu/editMenu/copy
state menu/ovData/insNewVariable
# In browse mode paste and the new-variable items are not offered.
menu dataEditorWindowAction
state menu/editMenu/copy
menu setReadOnlyAction
state menu/editMenu/paste
state menu/ovData/addNewVariable
