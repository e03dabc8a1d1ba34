package com.orvel;

/** Downloads of the URLs the engine's own client does not take. */
public final class OvUrlExtender {
    private OvUrlExtender() {}

    /** Shows a download's progress in the status bar: bytes done of the total (0 or less clears it). */
    public static native void status_show_percent(double done, double total);
}
