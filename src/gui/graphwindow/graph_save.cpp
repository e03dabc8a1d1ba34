/*
 * Writes a view's graph to a file and then lets a close or editor stop that waited on the save go
 * on. The view's Save, the window's Save and the engine's hook all lead to graph_save_as, which
 * settles the name, has graph_save_with_filename pick the writer, and gives the outcome to
 * graph_post_process_save. The pending close lives partly in the view's close state and partly in
 * its window's flag, reached through the hooks that graph_save_install fills. Once the name is
 * known, each way out of graph_save_as either continues that close or clears it.
 */
#include "gui/graphwindow/graph_save.h"

#include <QFileInfo>
#include <QWidget>

#include "core/key_ring.h"
#include "core/strutil.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_pdf.h"
#include "graph/devices/gdev_saveas.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/hooks.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_beep.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

// The members start out empty, and calling an empty std::function throws, so each call tests its
// member first.
graph_save_window graph_save_window_hooks;

namespace {

// The critical alert of a save that failed, as a sheet of the view's window.
void gs_alert(OVGraphView* v, const QString& path, const char* why)
{
    char msg[6000];
    kit_alert a;
    a.style = KIT_ALERT_CRITICAL;
    // The UTF-8 copy of the path is a temporary that lives until the statement ends, long enough
    // for loc_format to read it.
    a.message = QString::fromUtf8(loc_format(msg, sizeof msg, "ui_ex", "GRAPH_MSGBOX_COULD_NOT_SAVE_GRAPH_MSGFMT", "%s",
                                             path.toUtf8().constData()));
    // The reason arrives as a message key, not as text, so callers must pass a key too.
    a.informative = localizedUIEXStringForCKey(why);
    a.buttons = {{localizedUIEXStringForCKey("BTN_OK"), 1, QStringLiteral("Return")}};
    kit_alert_sheet(a, v->window(), nullptr);
}

// Both JPEG choices become one image format, so the writer is also given the quality that
// gw_save_jpeg_quality takes from the original choice.
int gs_bitmap_format(int f)
{
    switch (f) {
    case GW_SAVE_GIF: return GW_IMAGE_GIF;
    case GW_SAVE_JPEG_HIGH:
    case GW_SAVE_JPEG_MAX: return GW_IMAGE_JPEG;
    case GW_SAVE_TIFF: return GW_IMAGE_TIFF;
    default: return GW_IMAGE_PNG;
    }
}

// Null when the view represents something other than a tab item; gs_controller then answers with
// no controller.
OVGraphTabItem* gs_item(OVGraphView* v) { return qobject_cast<OVGraphTabItem*>(v->representedObject()); }

OVGraphWindowController* gs_controller(OVGraphView* v)
{
    OVGraphTabItem* it = gs_item(v);
    return it ? it->controller() : nullptr;
}

// A context with no view, or with another kind of view, casts to null and the request is passed
// over.
void gs_save_graph_as(ginfodf* c, int ask)
{
    if (auto* v = dynamic_cast<OVGraphView*>(OVGraphDrawView::viewOf(c))) graph_save_as(v, ask != 0, gr_ctx_has_name(c) != 0);
}

}  // namespace

// Both halves of a pending close are dropped together. If either stayed set, a later unrelated
// save would set off the old close.
void graph_reset_close_flags(OVGraphView* v)
{
    if (graph_save_window_hooks.clearCloseWindow) graph_save_window_hooks.clearCloseWindow(v);
    v->setCloseState(0);
}

// At most one waiting action runs, the window's close before the tab's and the tab's before the
// editor's stop. With a close state of 6 (bits 2 and 4) and no window close pending, only the
// tab's close is called.
void graph_post_process_save(OVGraphView* v, bool saved)
{
    // A close that waited for the save must not go on when it failed: the
    // graph's edits would be lost.
    if (!saved) return graph_reset_close_flags(v);
    const graph_save_window& w = graph_save_window_hooks;
    if (w.closeWindowPending && w.closeWindowPending(v)) {
        // Reset before the close is requested, because the close may take the view with it; v is
        // not used after performClose.
        graph_reset_close_flags(v);
        if (w.performClose) w.performClose(v);
    } else if (v->closeState() & 2) {
        if (w.performCloseTab) w.performCloseTab(v);
    } else if (v->closeState() & 4) {
        if (w.stopEditor) w.stopEditor(v);
    }
}

