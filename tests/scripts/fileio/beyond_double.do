* Numbers past the largest non-missing double (infinities included) read
* as ".", the system missing value, on every reader; the largest
* non-missing double and a large negative number are kept.
program define show
    format k %21.0g
    list k, noobs
    count if k == .
    count if missing(k)
    generate double s = sum(k) in 1/5
    display s[5]
end
infile double k using infile/beyond_double.raw, clear
show
infix double k 1-25 using infile/beyond_double.raw, clear
show
insheet using infile/beyond_double.csv, clear double
show
* the delimited readers count them in a note
import delimited infile/beyond_double.csv, asdouble clear
show
import delimited infile/beyond_double.csv, asdouble bindquote(strict) clear
show
drop _all
input double k
8.99e307
1.7e308
1e999
-1e999
5
8.988465674311578e307
-1.7e308
end
show
foreach t in 8.99e307 1.7e308 1e999 -1e999 5 8.988465674311578e307 -1.7e308 {
    display %21.0g real("`t'")
}
display 8.99e307 " " 1e999 " " (1.7e308 == .)
