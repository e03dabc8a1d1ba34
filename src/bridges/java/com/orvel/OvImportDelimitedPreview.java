package com.orvel;

import com.orvel.xpi.DataFrame;
import com.orvel.xpi.Macro;
import com.orvel.xpi.XPIToolkit;

import java.io.BufferedReader;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;

/**
 * The delimited-text import dialog's preview: the first rows of a text file, split as the
 * dialog's options say, in a data frame the dialog's table shows. Only the rows shown are
 * read, so a preview of a very large file costs no more than one of a small file.
 *
 * <p>The frame it fills: variable 1 the file's row number of each previewed row, then one
 * string variable per column holding the column's texts as the import would read them;
 * each column's display format tells its kind: "%1s" string, "%2s" forced string, "%-1s"
 * numeric, "%-2s" forced numeric. A numeric column shows "." where the import would store
 * a missing value.
 */
public final class OvImportDelimitedPreview {
    private OvImportDelimitedPreview() {}

    /** Data rows shown at most. */
    static final int PREVIEW_ROWS = 50;
    /** The widest string variable a frame may hold. */
    static final int STR_MAX = 2045;
    /**
     * The most characters one row may take: a file without line ends, or a quote that
     * never closes under strict binding, would otherwise be read whole. The preview ends
     * with the row that reaches it.
     */
    static final int RECORD_MAX = 1 << 22;
    /** The row-number variable; a heading of the same name gets a column name instead. */
    static final String ROW_VAR = "__preview_row";

