* The initial heap raises a smaller maximum: both are 500 megabytes
set java_heapinit 500
set java_heapmax 100
capture javacall Probe heap, args(500 500)
display _rc
