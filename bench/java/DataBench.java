import com.orvel.xpi.Data;

// Times Data.getNum from Java against a plain Java loop over a double[]
// holding the same values, in one run. args: calls, turns. The figures are
// the message of an exception without a stack, which the engine prints.
public class DataBench {
    static final class Report extends RuntimeException {
        Report(String text) { super(text, null, false, false); }
    }

    static volatile double sink;

    public static int run(String[] args) {
        final int calls = Integer.parseInt(args[0]);
        final int turns = Integer.parseInt(args[1]);
        final int n = (int) Data.getObsTotal();
        double[] values = new double[n];
        for (int o = 0; o < n; ++o) values[o] = Data.getNum(1, o + 1);
        double bestNative = Double.MAX_VALUE, bestArray = Double.MAX_VALUE;
        for (int t = 0; t < turns; ++t) {
            long t0 = System.nanoTime();
            double s = 0;
            for (int i = 0, o = 1; i < calls; ++i) {
                s += Data.getNum(1, o);
                if (++o > n) o = 1;
            }
            long t1 = System.nanoTime();
            double a = 0;
            for (int i = 0, o = 0; i < calls; ++i) {
                a += values[o];
                if (++o == n) o = 0;
            }
            long t2 = System.nanoTime();
            if (s != a) throw new Report("the sums differ: " + s + " " + a);
            sink = s + a;
            bestNative = Math.min(bestNative, (double) (t1 - t0) / calls);
            bestArray = Math.min(bestArray, (double) (t2 - t1) / calls);
        }
        throw new Report(String.format("%d getNum calls: %.1f ns a call; a Java loop over a double[]: %.2f ns an element; ratio %.0f",
                calls, bestNative, bestArray, bestNative / bestArray));
    }
}