    private static String lastError = "";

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
            Options o = Options.parse(args);
            if (o == null) return fail(198, "The preview was given too few settings.");
            return fill(o);
        } catch (IOException e) {
            return fail(603, "The file could not be read: " + e.getMessage());
        } catch (RuntimeException e) {
            return fail(198, "The preview failed: " + e);
        }
    }

    private static int fail(int rc, String text) {
        lastError = text;
        return rc;
    }

    static final class Options {
        String frame, file, delims;
        boolean collapse, multi;
        int namesRow;          // 0 never, -1 automatic, else the row holding the names
        String varCase, bind, strip;
        int firstRow, lastRow, firstCol, lastCol;  // -1 when unused
        Set<Integer> forcedStr, forcedNum;
        Charset charset;

        static Options parse(String[] a) {
            if (a.length < 16) return null;
            Options o = new Options();
            o.frame = a[0];
            o.file = a[1];
            o.delims = a[2];
            o.collapse = a[3].equals("true");
            o.multi = a[4].equals("true");
            switch (a[5]) {
                case "auto": o.namesRow = -1; break;
                case "always": o.namesRow = 1; break;
                case "never": o.namesRow = 0; break;
                default: o.namesRow = Math.max(0, number(a[5], 1));
            }
            o.varCase = a[6];
            o.bind = a[7];
            o.strip = a[8];
            o.firstRow = number(a[9], -1);
            o.lastRow = number(a[10], -1);
            o.firstCol = number(a[11], -1);
            o.lastCol = number(a[12], -1);
            o.forcedStr = numbers(a[13]);
            o.forcedNum = numbers(a[14]);
            o.charset = charset(a[15]);
            return o;
        }

        static int number(String s, int otherwise) {
            try {
                return Integer.parseInt(s.trim());
            } catch (NumberFormatException e) {
                return otherwise;
            }
        }

        static Set<Integer> numbers(String s) {
            Set<Integer> out = new TreeSet<>();
            for (String p : s.trim().split("\\s+"))
                if (!p.isEmpty()) {
                    int n = number(p, 0);
                    if (n > 0) out.add(n);
                }
            return out;
        }

        static Charset charset(String name) {
            try {
                switch (name) {
                    case "UTF-8": return StandardCharsets.UTF_8;
                    case "UTF-16": return StandardCharsets.UTF_16;
                    case "MacRoman": return Charset.forName("x-MacRoman");
                    default: return StandardCharsets.ISO_8859_1;
                }
            } catch (RuntimeException e) {
                return StandardCharsets.ISO_8859_1;
            }
        }
    }

    /** Splits records of a reader into fields. */
    static final class Splitter {
        final BufferedReader in;
        final Options o;
        final String delims;
        final boolean quotes, spanLines;
        boolean eof;

        Splitter(BufferedReader in, Options o, String delims) {
            this.in = in;
            this.o = o;
            this.delims = delims;
            quotes = !o.bind.equals("none");
            spanLines = o.bind.equals("strict");
        }

        /** The next record's fields, or null at the end of the file. */
        List<String> next() throws IOException {
            if (eof) return null;
            List<String> fields = new ArrayList<>();
            StringBuilder f = new StringBuilder();
            boolean any = false, inQuote = false, quoted = false, lastWasDelim = false;
            for (int taken = 0;; ++taken) {
                int c = in.read();
                if (c < 0 || taken == RECORD_MAX) {
                    eof = true;
                    if (!any) return null;
                    break;
                }
                any = true;
                if (inQuote) {
                    if (c == '"') {
                        in.mark(1);
                        int d = in.read();
                        if (d == '"') {
                            f.append('"');
                            if (!o.strip.equals("auto")) f.append('"');
                            continue;
                        }
                        if (d >= 0) in.reset();
                        inQuote = false;
                        if (o.strip.equals("never")) f.append('"');
                        continue;
                    }
                    if ((c == '\n' || c == '\r') && !spanLines) {
                        endLine(c);
                        break;
                    }
                    f.append((char) c);
                    continue;
                }
                if (c == '\n' || c == '\r') {
                    endLine(c);
                    break;
                }
                if (quotes && c == '"' && f.length() == 0 && !quoted) {
                    inQuote = quoted = true;
                    if (o.strip.equals("never")) f.append('"');
                    continue;
                }
                int dl = delimiterAt((char) c);
                if (dl > 0) {
                    if (!(o.collapse && lastWasDelim)) fields.add(finish(f, quoted));
                    f.setLength(0);
                    quoted = false;
                    lastWasDelim = true;
                    continue;
                }
                lastWasDelim = false;
                f.append((char) c);
            }
            fields.add(finish(f, quoted));
            return fields;
        }

        private void endLine(int c) throws IOException {
            if (c == '\r') {
                in.mark(1);
                int d = in.read();
                if (d != '\n' && d >= 0) in.reset();
            }
        }

        /** 1 when c begins a delimiter (the rest of a multi-character one consumed), else 0. */
        private int delimiterAt(char c) throws IOException {
            if (delims.isEmpty()) return 0;
            if (!o.multi) return delims.indexOf(c) >= 0 ? 1 : 0;
            if (c != delims.charAt(0)) return 0;
            int rest = delims.length() - 1;
            if (rest == 0) return 1;
            in.mark(rest);
            for (int k = 1; k <= rest; ++k)
                if (in.read() != delims.charAt(k)) {
                    in.reset();
                    return 0;
                }
            return 1;
        }

        private String finish(StringBuilder f, boolean quoted) {
            String s = f.toString();
            if (o.strip.equals("always")) return s.replace("\"", "");
            if (!quotes && o.strip.equals("auto") && s.length() >= 2 && s.startsWith("\"") && s.endsWith("\""))
                return s.substring(1, s.length() - 1);
            return s;
        }
    }

    /**
     * The delimiter of an automatic choice: the most frequent of tab, comma, semicolon and
     * bar in the first line (its first 32,768 characters).
     */
    static String detect(BufferedReader in) throws IOException {
        // Within the reader's buffer, so that looking does not make it read more.
        final int limit = 1 << 15;
        in.mark(limit);
        int[] counts = new int[4];
        final String cands = "\t,;|";
        boolean inQuote = false;
        for (int n = 0; n < limit; ++n) {
            int c = in.read();
            if (c < 0 || ((c == '\n' || c == '\r') && !inQuote)) break;
            if (c == '"') inQuote = !inQuote;
            else if (!inQuote) {
                int k = cands.indexOf(c);
                if (k >= 0) counts[k]++;
            }
        }
        in.reset();
        int best = 1;
        for (int k = 0; k < 4; ++k)
            if (counts[k] > counts[best]) best = k;
        return cands.substring(best, best + 1);
    }

    static boolean isNumber(String s) {
        String t = s.trim();
        if (t.isEmpty() || t.equals(".")) return true;
        if (t.length() == 2 && t.charAt(0) == '.' && t.charAt(1) >= 'a' && t.charAt(1) <= 'z') return true;
        char c0 = t.charAt(0);
        if (!(Character.isDigit(c0) || c0 == '-' || c0 == '+' || c0 == '.')) return false;
        char cl = t.charAt(t.length() - 1);
        if (!(Character.isDigit(cl) || cl == '.')) return false;
        try {
            Double.parseDouble(t);
            return true;
        } catch (NumberFormatException e) {
            return false;
        }
    }

    static boolean isValue(String s) {
        String t = s.trim();
        return !t.isEmpty() && isNumber(t);
    }

    private static final Set<String> RESERVED = Set.of("_all", "_b", "_coef", "_cons", "_n", "_N", "_pi", "_pred",
            "_rc", "_se", "_skip", "b", "byte", "coef", "cons", "double", "float", "if", "in", "int", "long", "n",
            "N", "pi", "pred", "rc", "se", "skip", "str", "strL", "using", "with");

    /** A variable name from a heading: letters, digits and underscores, no leading digits, 32 at most. */
    static String nameFrom(String heading, String varCase) {
        StringBuilder b = new StringBuilder();
        for (char c : heading.trim().toCharArray()) {
            boolean ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
            if (!ok) continue;
            if (b.length() == 0 && c >= '0' && c <= '9') continue;
            b.append(c);
        }
        String s = b.length() > 32 ? b.substring(0, 32) : b.toString();
        if (varCase.equals("lower")) s = s.toLowerCase();
        else if (varCase.equals("upper")) s = s.toUpperCase();
        return s;
    }

    private static int utf8Length(String s) { return s.getBytes(StandardCharsets.UTF_8).length; }

    private static int fill(Options o) throws IOException {
        List<String> names = null;
        List<List<String>> rows = new ArrayList<>();
        List<Long> rowNumbers = new ArrayList<>();
        try (BufferedReader in = new BufferedReader(new InputStreamReader(new FileInputStream(o.file), o.charset), 65536)) {
            String delims = o.delims.isEmpty() ? detect(in) : o.delims;
            Splitter sp = new Splitter(in, o, delims);
            // Automatic names: the first row is read as data and taken for names below when it fits.
            final int namesRow = o.namesRow < 0 ? 1 : o.namesRow;
            final int want = PREVIEW_ROWS + (o.namesRow < 0 ? 1 : 0);
            long r = 0;
            List<String> rec;
            while (rows.size() < want && (rec = sp.next()) != null) {
                ++r;
                if (o.lastRow > 0 && r > o.lastRow && r > namesRow) break;
                if (r == namesRow && o.namesRow > 0) {
                    names = rec;
                    continue;
                }
                if (r < namesRow && o.namesRow > 0) continue;
                if (o.firstRow > 0 && r < o.firstRow && !(o.namesRow < 0 && r == 1)) continue;
                if (o.lastRow > 0 && r > o.lastRow) continue;
                rows.add(rec);
                rowNumbers.add(r);
            }
            if (o.namesRow < 0 && !rows.isEmpty() && rowNumbers.get(0) == 1) {
                if (looksLikeNames(rows)) names = rows.get(0);
                if (names != null || (o.firstRow > 1)) {
                    rows.remove(0);
                    rowNumbers.remove(0);
                } else if (rows.size() > PREVIEW_ROWS) {
                    rows.remove(rows.size() - 1);
                    rowNumbers.remove(rowNumbers.size() - 1);
                }
            }
            while (rows.size() > PREVIEW_ROWS) {
                rows.remove(rows.size() - 1);
                rowNumbers.remove(rowNumbers.size() - 1);
            }
        }

        int width = names == null ? 0 : names.size();
        for (List<String> row : rows) width = Math.max(width, row.size());
        int from = o.firstCol > 0 ? o.firstCol : 1;
        int to = o.lastCol > 0 ? Math.min(o.lastCol, width) : width;
        if (rows.isEmpty() && names == null) return fail(198, "The file holds no rows to preview.");
        if (to < from) return fail(198, "The file holds no columns in the range chosen.");
        int ncols = to - from + 1;

        if (DataFrame.addVarDouble(o.frame, ROW_VAR) != 0) return fail(198, "The preview frame could not be made.");
        DataFrame.setVarFormat(o.frame, 1, "%12.0g");
        boolean[] numericCol = new boolean[ncols + 1];
        Set<String> used = new HashSet<>();
        used.add(ROW_VAR);
        for (int j = 1; j <= ncols; ++j) {
            int src = from + j - 2;
            String name = names != null && src < names.size() ? nameFrom(names.get(src), o.varCase) : "";
            if (name.isEmpty() || RESERVED.contains(name) || used.contains(name) || !XPIToolkit.isValidName(name))
                name = "v" + j;
            for (int k = 1; used.contains(name); ++k) name = "v" + j + "_" + k;
            used.add(name);
            boolean forcedS = o.forcedStr.contains(j), forcedN = !forcedS && o.forcedNum.contains(j);
            boolean numeric = forcedN;
            if (!forcedS && !forcedN) {
                numeric = true;
                for (List<String> row : rows)
                    if (src < row.size() && !isNumber(row.get(src))) {
                        numeric = false;
                        break;
                    }
            }
            numericCol[j] = numeric;
            int w = 1;
            for (List<String> row : rows) w = Math.max(w, utf8Length(text(row, src, numeric)));
            if (DataFrame.addVarStr(o.frame, name, Math.min(w, STR_MAX)) != 0)
                return fail(198, "The preview frame could not hold column " + j + ".");
            DataFrame.setVarFormat(o.frame, j + 1, forcedS ? "%2s" : forcedN ? "%-2s" : numeric ? "%-1s" : "%1s");
        }
        if (DataFrame.setObsTotal(o.frame, rows.size()) != 0) return fail(909, "The preview frame could not hold its rows.");
        for (int i = 0; i < rows.size(); ++i) {
            DataFrame.storeNum(o.frame, 1, i + 1, rowNumbers.get(i));
            List<String> row = rows.get(i);
            for (int j = 1; j <= ncols; ++j) {
                int src = from + j - 2;
                DataFrame.storeStr(o.frame, j + 1, i + 1, text(row, src, numericCol[j]));
            }
        }
        return 0;
    }

    /** A cell as the import would read it: a numeric column's text trimmed, "." where it holds no number. */
    private static String text(List<String> row, int src, boolean numeric) {
        String s = src < row.size() ? row.get(src) : "";
        if (!numeric) return s;
        return isValue(s) ? s.trim() : ".";
    }

    /** The first row names the columns when it holds no number and some later row does. */
    private static boolean looksLikeNames(List<List<String>> rows) {
        List<String> first = rows.get(0);
        boolean anyText = false;
        for (String s : first) {
            if (isValue(s)) return false;
            if (!s.trim().isEmpty()) anyText = true;
        }
        if (!anyText) return false;
        for (int i = 1; i < rows.size(); ++i)
            for (int j = 0; j < Math.min(first.size(), rows.get(i).size()); ++j)
                if (isValue(rows.get(i).get(j))) return true;
        return false;
    }
}
