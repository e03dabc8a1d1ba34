package com.orvel.xpi;

/** The engine's numeric scalars. */
public final class Scalar {
    private Scalar() {}

    /** The scalar's value; null for an invalid name, no such scalar or a string scalar. */
    public static native Double getValue(String name);

    /** Creates or replaces the scalar; the engine's return code (198 for an invalid name). */
    public static native int setValue(String name, double value);
}
