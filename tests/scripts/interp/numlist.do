* every kind of element
numlist "1/5"
local l `r(numlist)'
macro list _l
numlist "5/1"
local l `r(numlist)'
macro list _l
numlist "1(2)9 20[-5]10"
local l `r(numlist)'
macro list _l
numlist "1 3 to 9"
local l `r(numlist)'
macro list _l
numlist "10 8:2"
local l `r(numlist)'
macro list _l
numlist "0(.1)1"
local l `r(numlist)'
macro list _l
numlist `"-1.5/1, 4"'
local l `r(numlist)'
macro list _l
numlist 7
local l `r(numlist)'
macro list _l
* options
numlist "3 1 2", sort
local l `r(numlist)'
macro list _l
numlist "1 .a 3", missingokay
local l `r(numlist)'
macro list _l
numlist "1/3", min(3) max(3)
local l `r(numlist)'
macro list _l
numlist "2 5 9", asc int range(>0 <=9)
local l `r(numlist)'
macro list _l
numlist "9 5 2", desc
local l `r(numlist)'
macro list _l
* errors
numlist "3:5"
numlist "1 3:1"
numlist "1(0)5"
numlist "x"
numlist "1", min(2)
numlist ""
numlist "1/2501"
numlist "1 2 2", ascending
numlist "3 3", descending
numlist "10", range(>=0 <10)
numlist "0", range(>0)
numlist "1.5", integer
numlist "."
numlist "1", min(3000)
numlist "1 2", min(2) max(1)
numlist "1", range(>0 >1)
numlist "1", range(=1)
numlist "1", range(>x)
numlist "1", nosuch
numlist 1/5
* a failure leaves no r(numlist)
numlist "4", min(2)
local l `r(numlist)'
macro list _l
