* Whatever Java code stores, the dataset, its frames and the scalars hold
* only the program's numbers: NaN, the infinities, values past the largest
* number (either sign) and a pattern between two missing values become . ;
* the largest number, its negative and .b stay as they are. DataProbe
* reports each call as in java_data.do; a value is a number as Java reads
* it or 0x and a double's bits (the negative ones: -Infinity, -1e308 and
* the largest number's negative).
set obs 9
generate double x = 0
generate byte b = 0
local values NaN Infinity 0xFFF0000000000000 1e308 0xFFE1CCF385EBC8A0 0x7FDFFFFFFFFFFFFF 0xFFDFFFFFFFFFFFFF 0x7FE0000000000001 0x7FE0020000000000
local calls
local k 0
foreach v of local values {
    local ++k
    local calls `calls' storeNum 1 `k' `v', storeNum 2 `k' `v',
}
javacall DataProbe run, args(`calls')
list
count if missing(x)
count if missing(b)
summarize x
local t : type b
display "`t'"
* a frame's cells
local calls f.allocate f, f.addVarDouble f x, f.setObsTotal f 9
local k 0
foreach v of local values {
    local ++k
    local calls `calls', f.storeNum f 1 `k' `v', f.getNum f 1 `k'
}
javacall DataProbe run, args(`calls', f.free f)
* scalars
local k 0
foreach v of local values {
    local ++k
    javacall Named setscalar, args(s`k' `v')
}
scalar list
