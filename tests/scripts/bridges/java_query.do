* query java: before the machine starts only the settings; once it runs,
* its heap and its class path, which the ado-path makes (here only the
* current folder, so no program class is found and registering the natives
* fails). The heap it reports is its collector's count, which the runner
* masks: a machine that sees one processor picks a collector that keeps a
* survivor space out of it. What the program controls, the heap options it
* starts the machine with (fixed here at 64 megabytes), a probe class reads
* back from the machine; it is copied from the test classes, the last
* folder of the ado-path the runner gives, into the current folder.
local ado : environment S_ADO
copy "`=substr("`ado'", strrpos("`ado'", ";") + 1, .)'/Probe.class" Probe.class
global S_ADO "."
set java_heapinit 64
set java_heapmax 64
query java
capture jniinit
query java
javacall Probe heapoptions, args(64 64)
* (the probe tells either option that is off)
foreach want in "63 64" "64 384" {
    capture javacall Probe heapoptions, args(`want')
    display _rc
}
* without a number the maximum returns to its default, for the next start
set java_heapmax
query java
