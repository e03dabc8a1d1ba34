#! wm
# Written by make-marks: a script's tab shows the modified mark whenever
# the script has unsaved changes, however they were made or undone; the
# find bars' status follows the text. Each row changes the saved script
# one way and goes back one way, by real keys and clicks.
xclick main/commandView
xkey Ctrl+N
front DoEdit
resize DoEdit 640 360
xclick DoEdit/textView
xtype ab ab ab
panel marks.do
xkey Ctrl+S
wait
# saved
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey End
xtype x
# a letter typed
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Z
# a letter typed, then Undo
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey End
xtype x
# a letter typed
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+S
wait
# a letter typed, then Ctrl+S
show DoEdit/tabBar
show DoEdit
xkey Ctrl+A
xclick DoEdit/textView
xtype ab ab ab
xkey Ctrl+S
wait
# saved as at first
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey End
xkey BackSpace
# Backspace
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Z
# Backspace, then Undo
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey End
xkey BackSpace
# Backspace
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+S
wait
# Backspace, then Ctrl+S
show DoEdit/tabBar
show DoEdit
xkey Ctrl+A
xclick DoEdit/textView
xtype ab ab ab
xkey Ctrl+S
wait
# saved as at first
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Home
xkey Delete
# Delete
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Z
# Delete, then Undo
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Home
xkey Delete
# Delete
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+S
wait
# Delete, then Ctrl+S
show DoEdit/tabBar
show DoEdit
xkey Ctrl+A
xclick DoEdit/textView
xtype ab ab ab
xkey Ctrl+S
wait
# saved as at first
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Home
xkey Shift+End
xkey Ctrl+X
# Cut
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Z
# Cut, then Undo
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Home
xkey Shift+End
xkey Ctrl+X
# Cut
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+S
wait
# Cut, then Ctrl+S
show DoEdit/tabBar
show DoEdit
xkey Ctrl+A
xclick DoEdit/textView
xtype ab ab ab
xkey Ctrl+S
wait
# saved as at first
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Home
xkey Shift+Right
xkey Ctrl+C
xkey End
xkey Ctrl+V
# Paste
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Z
# Paste, then Undo
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Home
xkey Shift+Right
xkey Ctrl+C
xkey End
xkey Ctrl+V
# Paste
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+S
wait
# Paste, then Ctrl+S
show DoEdit/tabBar
show DoEdit
xkey Ctrl+A
xclick DoEdit/textView
xtype ab ab ab
xkey Ctrl+S
wait
# saved as at first
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey End
xkey Return
# Return
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Z
# Return, then Undo
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey End
xkey Return
# Return
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+S
wait
# Return, then Ctrl+S
show DoEdit/tabBar
show DoEdit
xkey Ctrl+A
xclick DoEdit/textView
xtype ab ab ab
xkey Ctrl+S
wait
# saved as at first
show DoEdit/tabBar
show DoEdit
# Undo past the save and Redo back to it.
xclick DoEdit/textView
xkey End
xtype x
xkey Ctrl+S
wait
# saved with x
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Z
# undone past the save
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Shift+Z
# redone to the save
show DoEdit/tabBar
show DoEdit
# Save As (Ctrl+Shift+S) takes the mark off under the new name.
xclick DoEdit/textView
xkey End
xtype y
# changed again
show DoEdit/tabBar
show DoEdit
panel marks2.do
xkey Ctrl+Shift+S
wait
# saved as marks2.do
show DoEdit/tabBar
show DoEdit
# Two untitled scripts in one window: each tab its own mark, the one
# out of sight too.
xclick DoEdit/textView
xkey Ctrl+T
xclick DoEdit/textView
xtype first
xclick DoEdit/textView
xkey Ctrl+T
# two new scripts, the first typed into
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xtype second
# both typed into
show DoEdit/tabBar
show DoEdit
xclick DoEdit/textView
xkey Ctrl+Z
# the second undone
show DoEdit/tabBar
show DoEdit
# The find bar counts the matches of the text as it is after each change.
xclick DoEdit/textView
xkey Ctrl+T
xclick DoEdit/textView
xtype ab ab ab
xkey Ctrl+F
xtype ab
wait
show DoEdit/find/statusField
xclick DoEdit/textView
front DoEdit
xclick DoEdit/textView
xkey Ctrl+A
xkey Delete
wait
# all deleted
show DoEdit/find/statusField
xclick DoEdit/textView
xkey Ctrl+Z
wait
# Undo
show DoEdit/find/statusField
xclick DoEdit/textView
xkey Ctrl+Shift+Z
wait
# Redo
show DoEdit/find/statusField
xclick DoEdit/textView
xkey Ctrl+Z
wait
# Undo again
show DoEdit/find/statusField
xclick DoEdit/textView
xkey End
xtype  ab
wait
# one more typed
show DoEdit/find/statusField
xclick DoEdit/textView
xkey End
xkey BackSpace
wait
# a letter of one deleted
show DoEdit/find/statusField
xclick DoEdit/textView
xkey Home
xkey Shift+Right Shift+Right
xkey Ctrl+C
xkey End
xkey Ctrl+V
wait
# pasted
show DoEdit/find/statusField
# The Data Editor's find bar: what it did not find, once the data have it,
# is no longer said.
xclick main/commandView
xtype set obs 3
xkey Return
wait
xclick main/commandView
xtype generate str8 s = "pear"
xkey Return
wait
xclick main/commandView
xtype edit
xkey Return
wait
front DataEditor
xclick DataEditor/gridView
xkey Ctrl+F
xtype apple
xkey Return
show DataEditor/findView/statusField
xclick main/commandView
xtype replace s = "apple" in 2
xkey Return
wait
show DataEditor/findView/statusField
xclick DataEditor/findView/searchField
xkey Return
show DataEditor/findView/statusField
xclick DataEditor/gridView
xkey Ctrl+W
