# The User menu: entries appended to the fixed submenus replace their
# placeholder, submenus are found again by name, a check mark follows its
# macro, and clear puts the menu back as it started. Choosing an entry
# runs its command as if typed.
show menu/ovUser
show menu/ovUserData
type window menu append item "ovUserData" "Summ&ary" "summarize"
key Return
type window menu append item "ovUserData" "Tom && Jerry" "describe"
key Return
wait
show menu/ovUserData
type window menu append submenu "ovUser" "&Tools"
key Return
type window menu append item "Tools" "List" "list in 1"
key Return
type window menu append sep "ovUser"
key Return
type window menu append item "ovUser" "Top" `"display "top""'
key Return
wait
show menu/ovUser
show menu/Tools
grab menu/ovUser menus-user-menu
menu Summary
typed
key Ctrl+L
type global mycheck 0
key Return
type window menu append item "ovUserStatistics" "Checked" "CHECK mycheck"
key Return
type display "$mycheck"
key Return
wait
show menu/ovUserStatistics
menu Checked
show menu/ovUserStatistics
type display "$mycheck"
key Return
wait
show main/winInfoView
key Ctrl+L
type window menu clear x
key Return
wait
show main/winInfoView
key Ctrl+L
type window menu append item "nosuch" "A" "a"
key Return
type window menu append sep "ovUser" more
key Return
type window menu append frob "ovUser"
key Return
type window menu append item "ovUser" "Long" "CHECK aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
key Return
wait
show main/winInfoView
key Ctrl+L
type window menu add_recentfiles "a.dta", rlevel(-1)
key Return
type window menu add_recentfiles "a.dta", frob
key Return
type window menu
key Return
type window menu refresh
key Return
wait
show main/winInfoView
type window menu clear
key Return
wait
show menu/ovUser
show menu/ovUserData
# The SEM builder's estimation menu is built at start-up.
show menu/SEMEstimationMenu
# A DB entry opens its dialog under the instance name in brackets; without
# the brackets the choice does nothing. An XEQ entry performs a fixed
# interface action. The dialog and the About panel take the keys, so the
# line that looks is typed before the choices, which this pass makes
# before the engine reads it.
key Ctrl+L
type cd dialog
key Return
type window menu append item "ovUser" "Reg" "DB t, __NAME(r2)"
key Return
type window menu append item "ovUser" "Bad" "DB t, __NAME r3"
key Return
type window menu append item "ovUser" "AboutIt" "XEQ about"
key Return
wait
type display "[`.r2_dlg.main.ed_y.value'] [`.t_dlg.main.ed_y.value']"
key Return
menu Bad
menu Reg
wait
show main/winInfoView
menu AboutIt
show About
key Escape
