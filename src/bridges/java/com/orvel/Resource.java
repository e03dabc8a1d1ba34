package com.orvel;

/** The interface's localised texts, looked up by the engine. */
public final class Resource {
    private Resource() {}

    /** The text of key in the named table, looked up by the desktop program. */
    public static native String getResource(String table, String key);

    /** A text of quoted words: the first a template whose {0}, {1} ... the others fill. */
    public static native String getMsgFmt(String text);
}
