* the editor's pointer on the stand-in window (640 x 480)
global S_ADO "gedi"
._Gr_Global = .grglobal.new
._Gr_Global.current_graph = "mygraph"
.mygraph = .edgraph.new
gdi init 6 4 255 255 255, live
* the editor is off: the window sends nothing
@press 10 10
@release 10 10
_gedi starteditor
* mode 1: a press and release on one pixel inside the selection is one click,
* sent at the release, and a queued ButtonUp
_gedi debug 3
_gedi dragable 1
_gedi extent textbox mygraph 0 0 32000 21333
@press 120 88
@show editor
@release 120 88
_gedi debug 0
* a press outside the selection clicks at once
_gedi extent textbox mygraph 0 0 3200 2133
@press 300 100 shift
@release 300 100
* a drag past 7 pixels sends the waiting click first, then the band follows
_gedi extent textbox mygraph 0 0 6400 4266
@press 50 420
@drag 53 424
@drag 58 420
@drag 70 410
@show editor
@release 70 410
* dragable 2 moves the band across only; the box cannot leave the view
_gedi dragable 2
@press 50 420
@drag 70 400
@drag 700 400
@show editor
@release 700 400
* mode 3 with Shift: the line keeps to the axes and the diagonals
_gedi mode 3
@press 100 100
@drag 112 102 shift
@show editor
@drag 110 109 shift
@show editor
@drag 101 110 shift
@show editor
@release 101 110 shift
* the cursor over a selected line (0,0)-(10,40) px: the move cursor on it;
* moves are limited so that the selection, moved with them, stays in view
_gedi mode 1
_gedi dragable 1
_gedi extent line mygraph 0 21333 490 19540
@press 0 0
@release 0 0
@move 2 8
@move 5 8
@move 5 8
@show cursor
_gedi mode 4
@move 2 8
_gedi cursor busy
@move 3 12
@press 3 12
_gedi cursor standard
* a grabbed end: the drag runs from the other end
_gedi mode 1
_gedi pointonobject 490 19540
@show editor
