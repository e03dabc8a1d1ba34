# Quit with unchanged data types exit without asking.
show menu/orvelMenu
state main/quitOrvel
menu quitOrvel
alerts
typed
