* commands come from ado-files along the search path
global S_ADO "../../fixtures/ado"
greet you
program dir
program list greet
greet again
greet_helper
lettered
macro list found
notdefined
badload
nosuchcmd
123
* discard drops what was loaded from files, and keeps typed programs
program define typed
end
discard
program dir
* the system directories
sysdir set ORVEL /x
sysdir set FOO /x
sysdir set PERSONAL
sysdir list extra
sysdir set PERSONAL ../../fixtures/ado/personal
global S_ADO "BASE;PERSONAL"
mine
macro list found
greet
