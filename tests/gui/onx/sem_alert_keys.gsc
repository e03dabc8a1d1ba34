#! wm
# A SEM builder its command drew comes in front without the keys (they
# stay in the Command pane). The first press in it, on its tool strip, its
# toolbar or its canvas, makes it the key window at once: the alert that
# press brings (the builder's model is not loaded) serves the builder, and
# once answered, by its button or by Return, gives the keys back to it,
# never to the main window: its Ctrl+W then closes the diagram (in the
# main window it would close nothing). Each row: a new diagram by its
# command, the press, the alert's answer, the key window, the close.
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem1)
xkey Return
wait
front
answer user click OK
xclick SEM/modeToolbar/103
front SEM
alerts
xkey Ctrl+W
state SEM
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem2)
xkey Return
wait
front
answer user key Return
xclick SEM/toolbar/Estimate
front SEM
alerts
xkey Ctrl+W
state SEM
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem3)
xkey Return
wait
front
answer user click OK
xclick SEM/modeToolbar/105
front SEM
alerts
xkey Ctrl+W
state SEM
