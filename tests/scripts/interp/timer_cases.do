* timer refuses what it does not know.
timer
timer on
timer off
timer on 0
timer on 101
timer on -1
timer on 1.5
timer on x
timer on 1 2
timer list 1 2
timer ON 1
timer li
timer start 1
timer clear 0
timer aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
* and takes what it does.
timer on 100
timer off 100
timer clear
timer clear 5
timer list
