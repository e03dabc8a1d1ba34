// The delimited-text import dialog's command and preview arguments, and the
// power chooser's trees, as the dialogs build them from their options.
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>

#include "gui/importdialogs/imd_command.h"
#include "gui/importdialogs/pw_methods.h"
#include "gui_units.h"

namespace {

// Counts the node itself and, by recursion, everything below it, so a leaf gives 1 and a node with
// two leaves gives 3.
int count_nodes(const pw_node& n)
{
    int k = 1;
    for (const pw_node& c : n.children) k += count_nodes(c);
    return k;
}

// Walks the tree depth first and stops at the first fault. The text in why is written only on
// failure, and why must not be null.
bool well_formed(const pw_node& n, std::string* why)
{
    // Equal emptiness means either both lists are filled or both are empty. A node must be a
    // category with children or a leaf with methods. The comma expression stores the message, then
    // yields false.
    if (n.children.empty() == n.methods.empty()) return *why = n.title + " has both or neither", false;
    // Method numbers start at 1 and PW_METHOD_COUNT itself is a valid one, so 0 is refused.
    for (int m : n.methods)
        if (m < 1 || m > PW_METHOD_COUNT) return *why = n.title + " names method " + std::to_string(m), false;
    for (const pw_node& c : n.children)
        if (!well_formed(c, why)) return false;
    return true;
}

}  // namespace

// Each private slot is run by Qt Test as a test of its own. The slots share no state: each builds
// its options afresh or only reads the trees.
class ImportDelimTest : public QObject {
    Q_OBJECT
private slots:
    // Each row changes a fresh set of options and gives the whole command expected, so a wrong
    // order, a missing blank or an option written at its default fails the row.
    void commands()
    {
        const struct {
            const char* what;
            std::function<void(imd_options&)> set;
            // With variables in memory the command must end in clear, after every other option.
            bool has_vars;
            const char* command;
        } cases[] = {
            {"defaults", [](imd_options&) {}, false, R"(import delimited "/d/x.csv", encoding(ISO-8859-1))"},
            {"data in memory", [](imd_options&) {}, true, R"(import delimited "/d/x.csv", encoding(ISO-8859-1) clear)"},
            {"automatic, runs as one", [](imd_options& o) { o.collapse = true; }, false,
             R"(import delimited "/d/x.csv", delimiter("", collapse) encoding(ISO-8859-1))"},
            {"every option",
             [](imd_options& o) {
                 // Choice 5 takes the delimiter from delimiter_string. The rows below show 4
                 // giving whitespace and 2 giving tab, neither of which needs the string.
                 o.delimiter = 5;
                 o.delimiter_string = ";";
                 o.names = 1;
                 o.variable_case = 2;
                 o.precision = 2;
                 // Both flags are needed for rowrange(2:10). With only the last row in use, as in
                 // a later row, the start stays open and the text is rowrange(:10).
                 o.use_first_row = o.use_last_row = true;
                 o.first_row = 2;
                 o.last_row = 10;
                 // The columns are given as 3 and 1 but must be written in ascending order, as
                 // stringcols(1 3).
                 o.forced_string = {3, 1};
                 o.forced_numeric = {2};
                 o.text_encoding = 2;
             },
             false,
             R"(import delimited "/d/x.csv", delimiter(";") varnames(1) case(preserve) asdouble rowrange(2:10) stringcols(1 3) numericcols(2) encoding(UTF-8))"},
            {"custom with a quote",
             [](imd_options& o) {
                 o.delimiter = 5;
                 // A double quote inside the delimiter calls for compound quotes around it, since
                 // plain ones would end at the inner quote.
                 o.delimiter_string = "a\"b";
             },
             false, "import delimited \"/d/x.csv\", delimiter(`\"a\"b\"') encoding(ISO-8859-1)"},
            {"custom tab pair",
             [](imd_options& o) {
                 o.delimiter = 5;
                 // The option holds three characters, a backslash, a t and a bar. The command must
                 // hold two, a real tab and the bar.
                 o.delimiter_string = "\\t|";
             },
             false, "import delimited \"/d/x.csv\", delimiter(\"\t|\") encoding(ISO-8859-1)"},
            {"both flags: only asstring",
             [](imd_options& o) {
                 o.delimiter = 5;
                 o.delimiter_string = ";;";
                 o.collapse = o.multi_char = true;
             },
             false, R"(import delimited "/d/x.csv", delimiter(";;", asstring) encoding(ISO-8859-1))"},
            {"words and the other choices",
             [](imd_options& o) {
                 o.delimiter = 4;
                 o.collapse = true;
                 o.quote_binding = 1;
                 // Choice 3 takes the row number from first_row_value, hence varnames(4). Choice 1
                 // gives varnames(1) and choice 2 gives varnames(nonames).
                 o.names = 3;
                 o.first_row_value = 4;
                 o.quote_stripping = 2;
                 o.variable_case = 1;
                 o.precision = 1;
                 o.use_last_row = true;
                 o.last_row = 10;
                 o.use_first_col = true;
                 // A first column without a last one is written without a colon, as colrange(2),
                 // while a last column alone gives colrange(:7).
                 o.first_col = 2;
                 o.text_encoding = 1;
             },
             true,
             R"(import delimited "/d/x.csv", delimiter(whitespace, collapse) bindquote(strict) varnames(4) stripquote(no) case(upper) asfloat rowrange(:10) colrange(2) encoding(MacRoman) clear)"},
            {"comma, tab, never",
             [](imd_options& o) {
                 o.delimiter = 2;
                 o.quote_binding = 2;
                 o.names = 2;
                 o.quote_stripping = 1;
                 o.use_last_col = true;
                 o.last_col = 7;
                 o.text_encoding = 3;
             },
             false,
             R"(import delimited "/d/x.csv", delimiter(tab) bindquote(nobind) varnames(nonames) stripquote(yes) colrange(:7) encoding(UTF-16))"},
            {"an unknown encoding", [](imd_options& o) { o.text_encoding = 9; }, false,
             R"(import delimited "/d/x.csv", encoding(ISO-8859-1))"},
        };
        for (const auto& c : cases) {
            imd_options o;
            o.filename = "/d/x.csv";
            c.set(o);
            // The file name is passed in already quoted, and the builder has only to place it. On
            // failure the row's label is printed and the slot ends.
            QVERIFY2(imd_command(o, "\"/d/x.csv\"", c.has_vars) == c.command, c.what);
        }
    }

