* The driver manager is looked for in LD_LIBRARY_PATH's folders first;
* here its libiodbc.so.2 lacks the manager's functions, and the library
* stays open but unusable for the rest of the run.
set linesize 255
set debug on
odbc list
set debug off
odbc list
set odbcmgr unixodbc
odbc list
