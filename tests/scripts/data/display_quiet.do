* Under version 2.19 or older display shows its text even when quiet
version 2.1: quietly display "shown"
quietly display "hidden"
version 2.1
quietly display "shown" " again"
version 14
quietly display "hidden"
