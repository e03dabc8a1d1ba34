# Quit while the matrix language's interactive mode is open types "end"
# before "exit": the mode closes and the program ends (code 0), where
# "exit" alone would be a statement the mode cannot find.
type trelm
key Return
wait
type x = 1
key Return
wait
menu quitOrvel
typed
wait
