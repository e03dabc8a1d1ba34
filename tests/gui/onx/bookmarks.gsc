#! wm
# Bookmarks in the script editor, by the pointer and the keys of a user
# (with twm and without a window manager): a click in the bookmark margin
# toggles the line's bookmark, Shift+click adds one (a bookmarked line
# keeps it), Alt+click removes every one; Ctrl+F2 toggles the caret's
# line, F2 and Shift+F2 go to the next and previous bookmark, wrapping
# round the text, and the View menu's Do-file Editor items do the same.
# F2 stays the Data Editor's own key there (it edits the current cell).
xclick main/commandView
xtype doedit
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xtype display 1
xkey Return
xtype display 2
xkey Return
xtype display 3
xkey Return
xtype display 4
xkey Return
xtype display 5
# The margin: a plain click sets, and on the same line clears; Shift adds
# and keeps; Alt clears them all.
xclick DoEdit/textView margin 2
state DoEdit/textView
xclick DoEdit/textView margin 2
state DoEdit/textView
xclick DoEdit/textView margin 4
xclick DoEdit/textView margin 1 shift
xclick DoEdit/textView margin 4 shift
state DoEdit/textView
xclick DoEdit/textView margin 3 alt
state DoEdit/textView
# With none, next and previous move nothing.
xkey F2
state DoEdit/textView
xkey Shift+F2
state DoEdit/textView
# The keys: Ctrl+F2 on lines 2 and 4, then next and previous round them.
xclick DoEdit/textView 2:0
xkey Ctrl+F2
xclick DoEdit/textView 4:3
xkey Ctrl+F2
state DoEdit/textView
xkey F2
state DoEdit/textView
xkey F2
state DoEdit/textView
xkey Shift+F2
state DoEdit/textView
xkey Shift+F2
state DoEdit/textView
# Ctrl+F2 again takes line 4's away.
xkey Ctrl+F2
state DoEdit/textView
# The View menu's items.
xclick menu/viewMenu
xclick menu/dofileEditorMenu
xclick menu/viewMenu/toggleBookmark
state DoEdit/textView
xclick DoEdit/textView 5:0
xclick menu/viewMenu
xclick menu/dofileEditorMenu
xclick menu/viewMenu/nextBookmark
state DoEdit/textView
xclick menu/viewMenu
xclick menu/dofileEditorMenu
xclick menu/viewMenu/previousBookmark
state DoEdit/textView
# F2 in the Data Editor edits its current cell.
xclick main/commandView
xtype set obs 2
xkey Return
wait
xtype generate x = _n
xkey Return
wait
xtype edit
xkey Return
wait
front DataEditor
xclick DataEditor/gridView 1 1
xkey F2
state DataEditor/cellEditor
show DataEditor/cellEditor
xkey Escape
xkey Ctrl+W
state DataEditor
# The items show the keys, in the View menu and the view's context menu
# (the listing's right click selects the word under the pointer).
keyed DoEdit
answer "Don't Save"
xclick DoEdit/textView
xkey Ctrl+W
state DoEdit
