* Java code keeps its own settings in the program's preferences: an absent
* key gives the default, a stored one its value, until it is deleted
javacall Tools prefs, args(javatest key)
* the value is in the engine's own store, where set keeps its settings
javacall Tools keep, args(javatest kept "it stays")
javacall Tools read, args(javatest kept)
javacall Tools read, args(javatest absent)
type "`: env XDG_CONFIG_HOME'/orvel/preferences"