    // The preview takes its arguments by position, so an option left alone still needs a
    // placeholder, where the command would simply omit it.
    void previewArguments()
    {
        imd_options o;
        o.filename = "/d/x.csv";
        // With nothing chosen the four range ends are all "-1" and the two column lists are empty
        // strings.
        QCOMPARE(QString::fromStdString(imd_preview_args(o)),
                 QString(R"(__MYIMPORTDELIMITEDDATAFRAME "/d/x.csv" `""' "false" "false" "auto" "lower" "loose" "auto" "-1" "-1" "-1" "-1" "" "" "ISO-8859-1")"));
        // The same object goes on being used, so the options set from here on add to each other up
        // to the end of the slot.
        o.filename = "/d/a\"b.csv";
        o.delimiter = 5;
        o.delimiter_string = "\\t;";
        o.multi_char = true;
        o.names = 3;
        o.first_row_value = 2;
        o.variable_case = 2;
        o.quote_binding = 1;
        o.quote_stripping = 2;
        // Only two of the four ends are in use. The order is first row, last row, first column,
        // last column, which gives "5" "-1" "-1" "9".
        o.use_first_row = o.use_last_col = true;
        o.first_row = 5;
        o.last_col = 9;
        // Here the list is sorted and each number is followed by a blank, giving "1 4 " and not
        // the "1 4" form of the command.
        o.forced_string = {4, 1};
        o.forced_numeric = {2};
        o.text_encoding = 2;
        QCOMPARE(QString::fromStdString(imd_preview_args(o)),
                 QString("__MYIMPORTDELIMITEDDATAFRAME `\"/d/a\"b.csv\"' `\"\t;\"' \"false\" \"true\" \"2\" \"preserve\" "
                         "\"strict\" \"never\" \"5\" \"-1\" \"-1\" \"9\" \"1 4 \" \"2 \" \"UTF-8\""));
        // Whitespace reaches the preview as the characters themselves, a tab and a blank, and the
        // custom string left from before must not be used.
        o.delimiter = 4;
        QVERIFY(imd_preview_args(o).find("`\"\t \"'") != std::string::npos);
    }

