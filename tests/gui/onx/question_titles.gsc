#! wm-only
# Every question shows a title bar under a window manager: each
# question's title bar clicked (it must be there to click), then the
# question answered by a real key; the window that asked has the keys
# again. Made by tables.py.
# the script editor's Save Changes question, Cancel
xclick main/commandView
front main
xkey Ctrl+N
front DoEdit
xclick DoEdit/textView
front DoEdit
xtype abc
answer user title Escape
xkey Ctrl+W
front DoEdit
xtype z
show DoEdit/textView
alerts
answer user key Ctrl+D
xkey Ctrl+W
state DoEdit
# the Data Editor's paste question, Cancel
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
answer user title Escape
xkey Ctrl+V
wait
front DataEditor
show DataEditor/location
xkey Down
show DataEditor/location
alerts
xkey Ctrl+W
state DataEditor
# the script editor's question at a save over a file changed on disk, Keep My Text
outside replace t1.do display 1
xclick main/commandView
xtype doedit t1.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside append t1.do display 2
answer user title Return
xkey Ctrl+S
front DoEdit
xtype z
show DoEdit/textView
alerts
head t1.do 100
answer user key Ctrl+D
xkey Ctrl+W
state DoEdit
# the script editor's question at a save over a file changed on disk, Escape: nothing is saved or reloaded, and the next save asks again
outside replace t3.do display 1
xclick main/commandView
xtype doedit t3.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside append t3.do display 2
answer user title Escape
xkey Ctrl+S
front DoEdit
xtype z
show DoEdit/textView
alerts
head t3.do 100
answer user title Return
xkey Ctrl+S
front DoEdit
alerts
head t3.do 100
xkey Ctrl+W
state DoEdit
# the script editor's question at a save over a file removed from disk, Cancel
outside replace t2.do display 1
xclick main/commandView
xtype doedit t2.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside remove t2.do
answer user title Escape
xkey Ctrl+S
front DoEdit
xtype z
show DoEdit/textView
alerts
head t2.do 100
answer user key Ctrl+D
xkey Ctrl+W
state DoEdit
