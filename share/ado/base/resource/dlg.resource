# The dialog-box language's texts (English).
BTN_SUBMIT = Submit
PDIALOG_MSGBOX_DIALOG_NOT_FOR_OS = This dialog is not available on this operating system.
PDIALOG_MSGBOX_INVALID_OS_FMT = %s is not a valid operating system in the dialog's VERSION statement.
