package com.orvel;

/** The interface's localised texts, looked up by the engine. */
public final class Resource {
    private Resource() {}

    /** The text of a key of a table; the desktop program supplies it. */
    public static native String getResource(String table, String key);

    /** A template with its words filled in; the desktop program supplies it. */
    public static native String getMsgFmt(String text);
}
