#! wm
# One pasted cell onto an existing string variable is that variable's
# text: committed as a typed edit, it asks nothing, even for a word that
# could be a name. Onto a numeric variable such a word may still name the
# variable, and the question comes (Cancel: nothing changes). Ctrl+V is
# pressed in the grid each time.
xclick main/commandView
xtype set obs 2
xkey Return
wait
xclick main/commandView
xtype generate str8 name = cond(_n == 1, "ann", "bob")
xkey Return
wait
xclick main/commandView
xtype generate age = 30 + _n
xkey Return
wait
xclick main/commandView
xtype edit
xkey Return
wait
front DataEditor
# carl onto name[1], x1 onto name[2]
xclick DataEditor/gridView 1 1
clip set carl
xkey Ctrl+V
wait
xclick DataEditor/gridView 2 1
clip set x1
xkey Ctrl+V
wait
alerts
# dora onto age[1]: the question, cancelled
xclick DataEditor/gridView 1 2
clip set dora
answer user key Escape
xkey Ctrl+V
wait
alerts
front DataEditor
typed
show DataEditor/gridView
