* a parent class saved to an object file comes back by autoloading
global S_ADO "."
trelm
class ClsLibBase {
real scalar v
void new()
}
void ClsLibBase::new()
{
v = 42
}
end
trelm mosave ClsLibBase()
trelm clear
trelm
class ClsLibKid extends ClsLibBase {
}
k = ClsLibKid()
k.v
end
erase ClsLibBase.mo
