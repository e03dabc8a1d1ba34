#! wm
# Every question gives the keys back to the window that asked it: each
# question, each answer given by a real key or click, then the window in
# front and where the next key lands. Made by tables.py.
# the script editor's Save Changes question, Cancel: the editor keeps the keys
xclick main/commandView
front main
xkey Ctrl+N
front DoEdit
xclick DoEdit/textView
front DoEdit
xtype abc
answer user key Escape
xkey Ctrl+W
front DoEdit
xtype z
show DoEdit/textView
alerts
answer user key Ctrl+D
xkey Ctrl+W
state DoEdit
# the same, Don't Save: the editor closes, the main window has the keys
xclick main/commandView
front main
xkey Ctrl+N
front DoEdit
xclick DoEdit/textView
front DoEdit
xtype abc
answer user key Ctrl+D
xkey Ctrl+W
front main
state DoEdit
alerts
# the same, Save (clicked): the script is saved and the editor closes
xclick main/commandView
front main
xkey Ctrl+N
front DoEdit
xclick DoEdit/textView
front DoEdit
xtype abc
panel q1.do
answer user click Save
xkey Ctrl+W
front main
state DoEdit
head q1.do 3
alerts
# the Data Editor's paste question, Cancel and Variable Names: the Data Editor keeps the keys
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype edit
xkey Return
wait
front DataEditor
clip set name\tage\nann\t31\nbob\t42\n
answer user key Escape
xkey Ctrl+V
wait
front DataEditor
show DataEditor/location
xkey Down
show DataEditor/location
alerts
xkey Ctrl+W
state DataEditor
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype edit
xkey Return
wait
front DataEditor
clip set name\tage\nann\t31\nbob\t42\n
answer user key Return
xkey Ctrl+V
wait
front DataEditor
show DataEditor/location
xkey Down
show DataEditor/location
alerts
xkey Ctrl+W
state DataEditor
# the same, Data (clicked): the Data Editor keeps the keys
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype edit
xkey Return
wait
front DataEditor
clip set name\tage\nann\t31\nbob\t42\n
answer user click Data
xkey Ctrl+V
wait
front DataEditor
show DataEditor/location
xkey Down
show DataEditor/location
alerts
xkey Ctrl+W
state DataEditor
# the value-label manager opened from the Data Editor gives it the keys back
xclick main/commandView
xtype edit
xkey Return
wait
xclick DataEditor/gridView
front DataEditor
xkey Alt+W
xclick menu/windowMenu/manageValueLabelAction
front LabelDialog
xclick LabelDialog/closeButton
front DataEditor
show DataEditor/location
xkey Down
show DataEditor/location
xkey Ctrl+W
state DataEditor
