package com.orvel.xpi;

/**
 * The dataset in memory, reached from Java through the engine's native methods.
 * Variables and observations are numbered from 1, as the engine numbers them; the
 * storing and shaping methods return the engine's return codes (0 for success).
 */
public final class Data {
    private Data() {}

    /** Storage types, as getBestType reports them; the engine reads these fields rather than assuming their values. */
    public static final int TYPE_BYTE = 1;
    public static final int TYPE_INT = 2;
    public static final int TYPE_LONG = 3;
    public static final int TYPE_FLOAT = 4;
    public static final int TYPE_DOUBLE = 5;

    /** The cell's number; the missing value when var or obs is out of range. */
    public static native double getNum(int var, long obs);
    /** The text of a string cell (a strL whole); null when out of range, numeric or binary. */
    public static native String getStr(int var, long obs);
    /** The cell as its display format shows it, through its value labels when asked. */
    public static native String getFormattedValue(int var, long obs, boolean useValueLabels);
    /** Stores a number, promoting the variable's type when the value needs it. */
    public static native int storeNum(int var, long obs, double value);
    /** Stores a text, widening a str# variable that is too narrow for it. */
    public static native int storeStr(int var, long obs, String value);

    public static native int getVarCount();
    public static native long getObsTotal();
    /** Adds observations up to n (never fewer than there are). */
    public static native int setObsTotal(long n);
    /** The smallest of the TYPE_ constants that holds the value. */
    public static native int getBestType(double value);

    public static native int addVarDouble(String name);
    public static native int addVarFloat(String name);
    public static native int addVarLong(String name);
    public static native int addVarInt(String name);
    public static native int addVarByte(String name);
    /** A str# of the width, or a strL beyond the longest str#. */
    public static native int addVarStr(String name, int width);
    public static native int addVarStrL(String name);

    /** The number of the variable of exactly that name; getVarCount() + 1 when there is none. */
    public static native int getVarIndex(String name);
    public static native String getVarName(int var);
    public static native int renameVar(int var, String newName);
    public static native String getVarLabel(int var);
    public static native int setVarLabel(int var, String label);
    public static native String getVarFormat(int var);
    public static native int setVarFormat(int var, String format);
    public static native int dropVar(int var);
    /** A valid, unused variable name made from the text, or null. */
    public static native String makeVarName(String text, boolean keepCase);

    public static native int getMaxStrLength();
    public static native int getMaxVars();
    public static native boolean isVarTypeString(int var);
    public static native boolean isVarTypeStr(int var);
    public static native int getStrVarWidth(int var);
    public static native boolean isVarTypeStrL(int var);
    public static native boolean isValueMissing(double value);
    public static native double getMissingValue();
    /** The number the text writes (missing values included), or null. */
    public static native Double getRealOfString(String text);

    /** What the javacall line parsed: its in range (the whole dataset without one). */
    public static native long getObsParsedIn1();
    public static native long getObsParsedIn2();
    public static native boolean isVarlistSpecified();
    public static native int getParsedVarCount();
    /** The number of the i-th variable of the line's variable list (from 1); i itself without a list. */
    public static native int mapParsedVarIndex(int i);
    /** Whether the line's if condition holds at the observation (true without one). */
    public static native boolean isParsedIfTrue(long obs);
}
