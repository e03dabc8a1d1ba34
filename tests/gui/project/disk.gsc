# A project file changed on disk by another program while its project is
# open is never overwritten unseen: the pane compares it with the file it
# read when its window is activated and before each save. Changed: Reload
# from Disk reads the project again, Keep My Project keeps the pane's,
# which the next save writes without asking again. Removed: reported once;
# a save asks whether to create the file again (Cancel writes nothing,
# Save writes it).
type cd project
key Return
wait
type run mkproj
key Return
wait
type projmanager p1
key Return
wait
state DoEdit/project/outlineView
# replaced outside, the window activated: Reload from Disk
click main/commandView
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="a.do" path="a.do" relative="1"/></project>
answer 1000
click DoEdit/project/outlineView
wait
alerts
state DoEdit/project/outlineView
# replaced again, the window activated: Keep My Project; the save then
# writes the pane's project without a question
click main/commandView
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="b.ado" path="b.ado" relative="1"/></project>
answer 1001
click DoEdit/project/outlineView
wait
alerts
state DoEdit/project/outlineView
menu saveProject
wait
alerts
head p1.ovpr 200
# replaced while the window stays active, then a save: Reload from Disk
# saves nothing
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="notes.txt" path="notes.txt" relative="1"/></project>
answer 1000
menu saveProject
wait
alerts
state DoEdit/project/outlineView
head p1.ovpr 200
# removed, the window activated: reported; the saves ask first
click main/commandView
outside remove p1.ovpr
answer 1000
click DoEdit/project/outlineView
wait
alerts
answer 1001
menu saveProject
wait
alerts
head p1.ovpr 200
answer 1000
menu saveProject
wait
alerts
head p1.ovpr 200
