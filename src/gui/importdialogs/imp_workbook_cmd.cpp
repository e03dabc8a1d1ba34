/*
 * Builds the text of one import command from the dialog's choices. Both quoted parts are tried
 * before anything is written, so a refusal leaves the caller's string as it was.
 */
#include "gui/importdialogs/imp_workbook_cmd.h"

#include "gui/shell/shell_string.h"

bool imp_workbook_command(const imp_workbook_choice& c, QString* out)
{
    QString path;
    if (!orvelQuotedCommandText(c.path, &path)) return false;
    QString options;
    if (!c.sheet.isEmpty()) {
        QString sheet;
        if (!orvelQuotedCommandText(c.sheet, &sheet)) return false;
        options += QStringLiteral(" sheet(%1)").arg(sheet);
    }
    if (!(c.range == c.used))
        options += QStringLiteral(" cellrange(%1)").arg(QString::fromStdString(imp_range_text(c.range)));
    if (c.firstrow) {
        options += QStringLiteral(" firstrow");
        // Nothing where the setting already gives the case shown.
        if (c.case_index != c.importcase) {
            // With importcase 3 and case_index 0 no case option is added, while case_index 1 under
            // the same setting gives case(lower).
            if (c.case_index == 0 && (c.importcase == 1 || c.importcase == 2)) options += QStringLiteral(" case(preserve)");
            else if (c.case_index == 1) options += QStringLiteral(" case(lower)");
            else if (c.case_index == 2) options += QStringLiteral(" case(upper)");
        }
    }
    if (c.allstring) options += QStringLiteral(" allstring");
    // clear is an option like the others: after the comma, last.
    if (c.clear) options += QStringLiteral(" clear");
    *out = QStringLiteral("import workbook ") + path;
    // Each option brings its own leading blank, so the comma follows the path directly, as in `,
    // firstrow clear`.
    if (!options.isEmpty()) *out += QStringLiteral(",") + options;
    return true;
}
