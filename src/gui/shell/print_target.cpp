#include "gui/shell/print_target.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QPrinter>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/file_door.h"
#include "core/output.h"
#include "core/strutil.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/shell_alerts.h"
#include "interp/exec/input.h"

const kit_modal_window spt_modal{"PageSetup", {"okButton", "cancelButton", "Escape", "manager-close"}};
// Qt's own print panel, which every window's Print opens: its buttons have
// no names of ours, so they go by their titles.
const kit_modal_window spt_print_modal{"printPanel", {"Cancel", "Escape", "manager-close"}};

namespace {

// The destination's folder must exist for the path to name a file.
bool spt_path_ok(const std::string& path)
{
    if (path.empty() || path.back() == '/') return false;
    const QFileInfo fi(QString::fromStdString(path));
    if (fi.isDir()) return false;
    return QFileInfo(fi.absolutePath()).isDir();
}

}  // namespace

int32_t shell_pdf_target::open(const char* path, QPrinter* printer)
{
    // Room for a home folder in place of the ~.
    std::vector<char> expanded(std::string(path ? path : "").size() + 4096, 0);
    str_lcopy(expanded.data(), path ? path : "", expanded.size());
    util_expand_tilde_n(expanded.data(), expanded.size(), 0);
    dest = expanded.data();
    if (!spt_path_ok(dest)) return PRINT_ERR_BAD_PATH;
    // A fresh file beside the destination, made exclusively; the printer
    // writes it by name.
    file_dest where;
    if (file_dest_find(dest.c_str(), &where) != 0 || scratch.open(where, false) != 0) return PRINT_ERR_NO_STREAM;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(scratch.write_path()));
    return 0;
}

int32_t shell_pdf_target::open_or_report(const std::string& path, QPrinter* printer, bool alert)
{
    if (path.empty()) return 0;
    const int32_t e = open(path.c_str(), printer);
    if (e) shell_print_report_error(e, alert);
    return e;
}

bool shell_pdf_target::commit()
{
    if (scratch.write_path().empty()) return true;
    // The finished PDF gets the mode a new file of the user's would.
    return scratch.commit(file_user_mode(0)) == 0;
}

void shell_print_report_error(int32_t e, bool alert)
{
    if (alert) {
        char msg[64];
        snprintf(msg, sizeof msg, "Unable to print; system error=%ld", static_cast<long>(e));
        gui_msgbox(3, nullptr, msg, "");
        return;
    }
    // A print asked for from a window runs at the prompt: the note keeps
    // the prompt whole for the next line's echo.
    const input_note_scope notes;
    out_level_scope level(OUT_ERROR);
    input_note_apart("");
    out_textf("Unable to print; system error=%ld\n", static_cast<long>(e));
}

namespace {

// The layout chosen in the page-layout dialog, invalid until one is.
QPageLayout& spt_layout()
{
    static QPageLayout layout;
    return layout;
}

}  // namespace

void shell_page_setup_run(QWidget* parent)
{
    // The dialog's own printer carries the layout in and out. Qt's dialog
    // reads itself again once its run is over: it must outlive the run, so
    // it is this function's, never deleted as it closes.
    QPrinter printer(QPrinter::HighResolution);
    shell_page_layout_apply(&printer);
    QPageSetupDialog d(&printer, parent);
    d.setObjectName("PageSetup");
    // Qt's own buttons named as the program's are, so that scripts reach them.
    if (auto* box = d.findChild<QDialogButtonBox*>()) {
        if (QPushButton* b = box->button(QDialogButtonBox::Ok)) b->setObjectName("okButton");
        if (QPushButton* b = box->button(QDialogButtonBox::Cancel)) b->setObjectName("cancelButton");
    }
    kit_window_register("PageSetup", &d);
    if (kit_modal_run(&d) == QDialog::Accepted) spt_layout() = printer.pageLayout();
}

void shell_page_layout_apply(QPrinter* printer)
{
    if (printer && spt_layout().isValid()) printer->setPageLayout(spt_layout());
}
