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
# the script editor's question at a save over a file changed on disk, Escape: nothing is saved or reloaded, the editor keeps the keys
outside replace esc1.do display 1
xclick main/commandView
xtype doedit esc1.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside append esc1.do display 2
answer user key Escape
xkey Ctrl+S
front DoEdit
xtype z
show DoEdit/textView
alerts
head esc1.do 100
answer user key Ctrl+D
xkey Ctrl+W
state DoEdit
# the script editor's question at a save over a file changed on disk, Escape typed ahead with Ctrl+S and z: Escape puts the save off, z reaches the editor
outside replace ahead1.do display 1
xclick main/commandView
xtype doedit ahead1.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside append ahead1.do display 2
answer user
xkey Ctrl+S Escape z
front DoEdit
show DoEdit/textView
alerts
head ahead1.do 100
answer user key Ctrl+D
xkey Ctrl+W
state DoEdit
# the same, Return typed ahead: it does not answer the question unseen and reaches the editor once the question is answered by a click
outside replace ahead2.do display 1
xclick main/commandView
xtype doedit ahead2.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside append ahead2.do display 2
answer user
xkey Ctrl+S Return
xclick "alert/Keep My Text"
front DoEdit
xtype z
show DoEdit/textView
alerts
head ahead2.do 100
answer user key Ctrl+D
xkey Ctrl+W
state DoEdit
