# On a real X server the first paint of a new window is what the screen
# shows: a new SEM canvas shows its background while the drawing is
# incomplete and its page once it is complete, at the zoom fitted when
# the page was first laid out, and the keys stay in the Command pane where
# the commands are typed; a new graph window shows the graph (its scheme's
# black ground with the axes and markers on it).
click main/commandView
type run sem/sg_model.do
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
onscreen SEM/canvas
state main/commandView
type gdi end
key Return
wait
onscreen SEM/canvas
show SEM/zoomComboBox
state main/commandView
type set obs 5
key Return
type generate x = _n
key Return
type gr7 x x
key Return
wait
onscreen Graph/view
typed
