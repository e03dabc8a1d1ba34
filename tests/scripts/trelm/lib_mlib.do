* libraries along the ado-path: create, add, index, which, autoload
global S_ADO "."
trelm
real scalar addone(real scalar x) return(x+1)
void lib_f() {}
end
trelm mlib create lmytest
trelm mlib add lmytest addone()
trelm mlib add lmytest addone()
trelm mlib index
trelm which addone()
trelm which abs()
trelm which lib_f()
trelm drop addone()
trelm: addone(1)
trelm describe, all
trelm describe using lmytest
trelm mlib create lmytest
trelm mlib create lmytest, size(1)
trelm mlib create mylib
trelm mlib create ltrelmx
trelm mlib frob
trelm mlib
* object files: mosave refuses to overwrite without replace
trelm mosave lib_f()
trelm mosave lib_f()
trelm mosave lib_f(), replace
trelm mosave nosuch()
trelm drop lib_f()
trelm: lib_f()
trelm which lib_f()
erase lmytest.mlib
erase lib_f.mo
