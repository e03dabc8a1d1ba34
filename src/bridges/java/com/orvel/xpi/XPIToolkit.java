package com.orvel.xpi;

import java.io.PrintWriter;
import java.io.StringWriter;

/** Services of the engine for Java code, and the Java side of the engine's own needs. */
public final class XPIToolkit {
    private XPIToolkit() {}

    /** The text of an exception's stack trace, as the engine prints it after a failed call. */
    public static String stackTraceToString(Exception e) {
        StringWriter text = new StringWriter();
        PrintWriter out = new PrintWriter(text);
        e.printStackTrace(out);
        out.flush();
        return text.toString();
    }

    /** Asks the Java collector to run (the engine's discard and jniinit under debug). */
    public static void callGC() {
        System.gc();
        System.runFinalization();
    }
}
