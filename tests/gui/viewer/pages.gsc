# A help page fills the link menus it lists: jump-to (the engine puts Top
# first), also-see; a list it leaves empty leaves its button disabled, and
# an entry "--" is a rule.
type view viewer/links.ovhlp
key Return
wait
show Viewer/tabBar
show Viewer/winInfoView
state Viewer/jumpToButton
state Viewer/alsoSeeButton
state Viewer/dialogButton
show menu/jumpToMenu
show menu/alsoSeeMenu
# The command field opens what it names as a link does: a help topic here.
state Viewer/keyedithwnd
key Shift+Home
type help help
key Return
wait
show Viewer/tabBar
show Viewer/keyedithwnd
state Viewer/alsoSeeButton
# Back and Forward walk the history.
state Viewer/wh_onwm_command
menu wh_onwm_command:1000
show Viewer/tabBar
menu wh_onwm_command:1001
show Viewer/tabBar
# The search field searches the help by the scope its menu chose
# (documentation only, which knows no anova here).
menu searchAction:5
click Viewer/keyedithwnd
key Tab
state Viewer/searchField
answer 0
type anova
key Return
wait
alerts
