#! wm
# The Data Editor's paste question answered Data, as in questions.gsc. Made by
# tables.py.
# the Data Editor's paste question, Data (clicked): the Data Editor keeps the keys
xclick main/commandView
xtype clear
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
