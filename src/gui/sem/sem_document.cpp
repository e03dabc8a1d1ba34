/*
 * Saves, exports, prints and copies SEM diagrams, and puts the question about unsaved changes
 * before one is closed. Saving to a known path and saving through the panel both end in
 * sem_save_with_filename, which picks the writer by file type. The sheet form of the question
 * returns at once and goes on in a callback, so items and windows are held there by QPointer; the
 * modal form hands the answer back to its caller. Exports and printing draw with the canvas's own
 * context, so the workspace they change in it is put back afterwards. The window's actions and the
 * slots in gw_window lead to the same functions.
 */
#include "gui/sem/sem_document.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/events.h"
#include "graph/devices/gdev_pdf.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_files.h"
#include "gui/cmd/sem/sem_signal.h"
#include "gui/graphwindow/graph_save.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_graph_painter.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/print_graph.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_tab_item.h"
#include "gui/sem/sem_view.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

namespace {

// The item's property while its question about unsaved changes is up.
constexpr const char* kSdAsking = "semSaveQuestion";

// Null for a null item or one of another class, so callers test the result.
OVSEMTabItem* sd_item(OVGraphTabItem* it) { return qobject_cast<OVSEMTabItem*>(it); }

// A write that failed, as the graph windows report it: a sheet naming the file.
void sd_alert_unwritten(OVSEMTabItem* it, const QString& path)
{
    char msg[6000];
    kit_alert a;
    a.style = KIT_ALERT_CRITICAL;
    a.message = QString::fromUtf8(loc_format(msg, sizeof msg, "ui_ex", "GRAPH_MSGBOX_COULD_NOT_SAVE_GRAPH_MSGFMT", "%s",
                                             path.toUtf8().constData()));
    a.informative = localizedUIEXStringForCKey("MSGBOX_UNABLE_TO_WRITE_TO_FILE");
    a.buttons = {{localizedUIEXStringForCKey("BTN_OK"), 1, QStringLiteral("Return")}};
    kit_alert_sheet(a, it->window(), nullptr);
}

// The exports draw the diagram again for their own pages: the workspace
// the canvas and its gestures go by is kept as it was.
struct sd_keep_devrect {
    // A plain pointer: the context has to outlive the guard, whose scope decides when devrect
    // comes back.
    ginfodf* c;
    gr_rect r;
    explicit sd_keep_devrect(ginfodf* ctx) : c(ctx), r(ctx->devrect) {}
    ~sd_keep_devrect() { c->devrect = r; }
};

// After a save the close asked for goes on: the tab alone, or the window's
// diagrams one after another.
void sd_go_on_closing(QPointer<OVSEMTabItem> item, bool window_closing)
{
    // The item may have been deleted, or have left its window, by the time the save is done;
    // either ends the close quietly.
    if (!item) return;
    QPointer<OVSEMWindowController> w = OVSEMArrayController::controllerOf(item);
    if (!w) return;
    if (window_closing) {
        w->windowCloseGraphs();
        return;
    }
    w->performCloseTabViewItem(item);
}

// Carries out the sheet's answer: 1001 returns before anything is touched, 1000 goes to
// sem_save_graph_as, and any other number is taken as Don't Save. If the item or its context has
// gone meanwhile, nothing is done.
void sd_save_changes_answered(QPointer<OVSEMTabItem> item, int answer, bool window_closing)
{
    ginfodf* c = item ? item->ginfo() : nullptr;
    if (!c || answer == 1001) return;
    if (answer == 1000) {
        // A diagram with a path is saved there and stays open; one without
        // asks where, and the close goes on once it is saved.
        sem_save_graph_as(item, false, false, false, [item, window_closing] { sd_go_on_closing(item, window_closing); });
        return;
    }
    // The mark has to go before the close below: with dirty at 0, sem_need_to_save_changes answers
    // false and the same question does not come up again.
    c->sem.dirty = 0;
    if (OVSEMWindowController* w = OVSEMArrayController::controllerOf(item)) w->updateEdited();
    // Closed again once the question has gone: the diagram is unchanged now.
    QTimer::singleShot(0, qApp, [item, window_closing] {
        // The timer fires from the event loop after this function has returned, so item, context
        // and window are looked up afresh.
        if (!item || !item->ginfo()) return;
        QPointer<OVSEMWindowController> w = OVSEMArrayController::controllerOf(item);
        if (!w) return;
        // The window may go with its tab, which is why w is a QPointer and is tested again before
        // tabCount. With three tabs and window_closing set, this one is closed here and
        // windowCloseGraphs takes up the other two.
        w->performCloseTabViewItem(item);
        if (window_closing && w && w->tabCount() > 0) w->windowCloseGraphs();
    });
}

}  // namespace

