// What Java code reads of the matrix language's globals, printed through
// the toolkit's display.
import com.orvel.xpi.Trelm;
import com.orvel.xpi.XPIToolkit;
import java.util.Arrays;

public class Globals {
    static void say(String s) { XPIToolkit.display(s + "\n"); }

    /** For each name: type, size and whole contents by each reader. */
    public static int whole(String[] args) {
        for (String a : args) {
            double[] re = Trelm.getTrelmReal(a), cx = Trelm.getTrelmComp(a);
            String[] st = Trelm.getTrelmString(a);
            say(a + ": [" + Trelm.getTrelmEltype(a) + "] " + Trelm.getTrelmRowTotal(a) + " x "
                + Trelm.getTrelmColTotal(a) + " real " + (re == null ? "null" : Arrays.toString(re)) + " complex "
                + (cx == null ? "null" : Arrays.toString(cx)) + " string "
                + (st == null ? "null" : Arrays.toString(st)));
        }
        return 0;
    }

    /** Element (args[1], args[2]) of args[0] by each element reader. */
    public static int at(String[] args) {
        long i = Long.parseLong(args[1]), j = Long.parseLong(args[2]);
        double r = Trelm.getTrelmRealAt(args[0], i, j);
        double[] c = Trelm.getTrelmCompAt(args[0], i, j);
        say(args[0] + "[" + i + "," + j + "]: real " + (r >= Double.MAX_VALUE * 0.5 ? "missing" : Double.toString(r))
            + " complex " + (c == null ? "null" : Arrays.toString(c)) + " string ["
            + Trelm.getTrelmStringAt(args[0], i, j) + "]");
        return 0;
    }
}
