* the editor's overlay on the stand-in window: crosses at a selected plot's points
global S_ADO "gedi"
._Gr_Global = .grglobal.new
._Gr_Global.current_graph = "mygraph"
.mygraph = .edgraph.new
gdi init 6 4 255 255 255, live
gdi end
_gedi starteditor
set obs 1000
generate x = _n - 1
generate y = mod(_n - 1, 7)
serset create x y
local id = r(id)
* a bar plot of 1000 observations: every fourth, and no enclosing box
_gedi plotextent 1 bar `id' 1 2 0 32 0 3000 100
_gedi show
@show overlay
* one selected observation: one cross
_gedi plotextent 1 scatter `id' 1 2 0 32 0 3000 100 18
_gedi show
@show overlay
* a serset or a variable that does not exist draws nothing
_gedi plotextent 1 scatter 99 1 2 0 32 0 3000 100
_gedi show
@show overlay
_gedi plotextent 2 scatter `id' 1 2 3 9 0 32 0 3000 100 18
_gedi show
@show overlay
* a log axis: values of 0 and below draw no cross
_gedi xtransform log
_gedi plotextent 1 scatter `id' 1 2 0 4000 0 3000 100 1
_gedi show
@show overlay
_gedi xtransform linear
* a marker label at 12 o'clock sits above its point by the label distance
generate pos = 12
serset create x y pos
local id2 = r(id)
_gedi mlabelextent 2 `id2' 1 2 0 32 0 3000 1000 3
_gedi show
@show overlay
* the graph itself is outlined one pixel inside the view; a line shows handles
_gedi extent graph mygraph 0 0 32000 21333
_gedi show
@show overlay
_gedi extent arrow mygraph.arrow 0 0 16000 10000
_gedi show
@show overlay
* nothing while the editor is off
_gedi stopeditor
_gedi show
@show overlay
