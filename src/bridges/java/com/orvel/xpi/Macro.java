package com.orvel.xpi;

/** The engine's macros: a name beginning with "_" is a local of the running program. */
public final class Macro {
    private Macro() {}

    /** The macro's value; null when the name is invalid or the macro is not defined. */
    public static native String getValue(String name);

    /** Sets the macro (an empty value deletes it); the engine's return code. */
    public static native int setValue(String name, String value);
}
