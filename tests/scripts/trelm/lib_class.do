* a class with its member functions saved in an object file and a library
global S_ADO "."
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
trelm mosave lcB(), complete
trelm mosave lcA()
trelm mlib create lclass
trelm mlib add lclass lcA()
trelm describe using lclass
trelm describe using lcA.mo
trelm clear
trelm: a = lcA()
trelm: a.get()
trelm which lcA::get()
trelm describe, all
trelm clear
erase lcA.mo
trelm mlib index
trelm: b = lcA()
trelm: b.get()
trelm clear
erase lclass.mlib
