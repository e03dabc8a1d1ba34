package com.orvel.xpi.util;

/** Java code's own settings, kept in the program's saved preferences. */
public final class Preference {
    private Preference() {}
}
