// The delimited-text preview as the import dialog calls it: a frame made,
// filled by the program's preview class with the sixteen settings given,
// then printed (each variable's name and display format, then the rows)
// and freed; a failure prints its code and the text the class keeps.
import com.orvel.OvImportDelimitedPreview;
import com.orvel.xpi.DataFrame;
import com.orvel.xpi.Macro;
import com.orvel.xpi.XPIToolkit;

public class PreviewProbe {
    static void say(String s) { XPIToolkit.display(s + "\n"); }

    public static int fill(String[] args) {
        String frame = args[0];
        DataFrame.allocate(frame);
        int rc = OvImportDelimitedPreview.fillPreview(args);
        if (rc != 0) {
            OvImportDelimitedPreview.setErrorMsg(new String[] {"S_probe"});
            say("rc " + rc + ": " + Macro.getValue("S_probe"));
            Macro.setValue("S_probe", "");
        } else {
            int k = DataFrame.getVarCount(frame);
            long n = DataFrame.getObsTotal(frame);
            StringBuilder head = new StringBuilder(k + " vars, " + n + " obs:");
            for (int v = 1; v <= k; ++v)
                head.append(' ').append(DataFrame.getVarName(frame, v)).append(' ').append(DataFrame.getVarFormat(frame, v));
            say(head.toString());
            for (long i = 1; i <= n; ++i) {
                StringBuilder row = new StringBuilder(String.valueOf((long) DataFrame.getNum(frame, 1, i)));
                for (int v = 2; v <= k; ++v) row.append(" [").append(DataFrame.getStr(frame, v, i)).append(']');
                say(row.toString());
            }
        }
        DataFrame.free(frame);
        return 0;
    }

    /** The fill, then only the frame's size and its last variable. */
    public static int width(String[] args) {
        String frame = args[0];
        DataFrame.allocate(frame);
        int rc = OvImportDelimitedPreview.fillPreview(args);
        int k = DataFrame.getVarCount(frame);
        say("rc " + rc + ", " + k + " vars, " + DataFrame.getObsTotal(frame) + " obs, last " + DataFrame.getVarName(frame, k)
                + " " + DataFrame.getVarFormat(frame, k) + " [" + DataFrame.getStr(frame, k, 3) + "]");
        DataFrame.free(frame);
        return 0;
    }
}
