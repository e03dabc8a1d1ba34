* describe, rename, drop, memory and clear of the workspace
trelm clear
trelm describe
trelm memory
display r(Ntotal)
trelm
x = (1,2,3)
y = 5
real scalar f() return(1)
real scalar g() return(2)
end
trelm describe
trelm rename f() g
trelm rename f() h
trelm rename nosuch() k
trelm rename y x
trelm rename y z
trelm drop nosuch
trelm drop
trelm drop z
trelm memory
return list
trelm describe x*
trelm clear
trelm memory
display r(Ntotal)
