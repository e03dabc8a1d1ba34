# A new canvas shows its grid, a major line every 72 points with 8 minor
# steps between. Without the builder's model loaded the tools and the
# canvas, which only send it signals, are off and say why
# (tests/gui/onx/sem_nowhere.gsc presses them: nothing happens), and the
# canvas stays as it was. The command that loads the model turns them on,
# and the clicks reach it.
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi end
key Return
wait
grab SEM/canvas sem-new-canvas-grid
state SEM
state SEM/modeToolbar/100
state SEM/modeToolbar/107
state SEM/toolbar/Estimate
state SEM/canvas
show SEM/canvas
click main/commandView
type run sem/sg_model.do
key Return
wait
state SEM/modeToolbar/107
state SEM/toolbar/Estimate
state SEM/canvas
click SEM/modeToolbar/108
wait
alerts
show main/winInfoView
