package com.orvel.ui;

/** Frames of Java code shown beside the engine's windows. */
public final class OvFrame {
    private OvFrame() {}

    /** The system's window background colour; -1 when the program gives none. */
    public static native int _getSysWindowBg();
}
