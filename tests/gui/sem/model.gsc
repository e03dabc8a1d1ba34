# A new canvas shows its grid, a major line every 72 points with 8 minor
# steps between. Without the builder's model loaded, a tool click says so
# in one alert and sends nothing; clicks that no pointer pressed (a
# button's own click, as here) belong to the action the alert answered
# and say nothing more (tests/gui/onx/sem_nowhere.gsc presses them: each
# says why again), and the canvas stays as it was. Once the model is
# loaded the clicks reach it.
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi end
key Return
wait
grab SEM/canvas sem-new-canvas-grid
state SEM
answer 1000
click SEM/modeToolbar/105
alerts
click SEM/modeToolbar/103
click SEM/modeToolbar/107
state SEM/modeToolbar/100
state SEM/modeToolbar/107
alerts
show SEM/canvas
click main/commandView
type run sem/sg_model.do
key Return
wait
click SEM/modeToolbar/108
wait
alerts
show main/winInfoView
