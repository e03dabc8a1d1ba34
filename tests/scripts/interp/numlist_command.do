* numlist leaves the list in r(numlist), or clears it when it fails.
numlist "10 8:2"
display "`r(numlist)'"
numlist `"3 1 2"', sort range(>0 <=3)
display "`r(numlist)'"
* An unquoted list is one token.
numlist 7
display "`r(numlist)'"
numlist "1 2 2", ascending
display "[`r(numlist)']"
