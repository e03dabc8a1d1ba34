package com.orvel.xpi;

/**
 * Named private datasets beside the dataset in memory, reached through the engine's
 * native methods; the first argument is always the frame's name. Variables and
 * observations are numbered from 1. A frame lives until it is freed.
 */
public final class DataFrame {
    private DataFrame() {}

    public static native int allocate(String frame);
    public static native int free(String frame);
    public static native double getNum(String frame, int var, long obs);
    public static native String getStr(String frame, int var, long obs);
    /** Stores the value as the variable's type holds it (a frame's types never change). */
    public static native int storeNum(String frame, int var, long obs, double value);
    /** Stores the text as far as the variable holds it. */
    public static native int storeStr(String frame, int var, long obs, String value);
    public static native String getVarFormat(String frame, int var);
    public static native int setVarFormat(String frame, int var, String format);
    public static native int getVarCount(String frame);
    public static native long getObsTotal(String frame);
    public static native int setObsTotal(String frame, long n);
    public static native int addVarDouble(String frame, String name);
    public static native int addVarFloat(String frame, String name);
    public static native int addVarLong(String frame, String name);
    public static native int addVarInt(String frame, String name);
    public static native int addVarByte(String frame, String name);
    public static native int addVarStr(String frame, String name, int width);
    public static native int addVarStrL(String frame, String name);
    /** The number of the variable of that name, 0 when it has none. */
    public static native int getVarIndex(String frame, String name);
    public static native String getVarName(String frame, int var);
    public static native boolean isVarTypeString(String frame, int var);
    public static native boolean isVarTypeStr(String frame, int var);
    public static native boolean isVarTypeStrL(String frame, int var);
}
