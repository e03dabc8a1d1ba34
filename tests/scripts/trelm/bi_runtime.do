* Break interruption: the previous state, restored when the statement ends
trelm: (setbreakintr(0),setbreakintr(0))
trelm: querybreakintr()
trelm
function bk()
{
    was = setbreakintr(0)
    return((was, querybreakintr(), breakkey(), setbreakintr(1), querybreakintr()))
}
function bkoff()
{
    setbreakintr(0)
    return(querybreakintr())
}
function mo()
{
    setmoreonexit(0)
    setmoreonexit(1)
    return(setmore())
}
end
trelm: bk()
trelm: bkoff()
trelm: querybreakintr()
trelm: breakkeyreset(); breakkey()
trelm: setbreakintr("a")
trelm: setbreakintr((1,1))
* -more-: on or off, and the setting applied when the statement ends
trelm: setmore()
trelm: setmore(0); setmore()
trelm: setmore(1); setmore()
trelm: setmoreonexit(0); setmore()
trelm: setmore()
trelm: setmore(1); setmore()
trelm: mo()
trelm: setmore()
trelm: setmore(1); setmore()
trelm: setmore(J(1,2,0))
trelm: setmore("a")
trelm: setmoreonexit((1,2))
* Timers: one start counted once, clearing one or all
trelm: timer_clear(); timer_on(3); timer_on(3); timer_off(3); timer_off(3); timer_value(3)[2]
trelm: timer_on(4); timer_value(4)[2]; timer_clear(4); timer_value(4)
trelm: timer_on(5); timer_clear(.); timer_value(5), timer_value(3)
trelm: timer_on(101)
trelm: timer_on(0)
trelm: timer_value(.)
trelm: timer_clear(-1)
trelm: timer_off("1")
trelm: timer_on((1,2))
trelm: t=1; timer_on(&t)
* Memory use and the column-major hooks
trelm: S=sys_memory(); rows(S), cols(S), S[5,1]
trelm: X=(1,2,3\4,5,6); _testflopin(X); X
trelm: _testflopout(X); X
trelm: C=(1,2i); _testflopin(C); _testflopout(C); C
trelm: _testflopin("a")
trelm: callersversion() > 0
