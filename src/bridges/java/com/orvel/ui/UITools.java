package com.orvel.ui;

/** Commands and dialogs of the engine, for Java code. */
public final class UITools {
    private UITools() {}

    /** Types the command as if the user had; it runs when the engine next reads input. */
    public static native void queue(String command, boolean keepLine);

    /** Runs the command now; its return code, or -1 when the engine is busy. */
    public static native int execute(String command);

    public static native boolean isOrvelBusy();

    /** Opens a dialog; true when opening failed. */
    public static native boolean showDialog(String name, String instance, String args);
}
