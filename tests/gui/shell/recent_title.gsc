# The title names the dataset's file and follows it; the File menu's
# recent files list what was opened or saved at the prompt, newest first.
type use dta/r117_lsf.dta
key Return
wait
show main
show menu/OpenRecent
# What a do-file opens and saves is not listed, and the title follows it.
type do gui/save_in_dofile.do
key Return
wait
show main
show menu/OpenRecent
type save mine.dta
key Return
wait
show menu/OpenRecent
# Reopening an entry opens it by its kind and moves it to the top.
menu openRecentFilesAction:1
typed
wait
show menu/OpenRecent
show main
# Data without a file: the program's name alone.
type global S_FN
key Return
wait
show main
# A listed file that has gone away is reported, and nothing is typed.
type erase mine.dta
key Return
wait
typed
answer 1000
menu openRecentFilesAction:1
alerts
typed
# Clear keeps only itself.
menu clearRecentFilesMenuAction
show menu/OpenRecent
state main/clearRecentFilesMenuAction
# The window command's entries join the same list: 21 files keep the
# newest 20, and reopening the fifth moves it to the top, the list as long.
type clear
key Return
type set obs 1
key Return
type generate x = 1
key Return
type save f17.dta
key Return
wait
menu clearRecentFilesMenuAction
type forvalues i = 1/21 {
key Return
type window menu add_recentfiles "f`i'.dta"
key Return
type }
key Return
wait
show menu/OpenRecent
menu openRecentFilesAction:4
wait
show menu/OpenRecent
