* the version in force and its forms
version
version 9.2
version
version 9.25
version
version 7
version
version 14.2
version 7, missing
version
version 14.2
* one command under another version
version 10: version
version
version 7, missing: version
version 12, user: version
* the user version alone
version 12, user
version
version 14.2
* the release is checked
version 14.3
version 15
version 10.
version 0.5
* malformed lines
version 9.255
version 9.2 extra
version nine
version 9, nosuch
version 9 version
* the build date
version 14, born(20Dec2017)
version 14, born(19Dec2017)
version 14, born(notadate)
version 14.2
* the command's own code comes back
version 10: error 459
version
* a block skipped after a failure still sees a brace opened after the colon
{
error 198
version 10: {
scalar a = 1
}
scalar b = 1
}
scalar list
