#! wm
# The window in front, as a user reaches it: the pointer and keys go
# through the X server (under twm and without a window manager). Each row
# is the window worked in, the item chosen twice in a row, and its effect.
# The shared menu bar lives in the main window, so opening its menus makes
# the main window active: the items still act on the window worked in.
xclick main/commandView
xtype set obs 5
xkey Return
wait
xtype generate x = _n
xkey Return
wait
xtype generate y = x*x
xkey Return
wait
xtype gr7 y x
xkey Return
wait
# A graph's Save As writes the graph (a PNG, a .gph), never the dataset,
# after File was opened and left with Escape.
xclick Graph/view
xclick menu/fileMenu
front
xkey Escape
panel g1.png 1
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
front
head g1.png 4
xclick menu/fileMenu
panel g1.gph 0
xclick menu/fileMenu/saveDocumentAs
front
head g1.gph 16
head Untitled.dta 4
# Ctrl+P with the graph in front prints the graph, twice in a row (the
# print panel answered with a PDF whose words are the graph's axis titles),
# never the Results (whose words would hold the command that drew it).
xclick Graph/view
front Graph
panel p1.pdf
xkey Ctrl+P
front
panel p2.pdf
xkey Ctrl+P
front
xclick main/commandView
xtype shell pdftotext p1.pdf - | grep -o -E "^[xy]$|gr7 y x" > p1.txt
xkey Return
wait
xtype shell pdftotext p2.pdf - | grep -o -E "^[xy]$|gr7 y x" > p2.txt
xkey Return
wait
head p1.txt 20
head p2.txt 20
# Ctrl+N and Ctrl+O with the graph in front: a new script editor, the
# open panel (here answered with the graph just saved).
xclick Graph/view
xkey Ctrl+N
front
xclick DoEdit/textView
xkey Alt+F
front
xclick menu/fileMenu/performClose
state DoEdit
xclick Graph/view
panel g1.gph 0
xkey Ctrl+O
wait
typed
# The editor's Close again, its File menu opened by its mnemonic.
xclick Graph/view
xkey Ctrl+N
xclick DoEdit/textView
xkey Alt+F
xclick menu/fileMenu/performClose
state DoEdit
