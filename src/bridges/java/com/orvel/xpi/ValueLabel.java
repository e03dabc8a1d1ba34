package com.orvel.xpi;

/** The engine's value-label sets and the sets attached to variables (numbered from 1). */
public final class ValueLabel {
    private ValueLabel() {}

    public static native String[] getNames();

    /** The set's values in ascending order; null for an absent or empty set. */
    public static native int[] getValues(String name);

    /** The set's texts in the order of its values; null for an absent or empty set. */
    public static native String[] getLabels(String name);

    /** The text of a value; null when the set is absent or the value has no text. */
    public static native String getLabel(String name, int value);

    /** 0, 110 when the set exists, 198 for an invalid name. */
    public static native int createLabel(String name);

    /** Drops the set; always 0. */
    public static native int removeLabel(String name);

    /** Gives the value its text, making the set when needed; 0 or a return code. */
    public static native int setLabelValue(String name, int value, String text);

    /** Drops the value's text; 111 when the set does not exist. */
    public static native int removeLabelValue(String name, int value);

    /** The set attached to variable var, "" when none; null when var is out of range. */
    public static native String getVarValueLabel(int var);

    /** Attaches the set to variable var; 111 out of range, 198 invalid name. */
    public static native int setVarValueLabel(int var, String name);
}
