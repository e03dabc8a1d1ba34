#! wm
# Written by make-panels: each of the Viewer's panels that opens with a
# text, opened twice from each place a user opens it and answered by
# real keys; the field must hold only what was typed (the text it opens
# with is selected, so typing replaces it). A search for regress finds
# the page of the linear regression.
# Help menu item 1003: the search panel
panel user "regress" Return
xclick menu/helpMenu
xclick menu/helpMenu/handleHelpMenu:1003
wait
show Viewer/winInfoView
front Viewer
xkey Ctrl+W
panel user "contents" Return
xclick menu/helpMenu
xclick menu/helpMenu/handleHelpMenu:1003
wait
show Viewer/winInfoView
front Viewer
xkey Ctrl+W
# Help menu item 1004: the help panel
panel user "help" Return
xclick menu/helpMenu
xclick menu/helpMenu/handleHelpMenu:1004
wait
show Viewer/keyedithwnd
front Viewer
xkey Ctrl+W
panel user "contents" Return
xclick menu/helpMenu
xclick menu/helpMenu/handleHelpMenu:1004
wait
show Viewer/keyedithwnd
front Viewer
xkey Ctrl+W
xclick main/commandView
xtype view viewer/plain.ovhlp
xkey Return
wait
# the link ado_d typed in the Viewer: the ado panel
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype ado_d
panel user "nosuchpackage" Return
xkey Return
wait
show Viewer/keyedithwnd
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype ado_d
panel user "otherpackage" Return
xkey Return
wait
show Viewer/keyedithwnd
# the link help_d typed in the Viewer: the help panel
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype help_d
panel user "help" Return
xkey Return
wait
show Viewer/keyedithwnd
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype help_d
panel user "contents" Return
xkey Return
wait
show Viewer/keyedithwnd
# the link netfrom_d typed in the Viewer: the netfrom panel
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype netfrom_d
panel user "mysite" Escape
xkey Return
wait
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype netfrom_d
panel user "othersite" Escape
xkey Return
wait
# the link net_d typed in the Viewer: the netsearch panel
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype net_d
panel user "regress" Return
xkey Return
wait
show Viewer/winInfoView
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype net_d
panel user "graph editor" Return
xkey Return
wait
show Viewer/winInfoView
# the link search_d typed in the Viewer: the search panel
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype search_d
panel user "regress" Return
xkey Return
wait
show Viewer/winInfoView
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype search_d
panel user "contents" Return
xkey Return
wait
show Viewer/winInfoView
# the link update_d typed in the Viewer: the update panel
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype update_d
panel user "mysite" Escape
xkey Return
wait
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype update_d
panel user "othersite" Escape
xkey Return
wait
# the link view_d typed in the Viewer: the view panel
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype view_d
panel user "viewer/plain.ovhlp" Return
xkey Return
wait
show Viewer/keyedithwnd
xclick Viewer/keyedithwnd
xkey Ctrl+A
xtype view_d
panel user "viewer/links.ovhlp" Return
xkey Return
wait
show Viewer/keyedithwnd
alerts