bool graph_save_with_filename(OVGraphView* v, const QString& path, int choice)
{
    ginfodf* c = v->ginfo();
    if (!c) return false;
    char fs[PATH_MAX_ORVEL];
    if (!getOrvelFileSystemRepresentation(path, fs)) return false;
    const bool named = gr_ctx_has_name(c) != 0;
    const int format = gw_save_format_of(gw_save_type_from_filename(fs, choice, named), named);
    // Looked up before any writer runs, since afterwards the file would be there either way.
    const bool exists = QFileInfo::exists(path);
    if (format == GW_SAVE_LIVE || format == GW_SAVE_PS || format == GW_SAVE_EPS_PREVIEW || format == GW_SAVE_EPS) {
        QString quoted;
        if (!orvelQuotedCommandText(path, &quoted)) {
            gui_kit_beep();
            return false;
        }
        const std::string cmd = gw_save_command(format, c->name, quoted.toStdString(), exists);
        // PostScript and EPS leave here without setSavedPath, as PDF and bitmaps do below, so an
        // export does not change the view's saved path.
        if (format != GW_SAVE_LIVE) return execStringAndEcho(QString::fromStdString(cmd), true);
        // With the editor on, the command runs to its end here, and a nonzero rc counts as a
        // failed save, which makes graph_save_as drop a waiting close.
        if (c->editor_on) {
            int32_t rc = 0;
            if (!execStringBlockingAndEcho(QString::fromStdString(cmd), true, &rc) || rc != 0) return false;
        } else {
            // Typed, so that the Results echo it as the user's own command;
            // a command the queue cannot hold whole is not typed at all.
            if (key_push_command(cmd.c_str(), 0) != 0) return false;
        }
        v->setSavedPath(fs);
        return true;
    }
    if (format == GW_SAVE_PDF) {
        if (gw_write_pdf_path(c, &c->stream, fs) == 0) return true;
        gs_alert(v, path, "MSGBOX_UNABLE_TO_WRITE_TO_FILE");
        return false;
    }
    // The range test relies on the bitmap formats being numbered together from PNG to TIFF; one
    // placed outside it would fall through to the as-is writer.
    if (format >= GW_SAVE_PNG && format <= GW_SAVE_TIFF) {
        // A picture as translate writes it, never the window's pixels.
        if (gw_write_export_image_path(c, fs, gs_bitmap_format(format), gw_save_jpeg_quality(format)) == 0) return true;
        gs_alert(v, path, "MSGBOX_UNABLE_TO_WRITE_TO_FILE");
        return false;
    }
    const char* why = nullptr;
    if (gw_write_asis_path(c, fs, &why) != 0) {
        gs_alert(v, path, why);
        return false;
    }
    v->setSavedPath(fs);
    return true;
}

bool graph_save_as(OVGraphView* v, bool ask, bool filter)
{
    ginfodf* c = v ? v->ginfo() : nullptr;
    if (!c || c->ed.busy) return false;
    bool untitled = false;
    const QString name = v->getSavedFilename(&untitled);
    if (untitled) ask = true;
    if (!ask) {
        // No panel was shown, so there is no chosen list entry and 0 stands in for it.
        const bool ok = graph_save_with_filename(v, name, 0);
        graph_post_process_save(v, ok);
        return ok;
    }
    ov_filter_list filters;
    const char* const* l = gw_save_filters(gr_ctx_has_name(c) != 0, filter);
    // The list is flat and ends with a null: a label key, then its pattern. The pair at l[4] and
    // l[5] thus becomes filter 2, counted from 0 as selected is.
    for (int i = 0; l[i]; i += 2) filters.push_back({localizedUIEXStringForCKey(l[i]), QString::fromLatin1(l[i + 1])});
    const QFileInfo fi(name);
    // A name such as /data/fig1.gph opens the panel in /data with fig1.gph filled in, while a bare
    // fig1 passes no folder.
    const QString dir = name.contains('/') ? fi.absolutePath() : QString();
    const QString base = fi.fileName().isEmpty() ? QStringLiteral("Graph") : fi.fileName();
    int selected = 0;
    QString path;
    if (!runSavePanelWithTitle(localizedUIEXStringForCKey("SAVE_TITLE_SAVE_GRAPH"), dir, base, &filters, &selected,
                               &path)) {
        // Cancelling the panel also cancels the close that asked for the save.
        graph_reset_close_flags(v);
        return false;
    }
    const bool ok = graph_save_with_filename(v, path, selected);
    graph_post_process_save(v, ok);
    return ok;
}

QByteArray graph_pdf_for_copy(ginfodf* c)
{
    if (!c) return QByteArray();
    // The copy draws with the copy settings through its own state: the
    // window keeps drawing with its own meanwhile.
    gw_export_state dev = gw_export_state_for(c, GR_TARGET_BITMAP);
    std::string pdf;
    gw_graph_pdf(c, &c->stream, &dev, &pdf);
    return QByteArray::fromStdString(pdf);
}


bool graph_save_view(OVGraphView* v, bool ask)
{
    ginfodf* c = v ? v->ginfo() : nullptr;
    return c && graph_save_as(v, ask, true);
}

bool graph_save_selected(OVGraphWindowController* w, bool ask)
{
    OVGraphTabItem* it = w ? w->selectedItem() : nullptr;
    // A selected tab holding another kind of view casts to null, which graph_save_view answers
    // with false.
    return it && graph_save_view(dynamic_cast<OVGraphView*>(it->view()), ask);
}

void graph_save_install()
{
    OVGraphView::pdfRenderer = graph_pdf_for_copy;
    gw_window.graph_save_as = gs_save_graph_as;
    graph_save_window& h = graph_save_window_hooks;
    // The controller is looked up from the view at each call, not captured, because a tab can be
    // dragged into another window.
    h.closeWindowPending = [](OVGraphView* v) {
        OVGraphWindowController* w = gs_controller(v);
        return w && w->closeWindow();
    };
    h.clearCloseWindow = [](OVGraphView* v) {
        if (OVGraphWindowController* w = gs_controller(v)) w->setCloseWindow(false);
    };
    h.performClose = [](OVGraphView* v) {
        if (QWidget* win = v->window()) win->close();
    };
    h.performCloseTab = [](OVGraphView* v) {
        if (OVGraphWindowController* w = gs_controller(v)) w->performCloseTabViewItem(gs_item(v));
    };
}
