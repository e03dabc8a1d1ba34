// The delimited-text import dialog's preview of one file, timed inside
// Java: fillPreview into a fresh frame (as the dialog does on every
// rebuild) against a plain loop reading the same first lines of the file
// with a BufferedReader, the best of args[1] turns each.
import com.orvel.OvImportDelimitedPreview;
import com.orvel.xpi.DataFrame;
import com.orvel.xpi.XPIToolkit;

import java.io.BufferedReader;
import java.io.FileInputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;

public class PreviewBench {
    public static int run(String[] args) throws Exception {
        String file = args[0];
        int turns = Integer.parseInt(args[1]);
        String frame = "__MYIMPORTDELIMITEDDATAFRAME";
        String[] fill = {frame, file, "", "false", "false", "auto", "lower", "loose", "auto",
                         "-1", "-1", "-1", "-1", "", "", "ISO-8859-1"};
        long best = Long.MAX_VALUE, bestLoop = Long.MAX_VALUE;
        long firstCall = 0;
        int rows = 0, vars = 0;
        for (int t = 0; t < turns; ++t) {
            long a = System.nanoTime();
            DataFrame.allocate(frame);
            int rc = OvImportDelimitedPreview.fillPreview(fill);
            rows = (int) DataFrame.getObsTotal(frame);
            vars = DataFrame.getVarCount(frame);
            DataFrame.free(frame);
            long b = System.nanoTime();
            if (rc != 0) throw new IllegalStateException("preview rc " + rc);
            if (t == 0) firstCall = b - a;
            best = Math.min(best, b - a);
            long c = System.nanoTime();
            int lines = 0;
            try (BufferedReader in = new BufferedReader(
                    new InputStreamReader(new FileInputStream(file), StandardCharsets.ISO_8859_1), 65536)) {
                while (lines <= rows && in.readLine() != null) ++lines;
            }
            long d = System.nanoTime();
            bestLoop = Math.min(bestLoop, d - c);
        }
        XPIToolkit.display(String.format("Report: %d rows x %d vars, first %.2f ms, best %.3f ms, loop %.3f ms, ratio %.1f%n",
                rows, vars - 1, firstCall / 1e6, best / 1e6, bestLoop / 1e6, (double) best / bestLoop));
        return 0;
    }
}
