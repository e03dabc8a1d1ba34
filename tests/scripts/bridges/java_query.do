* query java: before the machine starts only the settings; once it runs,
* its heap (fixed here at 64 megabytes) and its class path, which the
* ado-path makes (here only the current folder, so no program class is
* found and registering the natives fails)
global S_ADO "."
set java_heapinit 64
set java_heapmax 64
query java
capture jniinit
query java
* without a number the maximum returns to its default
set java_heapmax
query java
