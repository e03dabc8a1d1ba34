* shell runs the rest of the line through the user's shell
shell echo a
!echo b
! echo "two  words"
* the same shell everywhere for the lines that follow
global S_SHELL /bin/sh
shell echo out; echo err 1>&2
shell printf 'tab\there\n'
shell printf 'no line end'
shell printf 'crlf\r\nlone cr\rlf cr\n\rlast\n'
shell printf '\n\n'
shell exit 3
* nothing to run
!
shell
* S_SHELL is run with -c and the command
global S_SHELL /bin/echo
shell hello   there
global S_SHELL /no/such/shell
shell hello
* without S_SHELL the environment's SHELL (or /bin/sh) runs the command
global S_SHELL
shell echo back
* xshell splits its text at blanks and runs the words directly (no shell)
global S_XSHELL2 /bin/echo
xshell one   two; three
!!four
shell !five
global S_XSHELL /bin/echo
xshell
global S_XSHELL
xshell 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98
xshell 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96 97 98 99
global S_XSHELL2
* winexec starts a program detached and does not wait for it
winexec
winexec /bin/true
winexec /no/such/program with args