    // A new file's first bytes choose the dialog's encoding: UTF-8 only
    // for valid UTF-8 holding non-ASCII bytes.
    void sniffedEncoding()
    {
        const struct {
            // A hex escape takes in every hex digit that follows it, so the text after \xbf is a
            // separate literal. Joined, the letters a and b could not stand for themselves.
            const char* bytes;
            // The values are those of text_encoding: 2 for UTF-8 and 0 for ISO-8859-1. For plain
            // ASCII or an empty sample the answer is -1.
            int want;
        } cases[] = {
            {"name,city\n1,Paris\n", -1},
            {"", -1},
            {"Caf\xc3\xa9,1\n", 2},
            {"\xef\xbb\xbf" "a,b\n", 2},              // a byte-order mark
            {"x,\xf0\x9f\x98\x80\n", 2},          // four bytes
            {"a,caf\xc3", 2},                        // cut by the sample's end
            {"Caf\xe9,1\n", 0},                       // ISO-8859-1
            {"\xc3\xa9 then \xe9\n", 0},            // valid, then not
            {"\xc0\xaf", 0},                          // overlong
            {"\xed\xa0\x80", 0},                      // a surrogate
            {"\xf4\x90\x80\x80", 0},                  // past U+10FFFF
        };
        // The refused forms have the bit pattern of UTF-8 but not a legal value: c0 af would be
        // U+002F in two bytes, ed a0 80 is U+D800 and f4 90 80 80 is U+110000.
        for (const auto& c : cases) QVERIFY2(imd_sniff_encoding(c.bytes) == c.want, c.bytes);
    }

    void powerTrees()
    {
        const std::vector<pw_node>& roots = pw_tree();
        // A wrong number of roots ends the slot here, so the loop below cannot read past the four
        // keys.
        QCOMPARE(roots.size(), size_t(4));
        const char* keys[] = {"POWER_NODE_POPULATION_PARAM", "POWER_NODE_OUTCOME", "POWER_NODE_ANALYSIS_TYPE",
                              "POWER_NODE_SAMPLE"};
        int nodes = 0;
        std::vector<int> all;
        for (size_t i = 0; i < roots.size(); ++i) {
            QCOMPARE(QString::fromStdString(roots[i].title), QString(keys[i]));
            nodes += count_nodes(roots[i]);
            std::string why;
            QVERIFY2(well_formed(roots[i], &why), why.c_str());
            for (int m : pw_collect(roots[i])) all.push_back(m);
        }
        // The count takes in the four roots themselves, hence 160 nodes below them and 4 more.
        QCOMPARE(nodes, 160 + 4);
        // Every method must be reachable from at least one root. Finding it more than once is
        // fine.
        for (int m = 1; m <= PW_METHOD_COUNT; ++m)
            QVERIFY2(std::find(all.begin(), all.end(), m) != all.end(), std::to_string(m).c_str());
        const std::vector<int> sample = {11, 9, 10, 20, 21, 6, 4, 5, 13, 12, 2, 3, 8, 17,
                                         18, 19, 24, 25, 27, 1, 7, 14, 15, 16, 22, 23, 26};
        // The comparison is of order as well as content: the numbers 1 to 27 each come once, in
        // the order the tree is walked.
        QVERIFY(pw_collect(roots[3]) == sample);
        // A category lists its own methods before those below it.
        const pw_node* z = pw_find("POWER_NODE_Z_TEST");
        QVERIFY(z);
        // The additional parentheses keep the commas inside the braces from splitting the macro's
        // argument.
        QVERIFY((pw_collect(*z) == std::vector<int>{1, 2, 32, 15, 33, 34, 35, 16}));
        QCOMPARE(QString(pw_method_at(28).command[1]), QString("power_onemean_ttest"));
        // A method with a single command has a null second entry, which a caller must test before
        // using it as text.
        QVERIFY(!pw_method_at(7).command[1]);
    }
};

// Returns what qExec returns, 0 when every test passed. The main function adds these values up, so
// one failing class makes the whole run fail.
int run_importdelim_units(int argc, char** argv)
{
    ImportDelimTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "importdelim_qtest.moc"
