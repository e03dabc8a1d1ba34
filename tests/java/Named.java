// What Java code reads and sets of the engine's macros, scalars and
// matrices, each answer printed through the toolkit's display.
import com.orvel.xpi.Macro;
import com.orvel.xpi.Matrix;
import com.orvel.xpi.Scalar;
import com.orvel.xpi.XPIToolkit;
import java.util.Arrays;

public class Named {
    static void say(String s) { XPIToolkit.display(s + "\n"); }

    static String show(String s) { return s == null ? "null" : "[" + s + "]"; }

    /** Macro.getValue of each argument. */
    public static int macros(String[] args) {
        for (String a : args) say(a + " " + show(Macro.getValue(a)));
        return 0;
    }

    /** Macro.setValue(args[0], args[1] or ""): its code. */
    public static int setmacro(String[] args) {
        return Macro.setValue(args[0], args.length > 1 ? args[1] : "");
    }

    /** Scalar.getValue of each argument. */
    public static int scalars(String[] args) {
        for (String a : args) {
            Double d = Scalar.getValue(a);
            say(a + " " + (d == null ? "null" : d.toString()));
        }
        return 0;
    }

    /** Scalar.setValue(args[0], args[1]): its code. args[1] is a number as
     *  Java reads it (NaN and Infinity too) or "0x" and a double's bits. */
    public static int setscalar(String[] args) {
        String v = args[1];
        double x = v.startsWith("0x") ? Double.longBitsToDouble(Long.parseUnsignedLong(v.substring(2), 16))
                                      : Double.parseDouble(v);
        return Scalar.setValue(args[0], x);
    }

    /** Each matrix reference's dimensions, values and names. */
    public static int matrices(String[] args) {
        for (String a : args) {
            double[] v = Matrix.getMatrix(a);
            String[] r = Matrix.getMatrixRowNames(a), c = Matrix.getMatrixColNames(a);
            say(a + ": " + Matrix.getMatrixRow(a) + " x " + Matrix.getMatrixCol(a) + " "
                + (v == null ? "null" : Arrays.toString(v)) + " rows " + (r == null ? "null" : Arrays.toString(r))
                + " cols " + (c == null ? "null" : Arrays.toString(c)));
        }
        return 0;
    }
}
