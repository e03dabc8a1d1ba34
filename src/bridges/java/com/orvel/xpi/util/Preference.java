package com.orvel.xpi.util;

/** Java code's own settings, kept in the program's saved preferences under "group.key". */
public final class Preference {
    private Preference() {}

    /** The stored text, or the default when there is none. */
    public static native String getSavedPref(String group, String key, String dflt);

    /** Stores the text; false when the key or the text cannot be stored. */
    public static native boolean setSavedPref(String group, String key, String value);

    /** Removes the key; an empty key removes every key of the group. */
    public static native void deleteSavedPref(String group, String key);
}
