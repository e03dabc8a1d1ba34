* a folder named as a function's object file is said to be a folder, in
* either order of the search, unless a library holds the function
global S_ADO "lib_mo_folder.d"
set trelmlibs ""
trelm: lmfold_f()
set trelmmofirst on
trelm: x = lmfold_f()
capture trelm: y = &lmfold_f()
display _rc
set trelmmofirst off
trelm: lmfold_g()
trelm: real scalar lmfold_f() return(7)
trelm mlib create lmofold, dir(lib_mo_folder.d)
trelm mlib add lmofold lmfold_f(), dir(lib_mo_folder.d)
trelm clear
set trelmlibs "lmofold"
trelm: lmfold_f()
set trelmmofirst on
trelm: lmfold_f()
set trelmmofirst off
trelm clear
erase lib_mo_folder.d/lmofold.mlib
