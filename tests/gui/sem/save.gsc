# Saving a SEM diagram. Save of a diagram never saved asks where, offering
# every type; a name typed without an extension gets the one of the type
# picked, and the pop-up's item decides for a name without a known
# extension, the extension decides before it: "d.JPEG" is the high-quality
# JPEG whatever is picked, ".eps" always has a preview, ".txt" with PNG
# picked a PNG.
click main/commandView
type run sem/sg_save_model.do
key Return
wait
click main/commandView
type run sem/sg_box_diagram.do d1
key Return
wait
click main/commandView
type cls
key Return
wait
click main/commandView
type _sedi dirty d1 1
key Return
wait
click SEM/toolbar/Save
show filePanel/fileTypeButton
show filePanel/fileNameEdit
panel d1.ovsem
# Save knows the path now: no panel.
click main/commandView
type _sedi dirty d1 1
key Return
wait
click SEM/toolbar/Save
show main/winInfoView
click main/commandView
type cls
key Return
wait
# Save As by the pop-up's items: 1 PDF, 2 PNG, 3 GIF, 4 and 5 the JPEGs (5,
# the maximum quality, for a name whose extension is no known one), 6 TIFF.
click SEM/ctsToolbar
menu saveDocumentAs
show filePanel/fileTypeButton
panel p 1
panel g 3
click SEM/ctsToolbar
menu saveDocumentAs
panel h 4
click SEM/ctsToolbar
menu saveDocumentAs
panel m.max 5
click SEM/ctsToolbar
menu saveDocumentAs
panel t 6
click SEM/ctsToolbar
menu saveDocumentAs
panel d.JPEG 5
click SEM/ctsToolbar
menu saveDocumentAs
panel t.txt 2
click SEM/ctsToolbar
menu saveDocumentAs
click main/commandView
type shell pdfinfo p.pdf | grep Pages; od -An -c -N 4 t.txt; od -An -c -N 3 g.gif; od -An -c -N 4 t.tif
key Return
wait
click main/commandView
type shell cmp h.jpg d.JPEG && echo d.JPEG is the high quality; cmp -s h.jpg m.max || echo m.max is not
key Return
wait
# A bitmap is the workspace's size in pixels.
show SEM/canvas
click main/commandView
type shell od -An -tu4 --endian=big -j16 -N8 t.txt
key Return
wait
# The exports left the diagram's path alone.
click main/commandView
type _sedi dirty d1 1
key Return
wait
click SEM/toolbar/Save
show main/winInfoView
click main/commandView
type cls
key Return
wait
# PostScript and EPS are typed, " replace" only over a file there already;
# a name ending in .eps has a preview whatever is picked, as has one
# without an extension, which the plain EPS picked gives ".eps" (the
# panel asks before replacing a file there); one with another extension
# takes the plain EPS picked. "$" is quoted.
click main/commandView
type shell touch a.eps
key Return
wait
click main/commandView
type cls
key Return
wait
answer Yes
panel a.eps 9
click SEM/ctsToolbar
menu saveDocumentAs
panel n.ps 0
click SEM/ctsToolbar
menu saveDocumentAs
# The Results in sight hold only so many rows: shown in two parts.
wait
show main/winInfoView
click main/commandView
type cls
key Return
wait
panel e 9
click SEM/ctsToolbar
menu saveDocumentAs
panel e.x 9
click SEM/ctsToolbar
menu saveDocumentAs
panel q$x.ps 0
click SEM/ctsToolbar
menu saveDocumentAs
wait
show main/winInfoView
click main/commandView
type cls
key Return
wait
# A file that cannot be written: the alert, and nothing there.
answer Return
panel no/x.pdf 0
click SEM/ctsToolbar
menu saveDocumentAs
answer Return
panel no/x.png 0
click SEM/ctsToolbar
menu saveDocumentAs
alerts
click main/commandView
type confirm file no/x.png
key Return
wait
show main/winInfoView
click main/commandView
type cls
key Return
wait
# Saved under a name of no known type, the diagram keeps it: Save writes
# the diagram there again.
panel r.txt 0
click SEM/ctsToolbar
menu saveDocumentAs
click main/commandView
type _sedi dirty d1 1
key Return
wait
click SEM/toolbar/Save
show main/winInfoView
click main/commandView
type cls
key Return
wait
# Print goes through the print panel, from the toolbar, the File menu and
# the window command.
panel pr.pdf
click SEM/toolbar/Print
panel pm.pdf
click SEM/ctsToolbar
menu printDocument
panel pw.pdf
click main/commandView
type window manage print graph
key Return
wait
click main/commandView
type shell pdfinfo pr.pdf | grep Pages; pdfinfo pm.pdf | grep Pages; pdfinfo pw.pdf | grep Pages
key Return
wait
show main/winInfoView
click main/commandView
type cls
key Return
wait
# The question about unsaved changes: Cancel keeps the diagram changed;
# Save of a diagram with a path saves it there and keeps it open; Don't
# Save clears the mark and the tab closes without asking again.
click main/commandView
type _sedi dirty d1 1
key Return
wait
click SEM/ctsToolbar
answer 1001
menu performCloseTab
wait
state SEM
answer 1000
menu performCloseTab
wait
state SEM
click main/commandView
type _sedi dirty d1 1
key Return
wait
click SEM/ctsToolbar
answer 1002
menu performCloseTab
wait
alerts
state SEM
show main/winInfoView
click main/commandView
type cls
key Return
wait
# An unchanged diagram closes without a question.
click main/commandView
type run sem/sg_box_diagram.do d2
key Return
wait
click SEM/ctsToolbar
menu performCloseTab
wait
alerts
# Closing a window: a diagram never saved asks where after Save, offering
# the diagram alone (PNG cannot be picked), and once saved the window goes
# on closing its diagrams.
click main/commandView
type run sem/sg_box_diagram.do d3
key Return
wait
click main/commandView
type _sedi dirty d3 1
key Return
wait
click main/commandView
type run sem/sg_box_diagram.do d4
key Return
wait
click SEM/ctsToolbar
answer 1000
answer 1000
panel d3 2
menu performClose
wait
alerts
show main/winInfoView
click main/commandView
type cls
key Return
wait
# A save that fails keeps the diagram open and changed.
click main/commandView
type run sem/sg_box_diagram.do d5
key Return
wait
click main/commandView
type _sedi dirty d5 1
key Return
wait
click SEM/ctsToolbar
answer 1000
panel bad.ovsem
menu performCloseTab
wait
alerts
show SEM/tabBar
# Quitting asks about each diagram in turn and stops at the first kept.
click main/commandView
type run sem/sg_box_diagram.do d6
key Return
wait
click main/commandView
type _sedi dirty d6 1
key Return
wait
answer 1001
menu quitOrvel
wait
alerts
show SEM/tabBar
show main/winInfoView
click main/commandView
type cls
key Return
wait
# Don't Save for both lets the quit go on.
answer 1002
answer 1002
menu quitOrvel
wait
