#! wm
# A script changed on disk by another program while it is open in the
# editor is never overwritten unseen (with twm and without a window
# manager). Each row opens its own file, lets another program append to
# it, replace it or remove it (the verb outside), then reaches the editor
# as a user does: a click that activates its window, or Ctrl+S pressed in
# the window that stayed active. The question is answered by a click on
# its button; the file on disk is read back afterwards.
#
# Changed (appended or replaced): Reload from Disk shows the file as it is
# now (the next save keeps the other program's lines), Keep My Text keeps
# the editor's text, which the save then writes. Before a save, Reload
# saves nothing. Removed: a click reports it once and the next Ctrl+S asks
# whether to create the file again; Save creates it, Cancel writes nothing.

# append outside, activated by a click, Reload from Disk
outside replace appended1.do display 1
xclick main/commandView
xtype doedit appended1.do
xkey Return
wait
front DoEdit
xclick main/commandView
front main
outside append appended1.do display 2
answer user
xclick DoEdit/textView
xclick "alert/Reload from Disk"
front DoEdit
alerts
show DoEdit/textView
xkey Ctrl+End
xtype display 3
xkey Ctrl+S
head appended1.do 100
# append outside, activated by a click, Keep My Text
outside replace appended2.do display 1
xclick main/commandView
xtype doedit appended2.do
xkey Return
wait
front DoEdit
xclick main/commandView
front main
outside append appended2.do display 2
answer user
xclick DoEdit/textView
xclick "alert/Keep My Text"
front DoEdit
alerts
show DoEdit/textView
xkey Ctrl+End
xtype display 3
xkey Ctrl+S
head appended2.do 100
# append outside, Ctrl+S, Reload from Disk
outside replace appended3.do display 1
xclick main/commandView
xtype doedit appended3.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside append appended3.do display 2
answer user
xkey Ctrl+S
xclick "alert/Reload from Disk"
front DoEdit
alerts
head appended3.do 100
show DoEdit/textView
# append outside, Ctrl+S, Keep My Text
outside replace appended4.do display 1
xclick main/commandView
xtype doedit appended4.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside append appended4.do display 2
answer user
xkey Ctrl+S
xclick "alert/Keep My Text"
front DoEdit
alerts
head appended4.do 100
show DoEdit/textView
# replace outside, activated by a click, Reload from Disk
outside replace replaced5.do display 1
xclick main/commandView
xtype doedit replaced5.do
xkey Return
wait
front DoEdit
xclick main/commandView
front main
outside replace replaced5.do display 9
answer user
xclick DoEdit/textView
xclick "alert/Reload from Disk"
front DoEdit
alerts
show DoEdit/textView
xkey Ctrl+End
xtype display 3
xkey Ctrl+S
head replaced5.do 100
# replace outside, activated by a click, Keep My Text
outside replace replaced6.do display 1
xclick main/commandView
xtype doedit replaced6.do
xkey Return
wait
front DoEdit
xclick main/commandView
front main
outside replace replaced6.do display 9
answer user
xclick DoEdit/textView
xclick "alert/Keep My Text"
front DoEdit
alerts
show DoEdit/textView
xkey Ctrl+End
xtype display 3
xkey Ctrl+S
head replaced6.do 100
# replace outside, Ctrl+S, Reload from Disk
outside replace replaced7.do display 1
xclick main/commandView
xtype doedit replaced7.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside replace replaced7.do display 9
answer user
xkey Ctrl+S
xclick "alert/Reload from Disk"
front DoEdit
alerts
head replaced7.do 100
show DoEdit/textView
# replace outside, Ctrl+S, Keep My Text
outside replace replaced8.do display 1
xclick main/commandView
xtype doedit replaced8.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside replace replaced8.do display 9
answer user
xkey Ctrl+S
xclick "alert/Keep My Text"
front DoEdit
alerts
head replaced8.do 100
show DoEdit/textView
# removed outside, activated by a click, then Ctrl+S, Save
outside replace removed9.do display 1
xclick main/commandView
xtype doedit removed9.do
xkey Return
wait
front DoEdit
xclick main/commandView
front main
outside remove removed9.do
answer user
xclick DoEdit/textView
xclick "alert/OK"
front DoEdit
alerts
xkey Ctrl+End
xtype display 3
answer user
xkey Ctrl+S
xclick "alert/Save"
front DoEdit
alerts
head removed9.do 100
# removed outside, activated by a click, then Ctrl+S, Cancel
outside replace removed10.do display 1
xclick main/commandView
xtype doedit removed10.do
xkey Return
wait
front DoEdit
xclick main/commandView
front main
outside remove removed10.do
answer user
xclick DoEdit/textView
xclick "alert/OK"
front DoEdit
alerts
xkey Ctrl+End
xtype display 3
answer user
xkey Ctrl+S
xclick "alert/Cancel"
front DoEdit
alerts
head removed10.do 100
# removed outside, Ctrl+S, Save
outside replace removed11.do display 1
xclick main/commandView
xtype doedit removed11.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside remove removed11.do
answer user
xkey Ctrl+S
xclick "alert/Save"
front DoEdit
alerts
head removed11.do 100
# removed outside, Ctrl+S, Cancel
outside replace removed12.do display 1
xclick main/commandView
xtype doedit removed12.do
xkey Return
wait
front DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 3
outside remove removed12.do
answer user
xkey Ctrl+S
xclick "alert/Cancel"
front DoEdit
alerts
head removed12.do 100
