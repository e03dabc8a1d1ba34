# The status bar shows the working folder as a path bar: a button per
# folder and a contents button after the last, which lists the folder's
# folders and the files the program opens (not a .txt file or one without
# an extension).
type cd gui/pathbar
key Return
wait
grab main menus-path-bar
click main/pathContents
show menu/pathBarMenu
key Escape
# The last folder's own button lists its neighbours with itself checked.
type cd data
key Return
wait
click main/pathComponent:data
show menu/pathBarMenu
# A folder entry's submenu fills itself as it opens (a dataset is not a
# file the script editor opens).
show menu/pathMenu:data
# A folder that holds only hidden items has nothing to list.
show menu/pathMenu:old
