* The initial heap raises a smaller maximum: both are 500 megabytes (the
* maximum is raised first, as the initial heap may not pass it when set)
set java_heapmax 600
set java_heapinit 500
set java_heapmax 100
* (the first Java call, run on a worker, makes the machine there)
capture javacall Probe heap, ui args(500 500)
display _rc
