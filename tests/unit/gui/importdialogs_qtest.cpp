/*
 * Checks how the workbook import turns a cell range typed as text into numbers, how it reports a
 * bad range and how it writes the final command. Three of the four tests are tables of inputs with
 * exact results and call the functions directly, measuring ranges against one shared used area.
 * The last one drives a real dialog: it queues an answer, puts the path of an oversized file into
 * the field, lets events run and reads the recorded alert. The answer must be queued before the
 * path is set, because the alert takes it from the queue.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/temp_names.h"
#include "gui/importdialogs/imp_range.h"
#include "gui/importdialogs/imp_workbook.h"
#include "gui/importdialogs/imp_workbook_cmd.h"
#include "gui/kit/kit_alert.h"
#include "gui_units.h"

namespace {

// The order is first column, first row, last column, last row, with columns as numbers from 1. The
// expected values 6 and 120 in the rows below come from this area.
const imp_cell_area kUsed{1, 1, 6, 120};  // A1:F120

// Used in failure messages only: {2, 2, 6, 30} reads "2,2:6,30". It writes plain numbers so that
// it does not depend on imp_range_text, which is itself under test.
std::string area_text(const imp_cell_area& a)
{
    return std::to_string(a.col1) + "," + std::to_string(a.row1) + ":" + std::to_string(a.col2) + "," +
           std::to_string(a.row2);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and each one sets up what it
// needs.
class ImportDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Reading never fails: a corner that cannot be read is replaced by the same corner of the used
    // area, and the other corner is kept.
    void rangeFieldReadsCellNamesOrTheUsedCorners()
    {
        const struct {
            // May be null, which must read as the empty text does. "B2" alone also gives the whole
            // used area, while "B2:" keeps its upper-left corner.
            const char* text;
            imp_cell_area want;
        } cases[] = {
            {"B2:F30", {2, 2, 6, 30}},
            {"$B$2:$F$30", {2, 2, 6, 30}},
            {"b2:f30", {2, 2, 6, 30}},
            // A digit before the letters: the used area's upper-left corner.
            {"2B:F30", {1, 1, 6, 30}},
            {"B2:30F", {2, 2, 6, 120}},
            // No colon, nothing after it, or one character only.
            {"B2", kUsed},
            {"B2:", {2, 2, 6, 120}},
            {"B2:F", {2, 2, 6, 120}},
            {":F30", {1, 1, 6, 30}},
            {"", kUsed},
            {nullptr, kUsed},
            // Outside the used area as typed: only the preview clamps.
            {"H200:AA300", {8, 200, 27, 300}},
            {"A1:B2:C3", {1, 1, 6, 120}},
        };
        for (const auto& c : cases) {
            const imp_cell_area got = imp_range_read(c.text, kUsed);
            // The null test is needed because a std::string cannot be built from a null pointer.
            QVERIFY2(got == c.want, (std::string(c.text ? c.text : "(null)") + " gives " + area_text(got)).c_str());
        }
        QCOMPARE(imp_range_text({2, 2, 6, 30}), std::string("B2:F30"));
        QCOMPARE(imp_range_text({27, 1, 251, 3}), std::string("AA1:IQ3"));
    }

    // Each of the four fields is checked for its form first, then the corners against each other,
    // then against the used area. The first fault found is the one reported.
    void rangeSheetFieldsAreCheckedInOrder()
    {
        const struct {
            imp_range_fields f;
            const char* key;
            // The arguments depend on the fault: the text as typed for a bad form, the two
            // clashing values for a reversed range, and the permitted bounds for one outside the
            // used area.
            const char* arg1;
            const char* arg2;
        } cases[] = {
            {{"1", "2", "F", "30"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_LEFT_NOT_VALID_COL_FMT", "1", ""},
            {{"", "2", "F", "30"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_LEFT_NOT_VALID_COL_FMT", "", ""},
            {{"B", "2", "F1", "30"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LOWER_RIGHT_NOT_VALID_COL_FMT", "F1", ""},
            {{"B", "2x", "F", "30"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_LEFT_NOT_VALID_ROW_FMT", "2x", ""},
            {{"B", "2", "F", ""}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LOWER_RIGHT_NOT_VALID_ROW_FMT", "", ""},
            {{"F", "2", "b", "30"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LEFT_GREATER_THAN_RIGHT", "F", "b"},
            {{"B", "30", "F", "2"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_GREATER_THAN_LOWER", "30", "2"},
            {{"G", "2", "H", "30"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LEFT_COL_OUT_OF_RANGE", "A", "F"},
            {{"B", "2", "G", "30"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_RIGHT_COL_OUT_OF_RANGE", "A", "F"},
            {{"B", "0", "F", "30"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_ROW_OUT_OF_RANGE", "1", "120"},
            {{"B", "2", "F", "121"}, "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LOWER_ROW_OUT_OF_RANGE", "1", "120"},
            {{"b", "2", "f", "30"}, nullptr, "", ""},
            {{"A", "1", "F", "120"}, nullptr, "", ""},
        };
        for (const auto& c : cases) {
            imp_cell_area got;
            const imp_range_fault fault = imp_range_check(c.f, kUsed, &got);
            const std::string what = c.f.col1 + "|" + c.f.row1 + "|" + c.f.col2 + "|" + c.f.row2;
            // Tests that both are null or neither is, so below the next line fault.key can be read
            // as text.
            QVERIFY2((fault.key == nullptr) == (c.key == nullptr), what.c_str());
            if (!c.key) continue;
            QCOMPARE(std::string(fault.key), std::string(c.key));
            QCOMPARE(fault.arg1, std::string(c.arg1));
            QCOMPARE(fault.arg2, std::string(c.arg2));
            // Only the comparisons carry an informative text.
            QCOMPARE(fault.info_key != nullptr, *c.arg2 != 0);
        }
        imp_cell_area got;
        QVERIFY(imp_range_check({"b", "2", "f", "30"}, kUsed, &got).key == nullptr);
        // An accepted range is also written out as numbers, with small letters read as capitals: b
        // is 2 and f is 6.
        QVERIFY(got == (imp_cell_area{2, 2, 6, 30}));
    }

    void workbookCommandPutsTheOptionsInOrder()
    {
        imp_workbook_choice base;
        base.path = QStringLiteral("/d/b.xlsx");
        base.sheet = QStringLiteral("Sheet1");
        // A range equal to the used area means no restriction, so the rows that leave it alone
        // expect no cellrange option.
        base.used = base.range = kUsed;
        const struct {
            const char* what;
            imp_workbook_choice c;
            const char* want;
        } cases[] = {
            {"defaults", base, "import workbook \"/d/b.xlsx\", sheet(\"Sheet1\")"},
            {"range, names, lower under preserve",
             [&] {
                 // Each row changes a copy of base in a lambda called on the spot, so no change
                 // leaks into the next row.
                 auto c = base;
                 c.range = {2, 2, 6, 30};
                 c.firstrow = true;
                 // The case option is written only when the choice differs from the setting in
                 // importcase. Here 1 against 0 gives case(lower), while 2 against 2 in the next
                 // row gives nothing.
                 c.case_index = 1;
                 c.importcase = 0;
                 return c;
             }(),
             "import workbook \"/d/b.xlsx\", sheet(\"Sheet1\") cellrange(B2:F30) firstrow case(lower)"},
            {"the case the setting gives",
             [&] {
                 auto c = base;
                 c.firstrow = true;
                 c.case_index = 2;
                 c.importcase = 2;
                 return c;
             }(),
             "import workbook \"/d/b.xlsx\", sheet(\"Sheet1\") firstrow"},
            {"preserve under lower",
             [&] {
                 auto c = base;
                 c.firstrow = true;
                 c.case_index = 0;
                 c.importcase = 1;
                 return c;
             }(),
             "import workbook \"/d/b.xlsx\", sheet(\"Sheet1\") firstrow case(preserve)"},
            {"preserve under the command's default",
             [&] {
                 auto c = base;
                 c.firstrow = true;
                 c.case_index = 0;
                 // A setting of 3 counts as preserve here: the choice 0 matches it and no case
                 // option is written.
                 c.importcase = 3;
                 return c;
             }(),
             "import workbook \"/d/b.xlsx\", sheet(\"Sheet1\") firstrow"},
            {"case only with the names row",
             [&] {
                 auto c = base;
                 // The choice 2 differs from the setting 0, yet nothing is written, since firstrow
                 // is off and there are no names to change.
                 c.case_index = 2;
                 c.importcase = 0;
                 return c;
             }(),
             "import workbook \"/d/b.xlsx\", sheet(\"Sheet1\")"},
            {"clear after every option",
             [&] {
                 auto c = base;
                 c.allstring = true;
                 c.clear = true;
                 return c;
             }(),
             "import workbook \"/d/b.xlsx\", sheet(\"Sheet1\") allstring clear"},
            {"clear alone",
             [&] {
                 auto c = base;
                 // An empty sheet name drops the sheet option, and clear then follows the comma
                 // directly.
                 c.sheet.clear();
                 c.clear = true;
                 return c;
             }(),
             "import workbook \"/d/b.xlsx\", clear"},
            {"quotes the command line reads back",
             [&] {
                 auto c = base;
                 // The inner quotes call for compound quotes around the path. The dollar sign gets
                 // a backslash in both forms of quoting, as the sheet name shows.
                 c.path = QStringLiteral("/d/say \"hi\"$x.xlsx");
                 c.sheet = QStringLiteral("Cost$");
                 return c;
             }(),
             "import workbook `\"/d/say \"hi\"\\$x.xlsx\"', sheet(\"Cost\\$\")"},
        };
        for (const auto& c : cases) {
            QString got;
            QVERIFY2(imp_workbook_command(c.c, &got), c.what);
            QCOMPARE(got, QString::fromUtf8(c.want));
        }
        // Neither text can be quoted: a double quote followed by an apostrophe would end compound
        // quotes early, and a line break would end the command.
        for (const char* bad : {"Bad\"'name", "two\nlines"}) {
            auto c = base;
            c.sheet = QString::fromUtf8(bad);
            QString got;
            QVERIFY(!imp_workbook_command(c, &got));
            // Starting again from base leaves the path as the only bad text, so the second refusal
            // cannot come from the sheet.
            c = base;
            c.path = QString::fromUtf8(bad);
            QVERIFY(!imp_workbook_command(c, &got));
        }
    }

    // A file over 40 MiB that the binary reader refuses is not read as the
    // other format: the dialog says it is too large and forgets the path.
    void aTooLargeWorkbookIsRefused()
    {
        const std::filesystem::path big = std::filesystem::path(tmpdir_path) / "big.xls";
        {
            // Only creates the file. The block closes it before its size is changed.
            std::ofstream f(big);
        }
        // One byte over the limit is the smallest size that must be refused. The file is
        // lengthened without writing its contents.
        std::filesystem::resize_file(big, static_cast<uintmax_t>(IMP_WORKBOOK_MAX_BYTES) + 1);
        OVWorkbookImportDialog d(nullptr);
        QVERIFY(d.setupWithFilename(nullptr));
        auto* file = d.findChild<QLineEdit*>("m_edtFile");
        QVERIFY(file);
        // Empties the record of alerts, so that the count below is of this dialog's alerts only.
        kit_alerts_take();
        kit_answer_queue("1000", false);
        file->setText(QString::fromStdString(big.string()));
        // Lets work that the text change has posted run before the alerts are read.
        QCoreApplication::processEvents();
        const std::vector<std::string> alerts = kit_alerts_take();
        QCOMPARE(alerts.size(), size_t(1));
        // The record gives the style, the title, the text, the button and the answer taken. Texts
        // appear as their keys because the main function loads no tables for them.
        QCOMPARE(alerts[0], std::string("critical|IMPORT_WORKBOOK_MSGBOX_FILE_TOO_LARGE|"
                                        "IMPORT_WORKBOOK_MSGBOX_FILE_TOO_LARGE_FMT 40|BTN_OK -> 1000"));
        QVERIFY(file->text().isEmpty());
        std::filesystem::remove(big);
    }
};

// Passes the program's arguments on, so options such as a test name apply to this class too, and
// returns the result of qExec for the main function's sum.
int run_importdialogs_units(int argc, char** argv)
{
    ImportDialogsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "importdialogs_qtest.moc"
