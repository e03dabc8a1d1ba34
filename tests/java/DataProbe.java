import com.orvel.xpi.Data;
import com.orvel.xpi.DataFrame;

import java.util.ArrayList;
import java.util.List;

// Runs calls of the Data and DataFrame natives that the transcript names and
// reports what each returned. The calls are args() tokens, one call after
// another separated by commas: args(getNum 1 2, storeStr 1 1 "a b"). The
// report is the message of an exception without a stack, so the engine
// prints it alone (and returns 5100).
public class DataProbe {
    static final class Report extends RuntimeException {
        Report(String text) { super(text, null, false, false); }
    }

    public static int run(String[] args) {
        StringBuilder out = new StringBuilder();
        List<String> call = new ArrayList<>();
        for (int i = 0; i <= args.length; ++i) {
            if (i < args.length && !args[i].equals(",")) {
                call.add(args[i]);
                continue;
            }
            if (call.isEmpty()) continue;
            String[] a = call.toArray(new String[0]);
            if (out.length() > 0) out.append('\n');
            out.append(String.join(" ", a)).append(" = ").append(one(a));
            call.clear();
        }
        throw new Report(out.toString());
    }

    /** The sum of variable 1 over the observations, as the return code. */
    public static int sum(String[] args) {
        double total = 0;
        for (long o = 1; o <= Data.getObsTotal(); ++o) total += Data.getNum(1, o);
        return (int) total;
    }

    static int i(String s) { return Integer.parseInt(s); }
    static long l(String s) { return Long.parseLong(s); }
    // "." the missing value, "0x" and 16 hex digits a double's bits, else a
    // number as Java reads it (NaN and Infinity included).
    static double d(String s) {
        if (s.equals(".")) return Data.getMissingValue();
        if (s.startsWith("0x")) return Double.longBitsToDouble(Long.parseUnsignedLong(s.substring(2), 16));
        return Double.parseDouble(s);
    }

    static String num(double x) {
        if (Data.isValueMissing(x)) return x == Data.getMissingValue() ? "." : "missing " + x;
        if (x == Math.rint(x) && Math.abs(x) < 1e15) return Long.toString((long) x);
        return Double.toString(x);
    }

    static String str(String s) { return s == null ? "null" : "[" + s + "] " + s.length(); }

    static String type(int t) {
        if (t == Data.TYPE_BYTE) return "TYPE_BYTE";
        if (t == Data.TYPE_INT) return "TYPE_INT";
        if (t == Data.TYPE_LONG) return "TYPE_LONG";
        if (t == Data.TYPE_FLOAT) return "TYPE_FLOAT";
        if (t == Data.TYPE_DOUBLE) return "TYPE_DOUBLE";
        return Integer.toString(t);
    }

    // A text of n copies of c, for long texts without a long args().
    static String rep(String n, String c) { return c.repeat(i(n)); }

