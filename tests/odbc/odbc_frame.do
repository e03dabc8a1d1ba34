* The odbc command's frame: the driver manager, the subcommand word,
* _setauth, the dialog option, and what a failed connection shows.
* iodbc, the setting's default, is not installed: the setting keeps its
* word and the manager that is there, unixODBC, is used.
display c(odbcmgr)
odbc
odbc list
display c(odbcmgr)
set odbcmgr unixodbc
odbc
odbc frob
odbc _setauth abcdefghijabcdefghijabcdefghij1
odbc _setauth user abcdefghijabcdefghijabcdefghij1
odbc _setauth user pass more
odbc _setauth abcdefghijabcdefghijabcdefghij pass
odbc _setauth
odbc exec("select 1"), dsn(test) dialog(x)
odbc exec("select 1"), dsn(test) dialog(complete) dialog(noprompt)
* The password goes to the driver only: not in the messages, r() or the
* last diagnostic kept.
odbc exec("select 1"), dsn(nosuch) user(bob) password("se cr=et")
return list
di "`.__ODBC_INFO.ODBC_ERR_MSG'"
* A user or password holding a separator or a brace would change the
* connection string (not every driver reads its braces): refused.
odbc exec("select 1 as one"), dsn(test) user("a;b") password("pw")
odbc exec("select 1 as one"), dsn(test) user("ann") password("p}w")
odbc exec("select 1 as one"), dsn(test) user("{ann}")
odbc _setauth "a;b" pw
odbc _setauth ann "p{w"
odbc exec("select 1 as one"), dsn(test) user("ann") password("pw")
odbc _setauth ann secret
odbc exec("select 2 as two"), dsn(test)
* The ANSI entry points give the same text.
set odbcdriver ansi
odbc exec("select 'é' as e"), dsn(test)
set odbcdriver unicode
odbc exec("select 'é' as e"), dsn(test)
