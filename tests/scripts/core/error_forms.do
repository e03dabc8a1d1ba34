* The forms of the error command: the "=" may be left out, the value is
* rounded, and a missing value or a bad expression has its own code.
error = 4
error 2.5
error .
error nosuchvar
error
error    
error , x
capture error 459
di _rc