    static String one(String[] a) {
        switch (a[0]) {
        case "getNum": return num(Data.getNum(i(a[1]), l(a[2])));
        case "getStr": return str(Data.getStr(i(a[1]), l(a[2])));
        case "getStrLen": {
            String t = Data.getStr(i(a[1]), l(a[2]));
            return t == null ? "null" : "" + t.length();
        }
        // The cell's text as the characters Java sees, in hexadecimal.
        case "getStrHex": {
            String t = Data.getStr(i(a[1]), l(a[2]));
            if (t == null) return "null";
            StringBuilder b = new StringBuilder();
            for (int k = 0; k < t.length(); ++k) b.append(k > 0 ? " " : "").append(Integer.toHexString(t.charAt(k)));
            return b.toString();
        }
        case "getFormattedLen": return "" + Data.getFormattedValue(i(a[1]), l(a[2]), false).length();
        case "getFormattedValue": return str(Data.getFormattedValue(i(a[1]), l(a[2]), a[3].equals("1")));
        case "storeNum": return "" + Data.storeNum(i(a[1]), l(a[2]), d(a[3]));
        case "storeStr": return "" + Data.storeStr(i(a[1]), l(a[2]), a[3]);
        case "storeStrN": return "" + Data.storeStr(i(a[1]), l(a[2]), rep(a[3], a[4]));
        // a[3] and a[4] with a U+0000 between them
        case "storeStrNul": return "" + Data.storeStr(i(a[1]), l(a[2]), a[3] + "\0" + a[4]);
        case "getVarCount": return "" + Data.getVarCount();
        case "getObsTotal": return "" + Data.getObsTotal();
        case "setObsTotal": return "" + Data.setObsTotal(l(a[1]));
        case "getBestType": return type(Data.getBestType(d(a[1])));
        case "addVarDouble": return "" + Data.addVarDouble(a[1]);
        case "addVarFloat": return "" + Data.addVarFloat(a[1]);
        case "addVarLong": return "" + Data.addVarLong(a[1]);
        case "addVarInt": return "" + Data.addVarInt(a[1]);
        case "addVarByte": return "" + Data.addVarByte(a[1]);
        case "addVarStr": return "" + Data.addVarStr(a[1], i(a[2]));
        case "addVarStrL": return "" + Data.addVarStrL(a[1]);
        case "getVarIndex": return "" + Data.getVarIndex(a[1]);
        case "getVarName": return str(Data.getVarName(i(a[1])));
        case "renameVar": return "" + Data.renameVar(i(a[1]), a[2]);
        case "getVarLabel": return str(Data.getVarLabel(i(a[1])));
        case "setVarLabel": return "" + Data.setVarLabel(i(a[1]), a[2]);
        case "setVarLabelN": return "" + Data.setVarLabel(i(a[1]), rep(a[2], a[3]));
        case "getVarFormat": return str(Data.getVarFormat(i(a[1])));
        case "setVarFormat": return "" + Data.setVarFormat(i(a[1]), a[2]);
        case "dropVar": return "" + Data.dropVar(i(a[1]));
        case "makeVarName": return str(Data.makeVarName(a[1], a[2].equals("1")));
        case "getMaxStrLength": return "" + Data.getMaxStrLength();
        case "getMaxVars": return "" + Data.getMaxVars();
        case "isVarTypeString": return "" + Data.isVarTypeString(i(a[1]));
        case "isVarTypeStr": return "" + Data.isVarTypeStr(i(a[1]));
        case "getStrVarWidth": return "" + Data.getStrVarWidth(i(a[1]));
        case "isVarTypeStrL": return "" + Data.isVarTypeStrL(i(a[1]));
        case "isValueMissing": return "" + Data.isValueMissing(d(a[1]));
        case "getMissingValue": return num(Data.getMissingValue());
        case "getRealOfString": {
            Double x = Data.getRealOfString(a[1]);
            return x == null ? "null" : num(x);
        }
        case "getObsParsedIn1": return "" + Data.getObsParsedIn1();
        case "getObsParsedIn2": return "" + Data.getObsParsedIn2();
        case "isVarlistSpecified": return "" + Data.isVarlistSpecified();
        case "getParsedVarCount": return "" + Data.getParsedVarCount();
        case "mapParsedVarIndex": return "" + Data.mapParsedVarIndex(i(a[1]));
        case "isParsedIfTrue": return "" + Data.isParsedIfTrue(l(a[1]));
        // Every observation at which the condition holds.
        case "ifTrueObs": {
            StringBuilder b = new StringBuilder();
            for (long o = 1; o <= Data.getObsTotal(); ++o)
                if (Data.isParsedIfTrue(o)) b.append(b.length() > 0 ? " " : "").append(o);
            return b.toString();
        }

        case "f.allocate": return "" + DataFrame.allocate(a[1]);
        case "f.free": return "" + DataFrame.free(a[1]);
        // Allocates frames a[1]1 .. a[1]n, reporting the first refusal.
        case "f.allocateMany": {
            int n = i(a[2]);
            for (int k = 1; k <= n; ++k) {
                int rc = DataFrame.allocate(a[1] + k);
                if (rc != 0) return "frame " + k + ": " + rc;
            }
            return "0";
        }
        case "f.freeMany": {
            int n = i(a[2]), failed = 0;
            for (int k = 1; k <= n; ++k) if (DataFrame.free(a[1] + k) != 0) ++failed;
            return "" + failed;
        }
        case "f.getNum": return num(DataFrame.getNum(a[1], i(a[2]), l(a[3])));
        case "f.getStr": return str(DataFrame.getStr(a[1], i(a[2]), l(a[3])));
        case "f.getStrLen": {
            String t = DataFrame.getStr(a[1], i(a[2]), l(a[3]));
            return t == null ? "null" : "" + t.length();
        }
        case "f.storeNum": return "" + DataFrame.storeNum(a[1], i(a[2]), l(a[3]), d(a[4]));
        case "f.storeStr": return "" + DataFrame.storeStr(a[1], i(a[2]), l(a[3]), a[4]);
        case "f.storeStrN": return "" + DataFrame.storeStr(a[1], i(a[2]), l(a[3]), rep(a[4], a[5]));
        case "f.storeStrNul": return "" + DataFrame.storeStr(a[1], i(a[2]), l(a[3]), a[4] + "\0" + a[5]);
        case "f.getVarFormat": return str(DataFrame.getVarFormat(a[1], i(a[2])));
        case "f.setVarFormat": return "" + DataFrame.setVarFormat(a[1], i(a[2]), a[3]);
        case "f.getVarCount": return "" + DataFrame.getVarCount(a[1]);
        case "f.getObsTotal": return "" + DataFrame.getObsTotal(a[1]);
        case "f.setObsTotal": return "" + DataFrame.setObsTotal(a[1], l(a[2]));
        case "f.addVarDouble": return "" + DataFrame.addVarDouble(a[1], a[2]);
        case "f.addVarFloat": return "" + DataFrame.addVarFloat(a[1], a[2]);
        case "f.addVarLong": return "" + DataFrame.addVarLong(a[1], a[2]);
        case "f.addVarInt": return "" + DataFrame.addVarInt(a[1], a[2]);
        case "f.addVarByte": return "" + DataFrame.addVarByte(a[1], a[2]);
        case "f.addVarStr": return "" + DataFrame.addVarStr(a[1], a[2], i(a[3]));
        case "f.addVarStrL": return "" + DataFrame.addVarStrL(a[1], a[2]);
        case "f.getVarIndex": return "" + DataFrame.getVarIndex(a[1], a[2]);
        case "f.getVarName": return str(DataFrame.getVarName(a[1], i(a[2])));
        case "f.isVarTypeString": return "" + DataFrame.isVarTypeString(a[1], i(a[2]));
        case "f.isVarTypeStr": return "" + DataFrame.isVarTypeStr(a[1], i(a[2]));
        case "f.isVarTypeStrL": return "" + DataFrame.isVarTypeStrL(a[1], i(a[2]));
        default: throw new IllegalArgumentException("no call " + a[0]);
        }
    }
}
