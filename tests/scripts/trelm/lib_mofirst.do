* libraries are searched before object files unless trelmmofirst is on
global S_ADO "lib_mofirst.d"
trelm: real scalar lmf_f() return(1)
trelm mosave lmf_f(), dir(lib_mofirst.d)
trelm mlib create lmofirst, dir(lib_mofirst.d)
trelm mlib add lmofirst lmf_f()
set trelmlibs "lmofirst"
trelm which lmf_f()
set trelmmofirst on
trelm which lmf_f()
set trelmmofirst off
trelm which lmf_f()
trelm clear
erase lib_mofirst.d/lmf_f.mo
erase lib_mofirst.d/lmofirst.mlib
