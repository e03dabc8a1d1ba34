package com.orvel;

import com.orvel.xpi.DataFrame;
import com.orvel.xpi.Macro;

import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * The delimited-text import dialog's preview: the first rows of a text file, split as the
 * dialog's options say, in a data frame the dialog's table shows. The file is split, typed
 * and named by import delimited's own reader (the native {@link #split}), so the preview
 * shows what the import makes; this class only puts the result in the frame.
 *
 * <p>The frame it fills: variable 1 the file's row number of each previewed row, then one
 * string variable per column holding the column's texts as the import would read them;
 * each column's display format tells its kind: "%1s" string, "%2s" forced string, "%-1s"
 * numeric, "%-2s" forced numeric. A numeric column shows "." where the import would store
 * a missing value.
 */
public final class OvImportDelimitedPreview {
    private OvImportDelimitedPreview() {}

    /** The widest string variable a frame may hold. */
    static final int STR_MAX = 2045;
    /** The row-number variable. */
    static final String ROW_VAR = "__preview_row";

    private static String lastError = "";

    /**
     * The preview of a file under the settings (args of fillPreview after the frame): the
     * return code, the failure's text, the number of columns K and of rows N, the K names,
     * the K kinds, the N row numbers and the N x K cells row by row.
     */
    static native String[] split(String[] settings);

    /** Stores the text of the last failure in the global macro args[0]. */
    public static int setErrorMsg(String[] args) {
        if (args.length < 1) return 198;
        return Macro.setValue(args[0], lastError);
    }

    /**
     * args: frame, file, delimiter characters (empty: detect), collapse, multi-character,
     * names (auto, always, never or a row), case, quote binding, quote stripping, first row,
     * last row, first column, last column (-1 unused), forced string columns, forced
     * numeric columns (numbers each followed by a blank), encoding.
     */
    public static int fillPreview(String[] args) {
        lastError = "";
        try {
            if (args.length < 16) return fail(198, "The preview was given too few settings.");
            String[] r = split(Arrays.copyOfRange(args, 1, args.length));
            if (r == null || r.length < 2) return fail(909, "The preview could not be made.");
            int rc = Integer.parseInt(r[0]);
            if (rc != 0) return fail(rc, r[1]);
            return fill(args[0], r);
        } catch (RuntimeException e) {
            return fail(198, "The preview failed: " + e);
        }
    }

    private static int fail(int rc, String text) {
        lastError = text;
        return rc;
    }

    private static int utf8Length(String s) { return s.getBytes(StandardCharsets.UTF_8).length; }

    private static int fill(String frame, String[] r) {
        final int k = Integer.parseInt(r[2]), n = Integer.parseInt(r[3]);
        final int names = 4, kinds = names + k, rows = kinds + k, cells = rows + n;
        if (DataFrame.addVarDouble(frame, ROW_VAR) != 0) return fail(198, "The preview frame could not be made.");
        DataFrame.setVarFormat(frame, 1, "%12.0g");
        for (int j = 0; j < k; ++j) {
            int w = 1;
            for (int i = 0; i < n; ++i) w = Math.max(w, utf8Length(r[cells + i * k + j]));
            if (DataFrame.addVarStr(frame, r[names + j], Math.min(w, STR_MAX)) != 0)
                return fail(198, "The preview frame could not hold column " + (j + 1) + ".");
            DataFrame.setVarFormat(frame, j + 2, r[kinds + j]);
        }
        if (DataFrame.setObsTotal(frame, n) != 0) return fail(909, "The preview frame could not hold its rows.");
        for (int i = 0; i < n; ++i) {
            DataFrame.storeNum(frame, 1, i + 1, Long.parseLong(r[rows + i]));
            for (int j = 0; j < k; ++j) DataFrame.storeStr(frame, j + 2, i + 1, r[cells + i * k + j]);
        }
        return 0;
    }
}
