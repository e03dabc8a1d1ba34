// What Java code does with value-label sets; each call's answer printed
// through the toolkit's display.
import com.orvel.xpi.ValueLabel;
import com.orvel.xpi.XPIToolkit;
import java.util.Arrays;

public class Labels {
    static void say(String s) { XPIToolkit.display(s + "\n"); }

    static String show(String s) { return s == null ? "null" : "[" + s + "]"; }

    /** Runs the calls written as arguments: op name [value [text]]. */
    public static int run(String[] args) {
        for (int k = 0; k < args.length; ) {
            String op = args[k++];
            switch (op) {
            case "names": say("names " + Arrays.toString(ValueLabel.getNames())); break;
            case "values": {
                int[] v = ValueLabel.getValues(args[k]);
                say("values " + args[k++] + " " + (v == null ? "null" : Arrays.toString(v)));
                break;
            }
            case "labels": {
                String[] t = ValueLabel.getLabels(args[k]);
                say("labels " + args[k++] + " " + (t == null ? "null" : Arrays.toString(t)));
                break;
            }
            case "label": {
                String n = args[k++];
                int v = Integer.parseInt(args[k++]);
                say("label " + n + " " + v + " " + show(ValueLabel.getLabel(n, v)));
                break;
            }
            case "create": say("create " + args[k] + " " + ValueLabel.createLabel(args[k++])); break;
            case "remove": say("remove " + args[k] + " " + ValueLabel.removeLabel(args[k++])); break;
            case "set": {
                String n = args[k++];
                int v = Integer.parseInt(args[k++]);
                String t = args[k++];
                say("set " + n + " " + v + " " + ValueLabel.setLabelValue(n, v, t));
                break;
            }
            case "unset": {
                String n = args[k++];
                int v = Integer.parseInt(args[k++]);
                say("unset " + n + " " + v + " " + ValueLabel.removeLabelValue(n, v));
                break;
            }
            case "var": {
                int v = Integer.parseInt(args[k++]);
                say("var " + v + " " + show(ValueLabel.getVarValueLabel(v)));
                break;
            }
            case "attach": {
                int v = Integer.parseInt(args[k++]);
                String n = args[k++];
                say("attach " + v + " " + n + " " + ValueLabel.setVarValueLabel(v, n));
                break;
            }
            default: throw new IllegalArgumentException(op);
            }
        }
        return 0;
    }
}
