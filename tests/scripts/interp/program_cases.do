* A program gets its own arguments and ends at exit.
program define show
global got `0'|`1'|`2'
exit 0
global got never
end
show a "b c"
display `"$got"'
* A failing line shows its message; the caller gets the r() line.
program define outer
show x
error 459
global got after
end
outer
display `"$got"'
* A definition the file ends before its end line stores nothing.
do ../../fixtures/program_noend.do
program list half
* drop, list and dir of names that are not there.
program drop nosuch
program drop a.b
program drop
program drop _all x
program dir x
program list a.b
program drop _all
program list
program dir
