* Without the program's own classes on the class path the first native
* class is missing: the failure is 5100, with no trace (the class that
* writes traces is missing too; debug tells which step failed), and the
* machine stays, made once
global S_ADO = subinstr("$S_ADO", "BASE;", "", 1)
set debug on
jniinit
display c(java_init)
* with debug on jniinit asks the missing class to collect garbage
jniinit
javacall Probe main
javacall Probe seven
javacall Probe echo
set debug off
javacall Probe echo
jniinit
