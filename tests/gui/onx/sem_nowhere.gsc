#! wm
# A SEM diagram with nothing to save always closes, as a user closes it
# (with twm and without a window manager): its tab's close button, Ctrl+W
# and File > Close each close a diagram whose drawing was begun and never
# ended (gdi init alone), before and after the tools are pressed. Without
# the builder's model every tool, the canvas and Estimate are off: a press
# on one does nothing (no alert, no tool changes) and each says why.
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
# The same three after the observed-variable tool, the latent one and
# Estimate are pressed: none answers, and each says why it is off.
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem4)
xkey Return
wait
xclick SEM/canvas
front SEM
xclick SEM/modeToolbar/103
alerts
xclick SEM/modeToolbar/105
alerts
xclick SEM/toolbar/Estimate
alerts
state SEM/modeToolbar/100
state SEM/modeToolbar/103
state SEM/toolbar/Estimate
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
xclick SEM/modeToolbar/103
alerts
xclick menu/fileMenu
xclick menu/fileMenu/performClose
state SEM
# A complete diagram the same way: the tools do nothing, and Ctrl+W
# closes it.
xclick main/commandView
xtype run sem/sg_box_diagram.do sem7
xkey Return
wait
xclick SEM/canvas
front SEM
xclick SEM/modeToolbar/103
alerts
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
