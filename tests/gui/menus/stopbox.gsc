# The window command's stop box: no kind is an error; a note answers 0,
# stop and abort break the command off with 1, are-you-sure answers 0 for
# OK and 1 for Cancel. Texts are resolved as the dialog language's are.
type window stop
key Return
wait
show main/winInfoView
key Ctrl+L
answer OK
type window stop note "Hi"
key Return
wait
type display _rc
key Return
wait
answer OK
type window stop stop "Halt"
key Return
wait
answer OK
type window stop ab "Gone"
key Return
wait
show main/winInfoView
key Ctrl+L
type global why "the data changed"
key Return
answer Cancel
type window stop rusure "Sure?" "global why"
key Return
wait
grab alert menus-stopbox-rusure
answer OK
type window stop r "Sure?"
key Return
wait
type window stop frob
key Return
wait
alerts
show main/winInfoView
