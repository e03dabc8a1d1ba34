#! wm
# A SEM diagram with nothing to save always closes, as a user closes it
# (with twm and without a window manager): its tab's close button, Ctrl+W
# and File > Close each close a diagram whose drawing was begun and never
# ended (gdi init alone), before and after the alert that the builder's
# model is not loaded. Without the model every tool, the canvas and
# Estimate say why each time they are tried, never only the first time.
#
# Each row: a new diagram, a tool tried (or not), the close, the window's
# state. A row's close leaves no SEM window: "closed".
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem1)
xkey Return
wait
xclick SEM/canvas
front SEM
xclick SEM/tabBar/close
state SEM
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem2)
xkey Return
wait
xclick SEM/canvas
front SEM
xkey Ctrl+W
state SEM
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem3)
xkey Return
wait
xclick SEM/canvas
front SEM
xclick menu/fileMenu
xclick menu/fileMenu/performClose
state SEM
# The same three after the alert; the observed-variable tool, the latent
# one, and Estimate each say why, one alert each.
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem4)
xkey Return
wait
xclick SEM/canvas
front SEM
answer 1000
xclick SEM/modeToolbar/103
alerts
answer 1000
xclick SEM/modeToolbar/105
alerts
answer 1000
xclick SEM/toolbar/Estimate
alerts
state SEM/modeToolbar/100
xclick SEM/canvas
front SEM
xclick SEM/tabBar/close
state SEM
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem5)
xkey Return
wait
xclick SEM/canvas
front SEM
answer 1000
xclick SEM/modeToolbar/103
alerts
xclick SEM/canvas
front SEM
xkey Ctrl+W
state SEM
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem6)
xkey Return
wait
xclick SEM/canvas
front SEM
answer 1000
xclick SEM/modeToolbar/103
alerts
xclick menu/fileMenu
xclick menu/fileMenu/performClose
state SEM
# A complete diagram the same way: the tools say why each time, and
# Ctrl+W closes it.
xclick main/commandView
xtype run sem/sg_box_diagram.do sem7
xkey Return
wait
xclick SEM/canvas
front SEM
answer 1000
xclick SEM/modeToolbar/103
alerts
answer 1000
xclick SEM/modeToolbar/107
alerts
front SEM
xkey Ctrl+W
state SEM
# What was typed; the drawing closed with its window is drawn into no
# more (gdi end finds none).
xclick main/commandView
xtype gdi end
xkey Return
wait
typed
