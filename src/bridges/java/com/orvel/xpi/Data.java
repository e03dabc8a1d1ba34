package com.orvel.xpi;

/** The dataset in memory, reached from Java through the engine's native methods. */
public final class Data {
    private Data() {}

    /** Storage types, as getBestType reports them; the engine reads these fields rather than assuming their values. */
    public static final int TYPE_BYTE = 1;
    public static final int TYPE_INT = 2;
    public static final int TYPE_LONG = 3;
    public static final int TYPE_FLOAT = 4;
    public static final int TYPE_DOUBLE = 5;
}
