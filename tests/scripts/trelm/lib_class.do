* a class with its member functions saved in an object file and a library
* (in a folder of this test's own, which is its ado-path)
global S_ADO "lib_class.d"
trelm
class lcA {
real scalar v
void new()
real scalar get()
}
void lcA::new() v = 41
real scalar lcA::get() return(v + 1)
class lcB {
void new()
void gone()
}
void lcB::new() {}
end
trelm mosave lcB(), dir(lib_class.d) complete
trelm mosave lcA(), dir(lib_class.d)
trelm mlib create lclass, dir(lib_class.d)
trelm mlib add lclass lcA()
trelm describe using lib_class.d/lclass.mlib
trelm describe using lib_class.d/lcA.mo
trelm clear
trelm: a = lcA()
trelm: a.get()
trelm which lcA::get()
trelm describe, all
trelm clear
erase lib_class.d/lcA.mo
trelm mlib index
trelm: b = lcA()
trelm: b.get()
trelm clear
erase lib_class.d/lclass.mlib
