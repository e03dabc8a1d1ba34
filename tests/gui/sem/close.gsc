# Closing a SEM window: with several diagrams it asks first, then closes
# them one by one, asking about each with unsaved changes; nothing closes
# while a diagram is busy or the graph editor is on.
type run sem/sg_save_model.do
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem2)
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem3)
key Return
wait
click main/commandView
type gdi end
key Return
wait
# Cancel keeps every tab.
click SEM/ctsToolbar
answer 1001
menu performClose
alerts
grab alert sem-close-alert
state SEM
# A busy diagram refuses silently.
click main/commandView
type _sedi cursor sem3 busy
key Return
wait
click SEM/ctsToolbar
answer 1000
menu performClose
alerts
show SEM/tabBar
click main/commandView
type _sedi cursor sem3 standard
key Return
wait
# A diagram with unsaved changes asks: Cancel keeps it and the rest.
click main/commandView
type _sedi dirty sem3 1
key Return
wait
click SEM/ctsToolbar
answer 1000
answer 1001
menu performClose
wait
alerts
show SEM/tabBar
# Don't Save closes it and goes on with the next tab; the others close
# without a question, and the window with the last.
click SEM/ctsToolbar
answer 1000
answer 1002
menu performClose
alerts
wait
# Every diagram went with the window: the next one opens a window alone.
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem4)
key Return
wait
click main/commandView
type gdi end
key Return
wait
state SEM
show SEM/tabBar
# The box ticked and Cancel: the window stays and the warning is off.
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem5)
key Return
wait
click SEM/ctsToolbar
answer 1001 check
menu performClose
alerts
prefs semMultipleTabsWarning
show SEM/tabBar
# A diagram left incomplete at the prompt (its gdi init never ended) has
# nothing to save: it closes with the window, and a gdi end then finds no
# drawing.
click SEM/ctsToolbar
menu performClose
alerts
state SEM
click main/commandView
type gdi end
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem6)
key Return
wait
click main/commandView
type gdi end
key Return
wait
show SEM/tabBar
# Save in the question saves at once, asking where first for a diagram
# never saved, and the tab closes; the toolbar's Save asks only the first
# time.
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem7)
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type _sedi dirty sem7 1
key Return
wait
click main/commandView
type cls
key Return
wait
click SEM/ctsToolbar
answer 1000
panel sem7.ovsem
menu performCloseTab
alerts
wait
show SEM/tabBar
click main/commandView
type _sedi dirty sem6 1
key Return
wait
panel sem6.ovsem
click SEM/toolbar/Save
wait
# The model's Save left it clean; changed again, Save goes to the same
# path without a panel.
click main/commandView
type _sedi dirty sem6 1
key Return
wait
click SEM/toolbar/Save
show main/winInfoView
# Saved by the model, the diagram would be clean again.
click main/commandView
type _sedi dirty sem6 0
key Return
wait
