// The toolkit's services, the interface tools and the saved preferences as
// Java code sees them; answers printed through the toolkit's display.
import com.orvel.OvUrlExtender;
import com.orvel.ui.OvFrame;
import com.orvel.ui.UITools;
import com.orvel.xpi.XPIToolkit;
import com.orvel.xpi.util.Preference;

public class Tools {
    static void say(String s) { XPIToolkit.display(s + "\n"); }

    static String show(String s) { return s == null ? "null" : "[" + s + "]"; }

    /** Displays each argument as it is (ovtx markup, line ends included). */
    public static int display(String[] args) {
        for (String a : args) XPIToolkit.display(a);
        return 0;
    }

    /** error and errorDebug of each argument. */
    public static int errors(String[] args) {
        for (String a : args) {
            XPIToolkit.error(a);
            say("errorDebug " + XPIToolkit.errorDebug(a));
        }
        return 0;
    }

    /** formatValue(args[0], each later argument). */
    public static int format(String[] args) {
        double x = Double.parseDouble(args[0]);
        for (int k = 1; k < args.length; ++k) say(args[k] + " " + show(XPIToolkit.formatValue(x, args[k])));
        return 0;
    }

    /** isValidName of each argument, and of names of 32, 33 and 129 letters. */
    public static int names(String[] args) {
        for (String a : args) say(a + " " + XPIToolkit.isValidName(a));
        for (int n : new int[] {32, 33, 129}) say(n + " letters " + XPIToolkit.isValidName("a".repeat(n)));
        return 0;
    }

    /** The version, the working directory, temporary names and files, polls and the window background. */
    public static int misc(String[] args) {
        say("version " + XPIToolkit.getCallerVersion());
        say("cwd " + XPIToolkit.getWorkingDir().equals(System.getProperty("user.dir")));
        String a = XPIToolkit.getTempName(), b = XPIToolkit.getTempName();
        say("tempname " + a.matches("__[0-9A-Z]{6}") + " " + !a.equals(b));
        String f = XPIToolkit.getTempFile();
        say("tempfile " + !f.isEmpty() + " " + !new java.io.File(f).exists());
        say("pollstd " + XPIToolkit.pollstd() + " pollnow " + XPIToolkit.pollnow());
        say("window background " + OvFrame._getSysWindowBg());
        return 0;
    }

    /** A download's progress as the URL extender reports it: pairs of bytes done and total. */
    public static int progress(String[] args) {
        for (int k = 0; k + 1 < args.length; k += 2)
            OvUrlExtender.status_show_percent(Double.parseDouble(args[k]), Double.parseDouble(args[k + 1]));
        return 0;
    }

    /** getSavedPref, setSavedPref and deleteSavedPref of group args[0], key args[1]. */
    public static int prefs(String[] args) {
        String g = args[0], k = args[1];
        say("absent " + show(Preference.getSavedPref(g, k, "dflt")));
        say("set " + Preference.setSavedPref(g, k, "kept"));
        say("stored " + show(Preference.getSavedPref(g, k, "dflt")));
        say("line end refused " + Preference.setSavedPref(g, k, "a\nb"));
        Preference.deleteSavedPref(g, k);
        say("deleted " + show(Preference.getSavedPref(g, k, "dflt")));
        Preference.setSavedPref(g, "one", "1");
        Preference.setSavedPref(g, "two", "2");
        Preference.deleteSavedPref(g, "");
        say("group removed " + show(Preference.getSavedPref(g, "one", "-")) + show(Preference.getSavedPref(g, "two", "-")));
        return 0;
    }

    /** Stores args[2] under group args[0], key args[1], to be read by a later session. */
    public static int keep(String[] args) { return Preference.setSavedPref(args[0], args[1], args[2]) ? 0 : 1; }

    /** Reads group args[0], key args[1]. */
    public static int read(String[] args) {
        say(show(Preference.getSavedPref(args[0], args[1], "absent")));
        return 0;
    }

    /** The interface tools: queue the argument, try to run it at once, busy, dialogs. */
    public static int ui(String[] args) {
        UITools.queue(args[0], false);
        say("queued");
        say("busy " + UITools.isOrvelBusy());
        say("execute " + UITools.execute(args[0]));
        say("unknown dialog " + UITools.showDialog("nosuchdialog", null, null));
        say("no dialog name " + UITools.showDialog(null, null, null));
        return 0;
    }

    /** Opens dialog args[0] under its own name, with no argument text. */
    public static int dialog(String[] args) {
        say("showDialog " + UITools.showDialog(args[0], "", null));
        return 0;
    }
}
