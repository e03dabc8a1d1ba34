// Static methods that the Java bridge's transcripts call: each reports what
// it received or found through its return code or an exception's message,
// which the engine prints as the trace.
public class Probe {
    public static int main(String[] args) { return 0; }

    public static int seven(String[] args) { return 7; }

    /** Throws with the arguments received, each in brackets. */
    public static int echo(String[] args) {
        StringBuilder b = new StringBuilder();
        b.append(args.length);
        for (String s : args) b.append(" [").append(s).append(']');
        throw new RuntimeException(b.toString());
    }

    /** Throws with the one argument, its length and its characters as code points. */
    public static int chars(String[] args) {
        StringBuilder b = new StringBuilder();
        b.append('[').append(args[0]).append("] ").append(args[0].length());
        for (int i = 0; i < args[0].length(); ++i) b.append(' ').append(Integer.toHexString(args[0].charAt(i)));
        throw new RuntimeException(b.toString());
    }

    /** 0 when the heap starts and ends near args[0] and args[1] megabytes; else which one is off. */
    public static int heap(String[] args) {
        double mb = 1024.0 * 1024.0;
        double init = Runtime.getRuntime().totalMemory() / mb, max = Runtime.getRuntime().maxMemory() / mb;
        double want_init = Double.parseDouble(args[0]), want_max = Double.parseDouble(args[1]);
        if (init < 0.8 * want_init || init > want_max) return 1;
        if (max < 0.9 * want_max || max > want_max) return 2;
        return 0;
    }

    /** Throws with the number of arguments and each one's length, short ones shown in brackets. */
    public static int lengths(String[] args) {
        StringBuilder b = new StringBuilder();
        b.append(args.length);
        for (String s : args) {
            b.append(' ').append(s.length());
            if (s.length() <= 20) b.append(" [").append(s).append(']');
        }
        throw new RuntimeException(b.toString());
    }

    /**
     * 0 when the machine was started with the heap options -Xms{args[0]}M and
     * -Xmx{args[1]}M, each once; 1 when the first is off, 2 when the second is.
     */
    public static int heapoptions(String[] args) {
        int ms = 0, mx = 0;
        for (String a : java.lang.management.ManagementFactory.getRuntimeMXBean().getInputArguments()) {
            if (a.startsWith("-Xms")) ms += a.equals("-Xms" + args[0] + "M") ? 1 : 2;
            if (a.startsWith("-Xmx")) mx += a.equals("-Xmx" + args[1] + "M") ? 1 : 2;
        }
        return ms != 1 ? 1 : mx != 1 ? 2 : 0;
    }
}
