# A disabled action cannot be run.
menu performCloseTab
