* Before any Java call no machine runs
display c(java_init)
* a runtime path that names a file no longer there: Java is not found,
* no machine is made, and the next call tries again
tempfile f
file open h using `f', write
file close h
set java_vmpath `f'
erase `f'
javacall Probe main
display c(java_init)
jniinit
* a file that is no shared library cannot be loaded
file open h using `f', write
file write h "not a library" _n
file close h
jniinit
display c(java_init)
* a folder is a Java home: its server runtime is loaded; the collector
* options this runtime no longer knows pass silently
set java_vmpath /usr/lib/jvm/java-17-openjdk-amd64
jniinit
display c(java_init)
* a second start finds the machine there
jniinit
javacall Probe main
display c(java_init)
set java_vmpath
