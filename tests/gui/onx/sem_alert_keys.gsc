#! wm
# A SEM builder its command drew comes in front without the keys (they
# stay in the Command pane). The first press in it, on its tool strip or
# its toolbar (off while the model is not loaded, as here), makes it the
# key window at once, before the window manager hands it the focus, so
# that an alert the press brings serves the builder and gives the keys
# back to it: its Ctrl+W then closes the diagram (in the main window it
# would close nothing). Each row: a new diagram by its command, the
# press, the key window, the close.
xclick main/commandView
xtype gdi init 6 4 255 255 255, sem name(sem1)
xkey Return
wait
front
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
xclick SEM/modeToolbar/105
front SEM
alerts
xkey Ctrl+W
state SEM
