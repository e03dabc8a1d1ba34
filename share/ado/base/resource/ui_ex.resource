# The desktop program's longer texts: buttons, alerts, messages.
BTN_OK = OK
BTN_CANCEL = Cancel
BTN_NO = No
BTN_SAVE = Save
BTN_DONT_SAVE = Don't Save
BTN_DONT_APPLY = Don't Apply
MSGBOX_DATA_HAVE_CHANGED_CONFIRM_EXIT_1 = Do you want to save the changes you made to the data in memory?
MSGBOX_DATA_HAVE_CHANGED_CONFIRM_EXIT_2.MAC = Your changes will be lost if you don't save them.
ALERT_UNABLE_TO_EXIT_ORVEL = Orvel cannot exit now.
ALERT_CLOSE_GRAPH_EDITOR_BEFORE_EXIT = Close the Graph Editor before you exit.
BTN_BROWSE = Browse...
DLG_TITLE_BROWSE = Browse
ALERT_INPUT_OUTPUT_FILENAMES_MUST_NOT_BE_BLANK = Input and output file names must not be blank.
PREFS_MSGBOX_CONFIRM_RESTORE_PREFS = Restore the factory settings?
PREFS_MSGBOX_RESTORE_PREFS = Every preference goes back to its factory value. Saved preference sets are kept.
PREFS_MSGBOX_CONFIRM_RESTORE_WINDOW_PREFS = Restore the default window layout?
PREFS_MSGBOX_RESTORE_WINDOW_PREFS = The windows and panes go back to their default places and sizes.
