# Tab completes a variable name: the common beginning, with the list of
# candidates when there are several; a unique name gets its blank.
type set obs 1
key Return
type generate price = 1
key Return
type generate prize = 2
key Return
type generate rpm = 3
key Return
wait
typed
type list pr
key Tab
show main/commandView
show main/commandView/completion
grab main main-completion
key Escape
key Escape
type list rp
key Tab
show main/commandView
state main/commandView
key Escape
# An operator prefix is skipped; an empty word with several variables
# inserts nothing.
type list i.pr
key Tab
show main/commandView
key Escape
key Escape
type list
key Space
key Tab
show main/commandView
key Escape
key Escape
# Inside double quotes the word is a path: a file gets its closing quote
# (inside a compound quote the apostrophe too), a folder its slash.
type mkdir cq
key Return
type cd cq
key Return
type save data
key Return
type mkdir dir1
key Return
wait
typed
type use "da
key Tab
show main/commandView
key Escape
type use `"da
key Tab
show main/commandView
key Escape
type cd "di
key Tab
show main/commandView
key Escape
# A file picked from the list gets the closing quote; a folder does not.
type save data2
key Return
wait
typed
type use "da
key Tab
show main/commandView
show main/commandView/completion
key Return
wait
show main/commandView
key Escape
type use "
key Tab
show main/commandView/completion
key Down
key Down
key Return
wait
show main/commandView
key Escape
# Nothing matches: nothing is inserted and nothing beeps.
type use "zz
key Tab
show main/commandView
beeps
key Escape
typed
