# The SEM builder window: the first 1012 x 531 in the middle of the
# screen, its one tab; the zoom box lists its nine steps.
type run sem/sg_model.do
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi shadergb = 255 255 204
key Return
wait
click main/commandView
type gdi objectbgn box
key Return
wait
click main/commandView
type gdi box 2000 2000 4000 6000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn box
key Return
wait
click main/commandView
type gdi box 2000 14000 4000 18000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn line
key Return
wait
click main/commandView
type gdi line 3000 6000 3000 14000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi end
key Return
wait
show SEM
state SEM
show SEM/tabBar
show SEM/zoomComboBox
grab SEM sem-window
# The current tool clicked again sends nothing; another sends ModeChange
# with its name.
click main/commandView
type _sedi debug 3
key Return
wait
click main/commandView
type cls
key Return
wait
click SEM/modeToolbar/100
wait
click SEM/modeToolbar/107
wait
state SEM
click SEM/modeToolbar/107
wait
click SEM/modeToolbar/100
wait
show main/winInfoView
# The engine's own change of tool shows in the strip and sends nothing.
click main/commandView
type cls
key Return
wait
click main/commandView
type _sedi modechange sem1 Covariance
key Return
wait
state SEM/modeToolbar/108
show main/winInfoView
# The zoom box: the leading number is a percentage, held to 50..800; 0 or
# letters keep the zoom.
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type 175
key Return
show SEM/zoomComboBox
state SEM
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type 5%
key Return
state SEM
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type 0
key Return
state SEM
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type abc
key Return
state SEM
click SEM/zoomText
key End
key Backspace
key Backspace
key Backspace
key Backspace
type 900%
key Return
state SEM
# The toolbar's commands go to the model as signals; at debug level 2
# they run unseen.
click main/commandView
type cls
key Return
wait
click SEM/toolbar/Estimate
wait
click SEM/toolbar/Undo
wait
click main/commandView
type _sedi debug 2
key Return
wait
click SEM/toolbar/Redo
wait
show main/winInfoView
