#include "gui/shell/shell_types.h"

const QStringList& ov_readable_types()
{
    static const QStringList t = {"do",  "ado", "ovhlp", "hlp", "ihlp", "dlg",    "idlg",  "trelm",
                                  "dct", "txt", "log",   "ovtx", "ovbcal", "class", "scheme"};
    return t;
}

const QStringList& ov_unreadable_types()
{
    static const QStringList t = {"dta", "ovpr", "gph", "ovsem"};
    return t;
}

const QStringList& ov_known_orvel_types()
{
    static const QStringList t = [] {
        QStringList all = ov_readable_types() + ov_unreadable_types();
        all.removeAll(QStringLiteral("txt"));
        return all;
    }();
    return t;
}
