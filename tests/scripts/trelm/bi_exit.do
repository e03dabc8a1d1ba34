* exit() ends silently; its return code becomes the statement's
trelm: exit(459)
trelm: exit()
trelm: exit(0)
trelm: exit(0.7)
trelm: exit(-1)
trelm: exit(.)
trelm: exit("a")
trelm: exit((1,2))
* exit() leaves every calling function
trelm
void inner()
{
    exit(7)
    "not shown"
}
void outer()
{
    inner()
    "not shown either"
}
outer()
end
* _error() raises a code on the caller's own line
trelm: _error(3200)
trelm: _error(0)
trelm: _error(2147483648)
trelm: _error(3498, "my own message")
trelm: _error("just a message")
trelm: _error("")
trelm: _error(3300, 5)
trelm: _error(("a","b"))
trelm: _error(9, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")
trelm: _error(9, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")
trelm
void raise() _error(3203)
void callraise() raise()
callraise()
end
* error() prints the standard message and returns the code
trelm: rc = error(198)
trelm: rc
trelm: error(0)
trelm: error("a")
* the version setting
trelm: orvelversion(), orveluserversion(), orvelsetversion()
trelm: orvelsetversion(13)
trelm: orvelsetversion(1300)
trelm: orvelsetversion(), orveluserversion()
trelm: orvelsetversion(99.5)
trelm: orvelsetversion()
trelm: orvelsetversion(1420.5)
trelm: orvelsetversion(.)
trelm: orvelsetversion(1420)
version