// Shared by the sheet and the modal form, whose callers compare the answer with the button numbers
// set here. A null context gives the message an empty name.
kit_alert sem_save_changes_alert(const ginfodf* c)
{
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    char text[1024];
    a.message = stringWithOrvelString(
        loc_format(text, sizeof text, "ui_ex", "SEM_MSGBOX_CHANGED_BUT_NOT_SAVED_FMT", "%s", c ? c->name : ""));
    a.informative = localizedUIEXStringForCKey("MSGBOX_CONFIRM_SAVE_CHANGES");
    a.buttons = {{localizedUIEXStringForCKey("BTN_SAVE"), 1000, QStringLiteral("Return")},
                 {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")},
                 {localizedUIEXStringForCKey("BTN_DONT_SAVE"), 1002, QStringLiteral("Ctrl+D")}};
    return a;
}

bool sem_need_to_save_changes(OVSEMTabItem* it, bool window_closing)
{
    ginfodf* c = it ? it->ginfo() : nullptr;
    if (!c || !c->sem.dirty) return false;
    // A close asked again while the question is up waits for the same one.
    if (it->property(kSdAsking).toBool()) return true;
    // Set before the sheet goes up and cleared first thing in its answer, so that a close started
    // by the answer can ask anew. A call in between gets true without a second sheet, and the
    // window_closing of the first call stays in force.
    it->setProperty(kSdAsking, true);
    QPointer<OVSEMTabItem> item(it);
    kit_alert_sheet(sem_save_changes_alert(c), it->window(), [item, window_closing](int answer) {
        if (item) item->setProperty(kSdAsking, false);
        sd_save_changes_answered(item, answer, window_closing);
    });
    return true;
}

int sem_need_to_save_changes_modal(OVSEMTabItem* it)
{
    ginfodf* c = it ? it->ginfo() : nullptr;
    if (!c || !c->sem.dirty) return 1002;
    // The diagram's tab is brought to the front first, so that the user sees what the question is
    // about.
    if (OVSEMWindowController* w = OVSEMArrayController::controllerOf(it)) {
        w->selectTab(it);
        w->showFront();
    }
    return kit_alert_run(sem_save_changes_alert(c));
}

bool sem_destroy_graph_modal(OVSEMTabItem* it)
{
    ginfodf* c = it ? it->ginfo() : nullptr;
    if (!c) return true;
    const int answer = sem_need_to_save_changes_modal(it);
    if (answer == 1001) return false;
    if (answer == 1000) {
        // With modal true the result tells whether the diagram was written, so a cancelled panel
        // or a failed write keeps it open.
        if (!sem_save_graph_as(it, false, false, true)) return false;
    } else {
        // Reached with 1002, which stands for Don't Save and for an unchanged diagram alike. The
        // mark is cleared before the item is destroyed, so no unsaved changes are left to ask
        // about.
        c->sem.dirty = 0;
        if (OVSEMWindowController* w = OVSEMArrayController::controllerOf(it)) w->updateEdited();
    }
    OVSEMArrayController::sharedInstance()->destroyItem(it);
    return true;
}

bool sem_destroy_all_graphs()
{
    if (!OVSEMArrayController::exists()) return true;
    OVSEMArrayController* sem = OVSEMArrayController::sharedInstance();
    // The items are gathered before the first is destroyed, so the loop below does not walk a list
    // while closing diagrams. A QPointer turns null for an item deleted meanwhile, and that one is
    // passed over. With diagrams A, B and C and Cancel at B, A is closed, B and C stay, and the
    // result is false.
    QList<QPointer<OVGraphTabItem>> all;
    for (OVGraphTabItem* g : OVBaseGraphArrayController::graphs())
        if (g->collection() == sem) all.append(g);
    for (const QPointer<OVGraphTabItem>& g : all) {
        OVSEMTabItem* it = g ? sd_item(g) : nullptr;
        if (it && it->ginfo() && !sem_destroy_graph_modal(it)) return false;
    }
    return true;
}

// ---- saving ---------------------------------------------------------------------------------

bool sem_save_graph_as(OVSEMTabItem* it, bool save_as, bool filter, bool modal, const std::function<void()>& on_saved)
{
    ginfodf* c = it ? it->ginfo() : nullptr;
    if (!c || c->ed.busy) return false;
    // Without the model a diagram cannot be written: say so before asking
    // for a file name.
    if (!sem_model_ready_to_save()) return false;
    bool untitled = false;
    // An untitled diagram's name is no place to save to: it serves as the panel's suggestion, and
    // the panel comes up even for a plain Save.
    const QString name = it->canvas()->getSavedFilename(&untitled);
    if (untitled) save_as = true;
    // The known path: its extension decides, anything else is the diagram.
    if (!save_as) return sem_save_with_filename(it, name, 0);
    ov_filter_list filters;
    // A flat list of pairs, a text key and then its pattern, ended by null: entries 0 and 1 make
    // filter 0, entries 2 and 3 make filter 1. The order has to be kept, because the chosen
    // position goes on to sem_save_with_filename as item.
    const char* const* l = sem_file_types(filter);
    for (int i = 0; l[i]; i += 2) filters.push_back({localizedUIEXStringForCKey(l[i]), QString::fromLatin1(l[i + 1])});
    const QFileInfo fi(name);
    // For a name without a slash absolutePath would give the current directory; the panel gets an
    // empty folder instead.
    const QString dir = name.contains(QLatin1Char('/')) ? fi.absolutePath() : QString();
    const QString base = fi.fileName().isEmpty() ? localizedUIStringForCKey("FN_UNTITLED") : fi.fileName();
    int selected = 0;
    QString path;
    const bool chosen = runSavePanelWithTitle(localizedUIEXStringForCKey("SEM_TITLE_SAVE_SEM_PATH_DIAGRAM"), dir, base,
                                              &filters, &selected, &path);
    // The modal form offers the diagram alone: the pop-up is not read.
    if (modal) return chosen && sem_save_with_filename(it, path, 0);
    // on_saved waits for a write that succeeded, so a close hanging on it stops when the panel is
    // cancelled or the save fails.
    if (chosen && sem_save_with_filename(it, path, selected) && on_saved) on_saved();
    return true;
}

void sem_workspace_size(OVSEMTabItem* it, int* w, int* h)
{
    // The bounds may be fractional and are rounded to the nearest pixel: 640.5 by 479.4 gives 641
    // by 479.
    const QRectF r = it->canvas()->viewBounds();
    *w = static_cast<int>(std::lround(r.width()));
    *h = static_cast<int>(std::lround(r.height()));
}

int sem_save_bitmap(OVSEMTabItem* it, const char* path, int format, int quality)
{
    ginfodf* c = it->ginfo();
    int w = 0, h = 0;
    sem_workspace_size(it, &w, &h);
    // No size, no picture: a bitmap never falls back to another size.
    if (w < 1 || h < 1) return 1;
    const sd_keep_devrect keep(c);
    // The flag is up for this one drawing and is cleared whether or not the write succeeded; keep
    // restores devrect on return.
    c->sem.exporting_bitmap = 1;
    const int rc = gw_write_image_path(c, path, w, h, format, quality);
    c->sem.exporting_bitmap = 0;
    return rc;
}

bool sem_save_with_filename(OVSEMTabItem* it, const QString& path, int item)
{
    ginfodf* c = it ? it->ginfo() : nullptr;
    if (!c) return false;
    char fs[ORVEL_PATH_BUFFER];
    // The file writers take the converted path in fs, while alerts and the typed command use the
    // QString.
    if (!getOrvelFileSystemRepresentation(path, fs)) return false;
    const int type = sem_type_from_filename(fs, item);
    // Read before any writer runs, so it tells whether the file was there beforehand. The typed
    // export command is built with it.
    const bool exists = QFileInfo::exists(path);
    if (sem_type_is_diagram(type)) {
        // The path is the diagram's from now on, even when the model fails
        // to write it (it has said why).
        it->canvas()->setSavedPath(fs);
        return sem_save_diagram(c, fs) == 0;
    }
    if (type == SEM_FILE_PDF) {
        const sd_keep_devrect keep(c);
        if (gw_write_pdf_path(c, &c->stream, fs) == 0) return true;
        sd_alert_unwritten(it, path);
        return false;
    }
    // A negative format means the type is no bitmap; 0 is a valid format, hence the test for >= 0.
    if (const int format = sem_type_bitmap_format(type); format >= 0) {
        if (sem_save_bitmap(it, fs, format, sem_type_jpeg_quality(type)) == 0) return true;
        sd_alert_unwritten(it, path);
        return false;
    }
    // PostScript and EPS are the engine's to write: typed, so that the
    // Results show the command and its errors.
    QString quoted;
    if (!orvelQuotedCommandText(path, &quoted)) {
        gui_kit_beep();
        return false;
    }
    const std::string line = sem_export_command(type, quoted.toStdString(), exists);
    return !line.empty() && execStringAndEcho(QString::fromStdString(line), true);
}

// ---- printing and copying ---------------------------------------------------------------------

int sem_print_document(OVSEMTabItem* it, bool show_dialog)
{
    ginfodf* c = it ? it->ginfo() : nullptr;
    if (!c) return 1;
    // The printer settings of graphs (margins, scale, colour) for this
    // drawing only; the window's stay.
    const gipendf keep = c->out;
    const sd_keep_devrect rect(c);
    // Up until the print view returns, cancelled or not. The settings in c->out are put back
    // before the pen is reset, so the reset works with the window's settings again.
    c->sem.printing = 1;
    gr_dev_setup(c, GR_TARGET_PRINT);
    const int rc = OVGraphPrintView::printWithGInfo(c, show_dialog, it->window());
    c->out = keep;
    gr_ctx_reset_pen(c);
    c->complete = 1;
    c->sem.printing = 0;
    return rc;
}

// The caller owns the returned object. Without a diagram it is empty rather than null.
QMimeData* sem_copy_data(OVSEMTabItem* it)
{
    auto* data = new QMimeData;
    ginfodf* c = it ? it->ginfo() : nullptr;
    if (!c) return data;
    {
        const sd_keep_devrect keep(c);
        data->setData(QStringLiteral("application/pdf"), graph_pdf_for_copy(c));
    }
    if (kit_pref_bool("includeBitmapInClipboard")) {
        int w = 0, h = 0;
        sem_workspace_size(it, &w, &h);
        // An image of no size could not be painted on, so each side is at least 1 here, where
        // sem_save_bitmap refuses instead. An incomplete diagram leaves the picture plain white.
        QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
        img.fill(Qt::white);
        if (c->complete) {
            const sd_keep_devrect keep(c);
            c->sem.exporting_bitmap = 1;
            QPainter p(&img);
            kit_graph_replay(c, &p, img.width(), img.height());
            p.end();
            c->sem.exporting_bitmap = 0;
            c->complete = 1;
        }
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        data->setData(QStringLiteral("image/png"), png);
    }
    return data;
}

void sem_copy(OVSEMTabItem* it)
{
    // Unless the diagram is completely drawn, the clipboard keeps what it had. The clipboard takes
    // ownership of the data.
    if (it && it->ginfo() && it->ginfo()->complete) QApplication::clipboard()->setMimeData(sem_copy_data(it));
}

namespace {

// What the slots held before sem_document_install; graphs that are not SEM diagrams are passed on
// to these.
void (*sd_next_copy)(ginfodf* c) = nullptr;
int32_t (*sd_next_print)(ginfodf* c, int no_dialog) = nullptr;

// Finds the tab item of a context, but answers null unless the item belongs to the SEM collection.
// That null is how the two slots below tell other graphs apart.
OVSEMTabItem* sd_item_of(const ginfodf* c)
{
    OVGraphTabItem* it = c ? OVGraphArrayController::itemOf(c) : nullptr;
    return it && OVSEMArrayController::exists() && it->collection() == OVSEMArrayController::sharedInstance()
               ? sd_item(it)
               : nullptr;
}

void sd_engine_copy(ginfodf* c)
{
    if (OVSEMTabItem* it = sd_item_of(c)) return sem_copy(it);
    if (sd_next_copy) sd_next_copy(c);
}

int32_t sd_engine_print(ginfodf* c, int no_dialog)
{
    if (OVSEMTabItem* it = sd_item_of(c)) {
        // The engine's flag says "no dialog", the function's "show dialog", so it is turned round:
        // 0 shows the panel.
        const int rc = sem_print_document(it, no_dialog == 0);
        return rc == 1 ? 0 : rc;  // cancelled is no error
    }
    return sd_next_print ? sd_next_print(c, no_dialog) : 0;
}

}  // namespace

void sem_document_install()
{
    // A second call must not get past this line: sd_engine_copy would be stored as its own
    // successor and call itself without end for any other graph.
    if (gw_window.graph_copy == sd_engine_copy) return;
    sd_next_copy = gw_window.graph_copy;
    sd_next_print = gw_window.graph_print;
    gw_window.graph_copy = sd_engine_copy;
    gw_window.graph_print = sd_engine_print;
}

void sem_document_actions(OVSEMWindowController* w)
{
    // Looked up each time an action is checked or triggered, so the actions follow the tab
    // selection.
    const auto selected = [w] { return sd_item(w->selectedItem()); };
    const auto enabled = [selected](QAction*) {
        OVSEMTabItem* it = selected();
        return it && it->ginfo();
    };
    QAction* save_as = kit_window_action(w->window(), w, "saveDocumentAs", QKeySequence(), enabled, [selected] {
        if (OVSEMTabItem* it = selected()) sem_save_graph_as(it, true, true, false);
    });
    sem_mark_item(save_as, QStringLiteral("saveDocumentAs"));
    kit_window_action(w->window(), w, "printDocument", QKeySequence::Print, enabled, [selected] {
        if (OVSEMTabItem* it = selected()) sem_print_document(it);
    });
    kit_window_action(w->window(), w, "copy", QKeySequence(), enabled, [selected] {
        if (OVSEMTabItem* it = selected()) sem_copy(it);
    });
}
