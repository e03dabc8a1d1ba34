/*
 * Turns the graph editor on and off for a graph context and carries commands between the window's
 * menus, palette and overlay and the drawing engine. Starts and stops pass through
 * ge_setup_graph_editor, which runs ge_start or ge_stop on the state kept for that context. Engine
 * callbacks arrive through function slots in gw_window that graph_editor_install fills, and
 * several pass the call on to the earlier handler when the graph has no overlay. User actions go
 * the other way, as typed commands or gr_ed_send calls. A stop that must wait for a save returns
 * false with bit 4 set in the view's close state, and the save's end queues the stop again.
 */
#include "gui/graphwindow/graph_editor.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unordered_map>

#include "core/events.h"
#include "core/strutil.h"
#include "dialog/dlg_open.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_events.h"
#include "graph/editor/ed_pointer.h"
#include "graph/editor/ed_state.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/ge_browser.h"
#include "gui/graphwindow/ge_palette.h"
#include "gui/graphwindow/graph_overlay.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_save.h"
#include "gui/graphwindow/graph_save_recording.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/view_menu.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "interp/exec/prefix.h"
#include "interp/sys/searchpath.h"

namespace {

// What the window keeps for a graph while its editor is on.
struct ge_state {
    // The popup menu belongs to the view it opens on, so it can be deleted with that view; the
    // QPointer then reads null instead of dangling.
    QPointer<QMenu> menu;
    // True from the creation of the context menu until geh_show_context_menu pops it up.
    bool creating = false;
    // True while ge_start or ge_stop runs for this graph; a nested request to start or stop then
    // returns false at once.
    bool in_setup = false;
    // Left invalid when the editor starts with no window or in full screen, and ge_stop then
    // restores no size.
    QSize old_size;
    // The value gui_state had before ge_start changed it, put back by ge_stop.
    int32_t old_gui_state = 0;
};

// Entries are keyed by the context's address and outlive an editor session; geh_graph_destroy
// erases them. Insertion into an unordered_map leaves references to its elements valid, so a
// ge_state reference may be held while another graph gets an entry.
std::unordered_map<const ginfodf*, ge_state>& ge_states()
{
    // Built on first use, so it does not depend on the order in which static objects of different
    // files are initialised.
    static std::unordered_map<const ginfodf*, ge_state> m;
    return m;
}

// The current recording, kept while the program runs.
std::string g_current_recording;

// Null both when no view shows the context and when the view is another kind of drawing view, so
// callers test the result.
OVGraphView* ge_view_of(const ginfodf* c) { return dynamic_cast<OVGraphView*>(OVGraphDrawView::viewOf(c)); }

// Goes from context to view to tab item to controller; a missing link, or a represented object
// that is no tab item, gives null.
OVGraphWindowController* ge_controller_of(const ginfodf* c)
{
    OVGraphView* v = ge_view_of(c);
    auto* item = v ? qobject_cast<OVGraphTabItem*>(v->representedObject()) : nullptr;
    return item ? item->controller() : nullptr;
}

// The top-level window that holds the view, not the view itself; null when the graph has no view.
QWidget* ge_window_of(const ginfodf* c)
{
    OVGraphView* v = ge_view_of(c);
    return v ? v->window() : nullptr;
}

// A formatted text of a table with one argument; a session, which loads
// no table, shows "KEY arg".
QString ge_fmt1(const QString& pattern, const char* key, const QString& arg)
{
    // A pattern equal to its own key means that no text was found, so the argument is appended:
    // key "K" with "fig" gives "K fig".
    if (pattern == QString::fromUtf8(key)) return pattern + QLatin1Char(' ') + arg;
    QString out = pattern;
    // Texts shared with the windows that format through the tables' own
    // formatter hold {0} where this one holds %s.
    const qsizetype at = out.indexOf(QLatin1String("%s"));
    // One placeholder style is used per text: {0} wins and is replaced wherever it occurs, %s is
    // replaced at its first place, and %@ is the last resort. "Save %s?" with "fig" gives "Save
    // fig?". A text with none of them comes back unchanged and the argument is lost. Because a
    // single branch runs, an argument that itself contains %s is not substituted again.
    if (out.contains(QLatin1String("{0}"))) out.replace(QLatin1String("{0}"), arg);
    else if (at >= 0) out.replace(at, 2, arg);
    else out.replace(QLatin1String("%@"), arg);
    return out;
}

QString ui_ex_fmt(const char* key, const QString& arg) { return ge_fmt1(localizedUIEXStringForCKey(key), key, arg); }

// Expands ".name.member" through the class system, for example ".g.recorder.arrnels" for a graph
// named g. An error gives an empty string, which callers that use atoi read as 0.
std::string ge_member_text(const ginfodf* c, const char* member)
{
    int32_t rc = 0;
    const std::string v = cls_macroexpand((std::string(".") + c->name + "." + member).c_str(), &rc);
    return rc ? std::string() : v;
}

// Runs the text as if typed, echoed as gr_ed_echo says; nothing is returned, so callers cannot
// learn whether the command succeeded.
void ge_type_command(const std::string& text) { exec_type_in(text.c_str(), gr_ed_echo()); }

// An absent preference gives the default, but text that is no number gives 0 through atoi, so
// callers bound the result; ge_start takes the larger of it and the window's minimum.
int ge_pref_int(const char* key, int dflt)
{
    const std::string v = kit_pref_value(key);
    return v.empty() ? dflt : atoi(v.c_str());
}

// Takes its answer from the context being edited, so ge_start calls it after the overlay is set
// and ge_stop after editor_on is cleared, when it finds no context and turns both items off.
void set_undo_redo_enabled()
{
    OVGraphMenuDelegate* d = OVGraphMenuDelegate::sharedInstance();
    ginfodf* c = nullptr;
    for (auto& [ctx, st] : ge_states())
        if (ctx->editor_on) c = const_cast<ginfodf*>(ctx);
    // Undo and redo are refused during a recording; the menu validators and the palette's handlers
    // hold to the same rule and have to change together with this one.
    const bool rec = c && c->ed.recording;
    d->undoMenuItem()->setEnabled(c && gw_overlay_of(c) && c->ed.can_undo && !rec);
    d->redoMenuItem()->setEnabled(c && gw_overlay_of(c) && c->ed.can_redo && !rec);
}

// Finds the running editor by its flag rather than by presence in the map, since entries stay
// behind after an editor stops. A context is entered in the map before its flag can be set by
// ge_start, so a started one is found here.
ginfodf* editing_context()
{
    // The keys are const because lookups start from const contexts; the cast gives back the
    // writable pointer that the engine calls need.
    for (auto& [ctx, st] : ge_states())
        if (ctx->editor_on) return const_cast<ginfodf*>(ctx);
    return nullptr;
}

// The graph window in front (the key window), or null when another kind
// of window is: the Graph menu's window items act on its selected graph.
OVGraphWindowController* key_graph_window()
{
    QWidget* key = kit_key_window();
    if (!key) return nullptr;
    // Matching against the list of graph windows keeps a dialog or another kind of window in front
    // from being taken for a graph window.
    for (OVGraphWindowController* w : OVGraphArrayController::windowControllers())
        if (w->window() == key) return w;
    return nullptr;
}

// Null when the front window is no graph window, or when that window has no selected graph.
ginfodf* key_graph()
{
    OVGraphWindowController* w = key_graph_window();
    return w ? w->selectedGInfo() : nullptr;
}

// The need of the items that start the editor, or act in it, for the graph
// they act on: the one being edited, else the one in front.
kit_need front_graph_edit_need()
{
    ginfodf* c = editing_context();
    return ge_edit_need(c ? c : key_graph());
}

}  // namespace

// Sets the buttons from the engine's flags, which are the authority. The test for an existing
// palette comes first because sharedInstance is not to be called merely to update buttons nobody
// has asked for.
void ge_sync_record_button(const ginfodf* c)
{
    if (!OVGEToolbar::exists() || !c) return;
    OVGEToolbar* p = OVGEToolbar::sharedInstance();
    p->record()->setChecked(c->ed.recording != 0);
    // A pause flag without a recording shows as not paused.
    p->pause()->setChecked(c->ed.recording && c->ed.paused);
}

namespace {

// Ends a recording without giving a file name, unlike ge_save_recording, which passes the path to
// the same RecorderEnd. Used when nothing was recorded or the user chose not to save.
void ge_end_recording(ginfodf* c)
{
    int32_t rc = 0;
    exec_from_gui((std::string(".") + c->name + ".RecorderEnd").c_str(), &rc, gr_ed_echo());
    c->ed.recording = c->ed.paused = 0;
    ge_sync_record_button(c);
}

// The palette's record and pause buttons: the wanted state is the
// button's; a busy editor snaps the button back.
void ge_record_clicked()
{
    ginfodf* c = editing_context();
    if (!c) return;
    QAbstractButton* b = OVGEToolbar::sharedInstance()->record();
    // The click has already changed the button, so its checked state is the state wanted, not the
    // one in force.
    const bool want = b->isChecked();
    if (c->ed.busy) return b->setChecked(!want);
    // The flag already agrees with the button, so there is nothing to start or stop; a second
    // start would otherwise run for the same recording.
    if (want == (c->ed.recording != 0)) return;
    if (want) {
        b->setToolTip(localizedUIEXStringForCKey("GRAPH_BTN_STOP_RECORDING_TIP"));
        // Starting is no more than raising the flag here; no command is sent.
        c->ed.recording = 1;
        return;
    }
    b->setToolTip(localizedUIEXStringForCKey("GRAPH_BTN_START_RECORDING_TIP"));
    // This may only open the save sheet, in which case the recording flag stays set until the save
    // or the end of the recording clears it.
    ge_stop_recording(c);
}

void ge_pause_clicked()
{
    ginfodf* c = editing_context();
    if (!c) return;
    QAbstractButton* b = OVGEToolbar::sharedInstance()->pause();
    const bool want = b->isChecked();
    if (c->ed.busy) return b->setChecked(!want);
    if (want == (c->ed.paused != 0)) return;
    b->setToolTip(localizedUIEXStringForCKey(want ? "GRAPH_BTN_UNPAUSE_RECORDING_TIP" : "GRAPH_BTN_PAUSE_RECORDING_TIP"));
    c->ed.paused = want ? 1 : 0;
}

void ge_connect_palette()
{
    // Connections to lambdas cannot be made unique by Qt, so a flag keeps later editor starts from
    // adding a second set. With two sets one click on Undo would type gr_undo twice.
    static bool done = false;
    if (done) return;
    done = true;
    OVGEToolbar* p = OVGEToolbar::sharedInstance();
    QObject::connect(p, &OVGEToolbar::recordClicked, p, [] { ge_record_clicked(); });
    QObject::connect(p, &OVGEToolbar::pauseClicked, p, [] { ge_pause_clicked(); });
    // The handlers look up the graph being edited at the time of the click, so one set of
    // connections serves every graph edited later.
    QObject::connect(p, &OVGEToolbar::undoClicked, p, [] {
        ginfodf* c = editing_context();
        if (c && !c->ed.recording) ge_type_command("gr_undo");
    });
    QObject::connect(p, &OVGEToolbar::redoClicked, p, [] {
        ginfodf* c = editing_context();
        if (c && !c->ed.recording) ge_type_command("gr_redo");
    });
    QObject::connect(p, &OVGEToolbar::deselectClicked, p, [] {
        if (ginfodf* c = editing_context()) gr_ed_send_clear_selection(c, gr_ed_echo());
    });
    // Only the stored preference is flipped here; the browser is not touched directly.
    QObject::connect(p, &OVGEToolbar::browserClicked, p,
                     [] { kit_pref_set_bool("gphShowBrowser", !kit_pref_bool("gphShowBrowser")); });
}

// The handler that was in gw_window.graph_destroy before ge_start wrapped it; null until the first
// editor starts.
void (*geh_prev_destroy)(ginfodf*) = nullptr;
void geh_graph_destroy(ginfodf* c);

// ---- start and stop --------------------------------------------------------------------

}  // namespace

// A graph counts as live when it has a name; the missing text is then empty, which is what
// ge_start tests. For an unnamed graph the text is the reason shown for the item being off. A null
// context yields a need with nothing in it.
kit_need ge_edit_need(const ginfodf* c)
{
    if (!c) return {};
    // Only the graph command's programs draw a graph the editor can
    // change, and they do not ship.
    return {"live-graph", c->name[0] ? QString() : localizedUIEXStringForCKey("GRAPH_EDITOR_NOT_LIVE_GRAPH_TIP")};
}

// Gives an invalid QSize when the editor is off, and also when it was started in full screen or
// without a window, so callers check isValid before use.
QSize ge_size_without_editor(const ginfodf* c)
{
    if (!c || !c->editor_on) return QSize();
    const auto it = ge_states().find(c);
    return it == ge_states().end() ? QSize() : it->second.old_size;
}

namespace {

// Runs in a fixed order: the checks, OpenEditor, the saved state, the panes, the palette, the
// size, the overlay and last the menus. The two ways to return false come before any of the saved
// state or the window is changed, so a refused start has nothing to undo.
bool ge_start(ginfodf* c, ge_state& st)
{
    QWidget* win = ge_window_of(c);
    if (!ge_edit_need(c).missing.isEmpty()) {
        // The items that start the editor are off for such a graph; one
        // reached all the same says why rather than "draw it again".
        gui_msgbox(3, win, localizedUIEXStringForCKey("GRAPH_MSGBOX_NOT_LIVE_GRAPH_CANNOT_EDIT").toUtf8().constData(),
                   localizedUIEXStringForCKey("GRAPH_MSGBOX_NOT_LIVE_GRAPH_CANNOT_EDIT_INFO").toUtf8().constData());
        return false;
    }
    // OpenEditor runs at once, or is refused while the engine is busy (a
    // running command's starteditor included); at a debug level it is typed.
    c->editor_on = gr_ed_send_open_editor(c, gr_ed_echo());
    // The engine refused; gui_state, the window and the menus are still as they were.
    if (!c->editor_on) return false;
    st.old_gui_state = gui_state;
    // Nonzero while the editor runs, which keeps the menu from starting another one, since that
    // start needs gui_state to be 0.
    gui_state = 3;
    // The size to give back is the one before the panes join: the window
    // may grow a pixel to hold their rows before it takes the editor's size.
    st.old_size = win && !win->isFullScreen() ? win->size() : QSize();
    // At a nonzero debug level the application is not made modal, so its other windows stay usable
    // during the session.
    if (gr_ed_debug == 0)
        if (OVAppDelegate* app = OVAppDelegate::sharedInstance()) app->makeModal(true);
    // The palette, the contextual toolbar and the browser join the window;
    // the tool the graph had is handed back to its programs, and its
    // objects fill the browser.
    ge_panes_attach(ge_controller_of(c), c);
    ge_connect_palette();
    // A palette shared between graphs may still show the state of the last one edited, so it is
    // set from this graph's flags.
    ge_sync_record_button(c);
    gr_ed_send_mode_change(c, gr_ed_echo());
    gr_ed_send_browser_open(c, gr_ed_echo());
    // The graph's destruction stops the overlay's timers first; wrapped now,
    // once every window layer has filled its slot.
    if (gw_window.graph_destroy != geh_graph_destroy) {
        // The earlier handler is saved before the slot is overwritten, and the test above lets
        // this happen just once. Saving on a second start would make geh_graph_destroy its own
        // predecessor, and destroying a graph would recurse without end.
        geh_prev_destroy = gw_window.graph_destroy;
        gw_window.graph_destroy = geh_graph_destroy;
    }
    if (win && !win->isFullScreen()) {
        const QSize min = win->minimumSize();
        // The remembered size never goes below the window's minimum. With a minimum of 900 by 500
        // and stored sizes of 800 and 600 the window becomes 900 by 600.
        const QSize want(std::max(min.width(), ge_pref_int("gphEditorWidth", 800)),
                         std::max(min.height(), ge_pref_int("gphEditorHeight", 600)));
        // The top edge stays: a resize keeps the window's origin.
        win->resize(want);
    }
    if (OVGraphView* v = ge_view_of(c)) {
        // The overlay is made with the view as its parent and then registered for the context;
        // from here on gw_overlay_of finds it and the slots direct cursor, mouse and timer calls
        // to it.
        auto* o = new OVGraphOverlayView(v, c);
        gw_overlay_set(c, o);
    }
    if (win)
        win->setWindowTitle(ge_fmt1(localizedUIStringForCKey("GRAPH_EDITOR_TITLE_FMT"), "GRAPH_EDITOR_TITLE_FMT",
                                 QString::fromUtf8(c->name)));
    // Disables the object items left over from an earlier session until the engine names new ones.
    gw_clear_context_menu(c);
    ge_populate_play_menu();
    OVGraphMenuDelegate::sharedInstance()->graphEditorMenuItem()->setText(
        localizedMenuStringForCKey("FILE_STOP_GRAPH_EDITOR"));
    // Needs the overlay registered above, because both items stay off for a context without one.
    set_undo_redo_enabled();
    return true;
}

// The question before an editor with unsaved changes stops: false when the
// editor stays on (for now or for good).
bool ge_ask_save(ginfodf* c)
{
    // Fetched before the question, and may be null; the save branch cannot go on without a view
    // and then leaves the editor running.
    OVGraphView* v = ge_view_of(c);
    const QString info = ui_ex_fmt("MSGBOX_CONFIRM_SAVE_CHANGES_FMT", QString::fromUtf8(c->name));
    // The UTF-8 texts are kept in named arrays because the message box takes plain char pointers,
    // which must stay valid for the length of the call.
    const QByteArray msg = localizedUIEXStringForCKey("GRAPH_MSGBOX_CHANGED_BUT_NOT_SAVED").toUtf8();
    const QByteArray save = localizedUIEXStringForCKey("BTN_SAVE").toUtf8();
    const QByteArray cancel = localizedUIEXStringForCKey("BTN_CANCEL").toUtf8();
    const QByteArray dont = localizedUIEXStringForCKey("BTN_DONT_SAVE").toUtf8();
    // The result is the index of the button in the list: 0 saves, 1 cancels and 2 drops the
    // changes.
    const int r = gui_msgbox(2, ge_window_of(c), msg.constData(), info.toUtf8().constData(),
                             {save.constData(), cancel.constData(), dont.constData()});
    if (r == 0) {
        if (!v) return false;
        // Bit 4 records that a stop is waiting for a save. It is set before the save begins so
        // that the save's end can find it, and the other bits, which tell of a pending close, are
        // kept.
        v->setCloseState(v->closeState() | 4);
        // The stop goes on from the save's end, and only when it saved.
        graph_save_as(v, false, false);
        return false;
    }
    if (r == 2) {
        // The changes are given up, so the graph is marked unmodified and the caller may go on
        // with the stop.
        gr_ed_set_dirty(c, 0);
        if (QWidget* w = ge_window_of(c)) w->setWindowModified(false);
        return true;
    }
    // A cancel also cancels the close of the tab or window that may have asked for the stop; flags
    // left set would close it at the next stop.
    if (v) graph_reset_close_flags(v);
    return false;
}

// First come the questions, which may refuse, then the teardown, which does not. Up to gr_ed_reset
// a return of false leaves the editor on; past it the function runs to its end and returns true.
bool ge_stop(ginfodf* c, ge_state& st)
{
    if (c->ed.recording) {
        // Something recorded waits to be saved first.
        const std::string n = ge_member_text(c, "recorder.arrnels");
        // An empty recorder, or a member that cannot be read, counts as 0 and is ended without a
        // question.
        if (atoi(n.c_str()) > 0) {
            const QByteArray msg = localizedUIEXStringForCKey("GRAPH_MSGBOX_RECORDING_HAS_NOT_BEEN_SAVED").toUtf8();
            const QByteArray info = localizedUIEXStringForCKey("MSGBOX_CONFIRM_SAVE_CHANGES").toUtf8();
            const QByteArray save = localizedUIEXStringForCKey("BTN_SAVE").toUtf8();
            const QByteArray cancel = localizedUIEXStringForCKey("BTN_CANCEL").toUtf8();
            const QByteArray dont = localizedUIEXStringForCKey("BTN_DONT_SAVE").toUtf8();
            const int r = gui_msgbox(2, ge_window_of(c), msg.constData(), info.constData(),
                                     {save.constData(), cancel.constData(), dont.constData()});
            OVGraphView* v = ge_view_of(c);
            // Without a view there is no close state to mark, so a save answer falls through to
            // the next test and leaves the editor on, as a cancel does.
            if (r == 0 && v) {
                // The editor stops once the recording is saved.
                v->setCloseState(v->closeState() | 4);
                OVGraphSaveRecordingWindowController::beginSheetForWindow(ge_window_of(c), c);
                return false;
            }
            // Only the third button drops the recording; the others keep both the recording and
            // the editor.
            if (r != 2) {
                if (v) graph_reset_close_flags(v);
                return false;
            }
        }
        // Reached when nothing was recorded or the user gave the recording up; the recording ends
        // before the graph's own changes are asked about.
        ge_end_recording(c);
    }
    // The question is put only for a changed graph. A false answer may mean a cancel or a save
    // under way, and the caller cannot tell them apart.
    if (gr_ed_is_dirty(c) == 1 && !ge_ask_save(c)) return false;
    gr_ed_reset(c);
    // Cleared before the overlay and panes go, so that lookups of the edited graph made from here
    // on no longer find this one.
    c->editor_on = 0;
    if (OVGraphOverlayView* o = gw_overlay_of(c)) o->remove();
    ge_panes_detach(ge_controller_of(c));
    QWidget* win = ge_window_of(c);
    if (win && !win->isFullScreen()) {
        // The editor's size is stored before the old size is put back; the other order would
        // remember the plain window's size as the editor's.
        kit_pref_set_int("gphEditorWidth", win->width());
        kit_pref_set_int("gphEditorHeight", win->height());
        // The minimum is lowered first because Qt does not resize a window below it, and the old
        // size may be smaller than the editor needed.
        win->setMinimumSize(300, 200);
        if (st.old_size.isValid()) win->resize(st.old_size);
    }
    char title[PATH_MAX_ORVEL];
    gr_ctx_set_title(c, gr_window_title(c, title, c->name));
    // Puts back what ge_start saved, which makes the menu's start item available again if the
    // value was 0.
    gui_state = st.old_gui_state;
    if (OVAppDelegate* app = OVAppDelegate::sharedInstance()) app->makeModal(false, false);
    OVGraphMenuDelegate::sharedInstance()->graphEditorMenuItem()->setText(
        localizedMenuStringForCKey("FILE_START_GRAPH_EDITOR"));
    if (st.menu) {
        // deleteLater frees the menu only once the event loop runs, so its name is cleared now to
        // keep a search by name from finding a menu that is on its way out.
        st.menu->setObjectName(QString());
        st.menu->deleteLater();
    }
    st.menu = nullptr;
    set_undo_redo_enabled();
    OVGraphView* v = ge_view_of(c);
    OVGraphWindowController* w = ge_controller_of(c);
    if (v && w && w->closeWindow()) {
        graph_reset_close_flags(v);
        // The close is queued so that this stop returns and in_setup is cleared first; by the time
        // the window closes, the editor is already off and asks nothing more.
        QMetaObject::invokeMethod(w->window(), "close", Qt::QueuedConnection);
    } else if (v && w && (v->closeState() & 2)) {
        auto* item = qobject_cast<OVGraphTabItem*>(v->representedObject());
        QPointer<OVGraphTabItem> it(item);
        // Queued for the same reason as the window's close. The tab may vanish before the call
        // runs, which the QPointer catches, and Qt drops the call if the controller itself is
        // destroyed.
        QMetaObject::invokeMethod(w, [w, it] { if (it) w->performCloseTabViewItem(it); }, Qt::QueuedConnection);
    }
    return true;
}

// ---- the context menu and the Object submenu -----------------------------------------

void ge_object_action(QAction* a)
{
    const QVariantMap m = a->data().toMap();
    if (m.value(QStringLiteral("action")).toString() != QLatin1String("CMD")) return;
    ge_type_command(m.value(QStringLiteral("astr")).toString().left(GR_ED_MSG_BYTES - 1).toStdString());
}

// Items are emptied and disabled, not removed, in both the Object submenu and the popup. This
// keeps the submenu's positions fixed, which geh_add_context_menu_item counts on.
void geh_clear_context_menu(ginfodf* c)
{
    if (!c || !c->editor_on) return;
    for (QAction* a : OVGraphMenuDelegate::sharedInstance()->objectMenu()->actions())
        if (!a->isSeparator()) {
            a->setData(QVariant());
            a->setEnabled(false);
        }
    // The stop item is spared in the loop below, so the editor can be left from a popup whose
    // object items are all off.
    if (QMenu* m = ge_states()[c].menu)
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->objectName() != QLatin1String("toggleGraphEditor")) {
                a->setData(QVariant());
                a->setEnabled(false);
            }
}

// Puts one object command in two places: as a new item in the popup, if there is one, and into the
// ready-made item at the given index of the Object submenu.
void geh_add_context_menu_item(ginfodf* c, int32_t index, const char* label, const char* action, const char* text)
{
    if (!c || !c->editor_on) return;
    QVariantMap item;
    item.insert(QStringLiteral("menulabel"), localizedMenuStringForCKey(label));
    item.insert(QStringLiteral("index"), index);
    item.insert(QStringLiteral("action"), QString::fromUtf8(action));
    item.insert(QStringLiteral("astr"), QString::fromUtf8(text));
    if (QMenu* m = ge_states()[c].menu) {
        // A single action means that the popup holds just its stop item, so the separator goes in
        // once, before the first object item.
        if (m->actions().size() == 1) m->addSeparator();
        QAction* a = m->addAction(item.value(QStringLiteral("menulabel")).toString());
        a->setObjectName(QStringLiteral("graphObjectAction"));
        a->setData(item);
        QObject::connect(a, &QAction::triggered, a, [a] { ge_object_action(a); });
    }
    // The Object submenu's item at that position among its non-separators;
    // past its end, its last item.
    const QList<QAction*> items = OVGraphMenuDelegate::sharedInstance()->objectMenu()->actions();
    QAction* bound = nullptr;
    int pos = 0;
    for (QAction* a : items) {
        bound = a;
        if (a->isSeparator()) continue;
        // The count moves on only for real items. With index 3 the loop passes hide/show, delete
        // and lock/unlock and stops at unlock all; index 50 meets no match and leaves the last
        // item bound.
        if (pos++ == index) break;
    }
    // If the walk ended on a separator there is no item to fill, and an empty submenu leaves a
    // null pointer.
    if (bound && !bound->isSeparator()) {
        // Only the data and the enabled state change; the item keeps the text it was given from
        // its own key.
        bound->setData(item);
        bound->setEnabled(true);
    }
}

void geh_show_context_menu(ginfodf* c)
{
    if (!c) return;
    ge_state& st = ge_states()[c];
    st.creating = false;
    // Uses the point that ge_create_context_menu stored on the menu. popup returns at once instead
    // of waiting for a choice, so the engine's call is not held up.
    if (st.menu) st.menu->popup(st.menu->property("ovAt").toPoint());
}

// The label alone without a title, else both: "Undo" and "Move" give "Undo - Move".
QString undo_title(const char* key, const char* title)
{
    const QString label = localizedUIStringForCKey(key);
    if (!title || !*title) return label;
    return label + QStringLiteral(" - ") + QString::fromUtf8(title);
}

void geh_set_undo_title(ginfodf* c, int enabled, const char* title)
{
    QAction* a = OVGraphMenuDelegate::sharedInstance()->undoMenuItem();
    a->setText(undo_title("TB_EDIT_UNDO", title));
    // The palette's tip follows the menu text, but a palette that does not exist yet is not
    // created for it.
    if (OVGEToolbar::exists()) OVGEToolbar::sharedInstance()->undo()->setToolTip(a->text());
    // The engine's word that undo is possible is not enough during a recording; a null context
    // counts as not recording.
    a->setEnabled(enabled && !(c && c->ed.recording));
}

void geh_set_redo_title(ginfodf* c, int enabled, const char* title)
{
    QAction* a = OVGraphMenuDelegate::sharedInstance()->redoMenuItem();
    a->setText(undo_title("TB_EDIT_REDO", title));
    if (OVGEToolbar::exists()) OVGEToolbar::sharedInstance()->redo()->setToolTip(a->text());
    a->setEnabled(enabled && !(c && c->ed.recording));
}

// ---- the overlay's slots -----------------------------------------------------------------

int32_t geh_open_dialog(ginfodf* c, const char* dialog, const char* args)
{
    return dlg_open_postest(dialog, "", false, args, ge_window_of(c), true, nullptr);
}

void geh_overlay_refresh(ginfodf* c)
{
    if (OVGraphOverlayView* o = gw_overlay_of(c)) {
        o->update();
        int x = 0, y = 0;
        // Sends the engine a move at the pointer's present place, so that what it derives from the
        // pointer fits the refreshed graph even though the mouse has stood still.
        if (o->mousePosition(&x, &y)) gr_ed_mouse_moved(c, x, y, o->width(), o->height(), 0, 0, 0, 7);
    }
}
void geh_overlay_redisplay(ginfodf* c)
{
    if (OVGraphOverlayView* o = gw_overlay_of(c)) o->update();
}
void geh_grid_pick(ginfodf* c, int32_t x, int32_t y) { gr_ed_grab_end(c, x, y); }
void geh_grid_reset(ginfodf* c) { gr_ed_load_grid(c); }

// The handlers found in gw_window at install. Most are called only for a graph without an overlay,
// and geh_mouse_ignore calls its one in either case; each may be null and is tested first.
void (*geh_prev_cursor)(ginfodf*, int) = nullptr;
void (*geh_prev_mouse_ignore)(ginfodf*, int) = nullptr;
bool (*geh_prev_mouse_position)(ginfodf*, int32_t*, int32_t*) = nullptr;
void (*geh_prev_busy_start)(ginfodf*) = nullptr;
void (*geh_prev_busy_stop)(ginfodf*) = nullptr;
void (*geh_prev_shift_start)(ginfodf*) = nullptr;
void (*geh_prev_shift_stop)(ginfodf*) = nullptr;
void geh_set_cursor(ginfodf* c, int cursor)
{
    OVGraphOverlayView* o = gw_overlay_of(c);
    if (!o) return geh_prev_cursor ? geh_prev_cursor(c, cursor) : void();
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::WaitCursor, Qt::SizeAllCursor, Qt::CrossCursor,
                                             Qt::IBeamCursor};
    // Cursor numbers index the table, so 2 gives the move cursor; a number outside 0 to 4 gives
    // the arrow.
    o->setCursor(cursor >= 0 && cursor < 5 ? shapes[cursor] : Qt::ArrowCursor);
}
void geh_mouse_ignore(ginfodf* c, int flag)
{
    // Qt then passes mouse events through the overlay to what lies beneath it, while the overlay
    // stays visible.
    if (OVGraphOverlayView* o = gw_overlay_of(c)) o->setAttribute(Qt::WA_TransparentForMouseEvents, flag != 0);
    if (geh_prev_mouse_ignore) geh_prev_mouse_ignore(c, flag);
}
bool geh_mouse_position(ginfodf* c, int32_t* x, int32_t* y)
{
    OVGraphOverlayView* o = gw_overlay_of(c);
    if (!o) return geh_prev_mouse_position && geh_prev_mouse_position(c, x, y);
    int px = 0, py = 0;
    // On false the caller's x and y are left untouched, so they must not be read.
    if (!o->mousePosition(&px, &py)) return false;
    *x = px;
    *y = py;
    return true;
}
// A start concerns the current overlay alone, whereas the stop below goes to every overlay of the
// context.
void geh_busy_start(ginfodf* c)
{
    if (OVGraphOverlayView* o = gw_overlay_of(c)) o->createBusyTimer();
    else if (geh_prev_busy_start) geh_prev_busy_start(c);
}
void geh_busy_stop(ginfodf* c)
{
    // A removed overlay may still run its timer: it is found by its context.
    bool done = false;
    for (OVGraphOverlayView* o : OVGraphOverlayView::allOf(c)) {
        o->stopBusyTimer();
        done = true;
    }
    // The earlier handler is asked only if no overlay took the call, since the timer would then
    // have been started by that handler.
    if (!done && geh_prev_busy_stop) geh_prev_busy_stop(c);
}
void geh_shift_start(ginfodf* c)
{
    if (OVGraphOverlayView* o = gw_overlay_of(c)) o->createFTimer();
    else if (geh_prev_shift_start) geh_prev_shift_start(c);
}
// Works as geh_busy_stop does, so a timer left on a removed overlay is stopped too.
void geh_shift_stop(ginfodf* c)
{
    bool done = false;
    for (OVGraphOverlayView* o : OVGraphOverlayView::allOf(c)) {
        o->stopFTimer();
        done = true;
    }
    if (!done && geh_prev_shift_stop) geh_prev_shift_stop(c);
}
// The overlays are told first, while the context still exists, and the earlier handler comes last.
// The state is erased because a later context could be given the same address and would inherit
// it.
void geh_graph_destroy(ginfodf* c)
{
    for (OVGraphOverlayView* o : OVGraphOverlayView::allOf(c)) o->graphDestroyed();
    ge_states().erase(c);
    if (geh_prev_destroy) geh_prev_destroy(c);
}
void geh_editor_start(ginfodf* c)
{
    if (c) ge_setup_graph_editor(true, c);
}
void geh_editor_stop(ginfodf* c)
{
    if (c) ge_setup_graph_editor(false, c);
}

}  // namespace

// ---- the menus ---------------------------------------------------------------------------

OVGraphMenuDelegate* OVGraphMenuDelegate::sharedInstance()
{
    // Made on first use and kept until the program ends. The constructor must not call this
    // function, since the static is still being initialised while it runs.
    static OVGraphMenuDelegate* d = new OVGraphMenuDelegate;
    return d;
}

void OVGraphMenuDelegate::followGraphWindows()
{
    sharedInstance()->graph_->menuAction()->setVisible(!OVGraphArrayController::windowControllers().isEmpty());
}

// Builds the Graph menu with its Object and Play submenus. Validators recompute the items' states
// as the menu opens; the handlers look up the context again when triggered, because the state may
// have changed since or the item may be reached by another way.
OVGraphMenuDelegate::OVGraphMenuDelegate()
{
    graph_ = new QMenu(localizedMacMenuStringForCKey("MENU_GRAPH"));
    graph_->setObjectName(QStringLiteral("Graph"));
    editor_ = graph_->addAction(localizedMenuStringForCKey("FILE_START_GRAPH_EDITOR"));
    editor_->setObjectName(QStringLiteral("toggleGraphEditor"));
    // Start in front of a graph window with its selected graph, while no
    // other editor runs; Stop on the graph being edited.
    kit_action_set_validator(editor_, [](QAction* a) {
        // The edited graph comes before the one in front, so while an editor runs the item means
        // stop, whichever window is active.
        ginfodf* c = editing_context();
        if (!c) c = key_graph();
        const bool on = c && c->editor_on;
        a->setText(localizedMenuStringForCKey(on ? "FILE_STOP_GRAPH_EDITOR" : "FILE_START_GRAPH_EDITOR"));
        return c && (on || gui_state == 0);
    });
    kit_action_needs(editor_, front_graph_edit_need);
    // View > Graph Editor's tools choose a tool of a running editor: with
    // a graph in front that no editor can edit they say why they are off.
    if (OVViewMenuDelegate* v = OVViewMenuDelegate::sharedInstance())
        for (QAction* t : {v->selectTool(), v->gridEditTool(), v->addLineTool(), v->addTextTool(), v->addMarkerTool()})
            if (t) kit_action_needs(t, front_graph_edit_need);
    connect(editor_, &QAction::triggered, this, [] {
        // A running editor is always the one stopped; a start takes the front window's selected
        // graph and is refused unless gui_state is 0.
        if (ginfodf* c = editing_context()) ge_setup_graph_editor(false, c);
        else if (gui_state == 0) ge_toggle_graph_editor(key_graph_window());
    });
    rename_ = graph_->addAction(localizedMenuStringForCKey("EDIT_RENAME_GRAPH"));
    rename_->setObjectName(QStringLiteral("renameGraphAction"));
    kit_action_set_validator(rename_, [](QAction*) {
        const ginfodf* c = key_graph();
        return c && gr_ctx_has_name(c) != 0;
    });
    kit_action_opens_dialog(rename_, "gr_ed_rename");
    connect(rename_, &QAction::triggered, this, [] {
        ginfodf* c = key_graph();
        if (c && gr_ctx_has_name(c)) gw_open_dialog(c, "gr_ed_rename", c->name);
    });
    graph_->addSeparator();
    undo_ = graph_->addAction(localizedUIStringForCKey("TB_EDIT_UNDO"));
    undo_->setObjectName(QStringLiteral("undo"));
    undo_->setEnabled(false);
    // The same conditions as in set_undo_redo_enabled, worked out afresh when the menu opens.
    kit_action_set_validator(undo_, [](QAction*) {
        ginfodf* c = editing_context();
        return c && gw_overlay_of(c) && c->ed.can_undo && !c->ed.recording;
    });
    connect(undo_, &QAction::triggered, this, [] {
        ginfodf* c = editing_context();
        if (c && !c->ed.recording) ge_type_command("gr_undo");
    });
    redo_ = graph_->addAction(localizedUIStringForCKey("TB_EDIT_REDO"));
    redo_->setObjectName(QStringLiteral("redo"));
    redo_->setEnabled(false);
    kit_action_set_validator(redo_, [](QAction*) {
        ginfodf* c = editing_context();
        return c && gw_overlay_of(c) && c->ed.can_redo && !c->ed.recording;
    });
    connect(redo_, &QAction::triggered, this, [] {
        ginfodf* c = editing_context();
        if (c && !c->ed.recording) ge_type_command("gr_redo");
    });
    graph_->addSeparator();
    static const char* const modes[] = {"GRAPH_TITLES", "GRAPH_SIZE", "GRAPH_ASPECT", "GRAPH_REGION",
                                        "GRAPH_ORGANIZATION"};
    // The tag is an index into a second table in ge_graph_menu_action, so the two lists keep the
    // same order: tag 0 is the titles item and opens MODE(title), tag 3 is the region item and
    // opens MODE(region).
    for (int tag = 0; tag < 5; ++tag) {
        QAction* a = graph_->addAction(localizedMenuStringForCKey(modes[tag]));
        a->setObjectName(QStringLiteral("graphMenuAction"));
        a->setData(tag);
        // The editor's items act only while it runs (the palette's Graph
        // button opens this menu too, whichever window is in front).
        kit_action_set_validator(a, [](QAction*) { return editing_context() != nullptr; });
        // The dialog's name comes from a member of the graph being edited, so it is worked out
        // when asked for and is empty while no editor runs.
        kit_action_opens_dialog(a, [] {
            const ginfodf* c = editing_context();
            return c && c->name[0] ? "gr_ed_" + ge_member_text(c, "_dialog") : std::string();
        });
        connect(a, &QAction::triggered, this, [tag] {
            if (ginfodf* c = editing_context()) ge_graph_menu_action(c, tag);
        });
    }
    // The objects of the graph, each with the graph's selection made in
    // the browser first; enabled only where the graph has that object.
    struct object_item {
        // Names the action and not the item: entries that share a name are told apart by the tag.
        const char* name;
        const char* key;
        // For the plot region 0 opens the properties and 1 adds a reference line; for the axes 0
        // is x and 1 is y.
        int tag;
    };
    static const object_item objects[] = {
        {"plotRegionAndAddRefLineAction", "GRAPH_PLOTREGION_PROPERTIES", 0},
        {"plotRegionAndAddRefLineAction", "GRAPH_ADD_REFERENCE_LINE", 1},
        {"axisPropAction", "GRAPH_XAXIS_PROPERTIES", 0},
        {"axisPropAction", "GRAPH_YAXIS_PROPERTIES", 1},
        {"legendPropAction", "GRAPH_LEGEND_PROPERTIES", 0},
        {"applyNewSchemeAction", "GRAPH_APPLY_NEW_SCHEME", 0},
        {"deselectObjectAction", "GRAPH_DESELECT", 0},
        {"unlockAllAction", "GRAPH_UNLOCK_ALL", 0},
    };
    graph_->addSeparator();
    for (const object_item& it : objects) {
        QAction* a = graph_->addAction(localizedMenuStringForCKey(it.key));
        a->setObjectName(QString::fromLatin1(it.name));
        a->setData(it.tag);
        const std::string name = it.name;
        const int tag = it.tag;
        // A new scheme is the window's item: for a named graph in front
        // whose editor is off. The others act on the graph being edited.
        const bool window_item = name == "applyNewSchemeAction";
        connect(a, &QAction::triggered, this, [name, tag, window_item] {
            ginfodf* c = window_item ? key_graph() : editing_context();
            // Tested again at the trigger, so a new scheme is not applied from this item to a
            // graph that is being edited.
            if (c && (!window_item || !c->editor_on)) ge_graph_object_action(c, name, tag);
        });
        kit_action_opens_dialog(a, [name, window_item] {
            const ginfodf* c = window_item ? key_graph() : editing_context();
            return c && c->name[0] ? ge_object_dialog(c, name) : std::string();
        });
        kit_action_set_validator(a, [name, tag, window_item](QAction*) {
            if (window_item) {
                const ginfodf* c = key_graph();
                return c && !c->editor_on && gr_ctx_has_name(c) != 0;
            }
            ginfodf* c = editing_context();
            return c && ge_graph_object_enabled(c, name, tag);
        });
    }
    graph_->addSeparator();
    object_ = graph_->addMenu(localizedMenuStringForCKey("GRAPH_OBJECT"));
    object_->setObjectName(QStringLiteral("Object"));
    // The position in this list is the index that geh_add_context_menu_item looks for, and
    // menuNeedsUpdate repeats the list to reset the texts; a change of order has to be made in
    // both.
    static const char* const keys[] = {"OBJECT_HIDE_SHOW", "OBJECT_DELETE", "OBJECT_LOCK_UNLOCK_OBJECT",
                                       "OBJECT_UNLOCKALL", "OBJECT_LOCK_UNLOCK_POSITION", "OBJECT_PROPERTIES",
                                       "OBJECT_OBSPROPERTIES", "OBJECT_OBJECT_SPECIFIC_PROPERTIES",
                                       "OBJECT_TICKPROPERTIES", "OBJECT_ADDTICK"};
    for (const char* k : keys) {
        QAction* a = object_->addAction(localizedMenuStringForCKey(k));
        a->setObjectName(QStringLiteral("graphObjectAction"));
        a->setEnabled(false);
        // The connection is permanent and reads the data at the time of the click, so the items
        // can be filled and emptied without reconnecting.
        connect(a, &QAction::triggered, a, [a] { ge_object_action(a); });
    }
    connect(object_, &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(); });
    connect(graph_, &QMenu::aboutToShow, graph_, [this] { kit_menu_validate(graph_); });
    play_ = new QMenu(localizedMenuStringForCKey("GRAPH_PLAY"));
    play_->setObjectName(QStringLiteral("Play"));
    // Browse and the separator after it take positions 0 and 1, which ge_populate_play_menu leaves
    // in place when it rebuilds the rest.
    QAction* browse = play_->addAction(localizedUIEXStringForCKey("BTN_BROWSE"));
    browse->setObjectName(QStringLiteral("browseRecordingsAction"));
    play_->addSeparator();
    graph_->addMenu(play_);
    // An application menu: in the menu bar before the Window menu.
    if (QMenuBar* bar = kit_menu_bar()) {
        // Stays null if the bar has no Window menu, and Qt then adds the Graph menu at the end.
        QAction* before = nullptr;
        for (QAction* a : bar->actions())
            if (a->menu() && a->menu()->objectName() == QLatin1String("windowMenu")) before = a;
        bar->insertMenu(before, graph_);
    }
    // Made before any graph window (a toolbar asking for it), the menu
    // waits for the first one.
    graph_->menuAction()->setVisible(!OVGraphArrayController::windowControllers().isEmpty());
}

// Gives the ten items their plain texts again and asks the engine for the menu of the current
// selection. Without an edited, named graph nothing is sent and the items stay as they were.
void OVGraphMenuDelegate::menuNeedsUpdate()
{
    ginfodf* c = editing_context();
    if (!c || !c->name[0]) return;
    static const char* const keys[] = {"OBJECT_HIDE_SHOW", "OBJECT_DELETE", "OBJECT_LOCK_UNLOCK_OBJECT",
                                       "OBJECT_UNLOCKALL", "OBJECT_LOCK_UNLOCK_POSITION", "OBJECT_PROPERTIES",
                                       "OBJECT_OBSPROPERTIES", "OBJECT_OBJECT_SPECIFIC_PROPERTIES",
                                       "OBJECT_TICKPROPERTIES", "OBJECT_ADDTICK"};
    int i = 0;
    for (QAction* a : object_->actions())
        if (!a->isSeparator() && i < 10) a->setText(localizedMenuStringForCKey(keys[i++]));
    gr_ed_send_set_right_menu(c, gr_ed_echo());
}

// ---- editor mode ---------------------------------------------------------------------------

bool ge_setup_graph_editor(bool on, ginfodf* c)
{
    if (!c) return false;
    ge_state& st = ge_states()[c];
    // With the editor on, a request for on ends here, as does a request made while a start or stop
    // is still at work, for instance from one of its message boxes.
    if ((c->editor_on != 0) == on || st.in_setup) return false;
    st.in_setup = true;
    const bool done = on ? ge_start(c, st) : ge_stop(c, st);
    st.in_setup = false;
    // Run after failures too, since the close items depend on a state that a refused stop may also
    // have touched.
    if (OVGraphWindowController* w = ge_controller_of(c)) w->validateCloseItems();
    return done;
}

void ge_toggle_graph_editor(OVGraphWindowController* w)
{
    if (ginfodf* c = w ? w->selectedGInfo() : nullptr) ge_setup_graph_editor(!c->editor_on, c);
}

void ge_view_made(OVGraphView* v)
{
    v->onToggleEditor = [](OVGraphView* view) {
        if (ginfodf* c = view->ginfo()) ge_setup_graph_editor(!c->editor_on, c);
    };
    // Answers whether the editor is out of the way: true if it was off or has stopped, false if it
    // stays on for now, in which case a close has to wait.
    v->stopEditor = [](OVGraphView* view) {
        ginfodf* c = view->ginfo();
        return !c || !c->editor_on || ge_setup_graph_editor(false, c);
    };
}

bool ge_context_menu_creating(const ginfodf* c)
{
    // Uses find so that a mere question adds no entry for a graph that was never edited.
    auto it = ge_states().find(c);
    return it != ge_states().end() && it->second.creating;
}

void ge_set_context_menu_creating(const ginfodf* c, bool on) { ge_states()[c].creating = on; }

void ge_create_context_menu(ginfodf* c, QWidget* view, QPoint global)
{
    ge_state& st = ge_states()[c];
    st.creating = true;
    if (st.menu) {
        // The old menu is emptied before it is let go, which also disables the Object submenu's
        // items that mirror it.
        gw_clear_context_menu(c);
        // Gone at the next turn of the loop; no longer the editor's menu now.
        st.menu->setObjectName(QString());
        st.menu->deleteLater();
    }
    // Owned by the view; the state holds only a guarded pointer to it.
    auto* m = new QMenu(view);
    m->setObjectName(QStringLiteral("graphEditorContextMenu"));
    // Stored on the menu because it is shown later, by a separate call that brings no position.
    m->setProperty("ovAt", global);
    QAction* stop = m->addAction(localizedMenuStringForCKey("FILE_STOP_GRAPH_EDITOR"));
    stop->setObjectName(QStringLiteral("toggleGraphEditor"));
    // The menu is the connection's context object, so the connection goes away with the menu.
    QObject::connect(stop, &QAction::triggered, m, [c] { ge_setup_graph_editor(false, c); });
    st.menu = m;
}

QMenu* ge_context_menu(const ginfodf* c)
{
    auto it = ge_states().find(c);
    return it == ge_states().end() ? nullptr : it->second.menu.data();
}

// ---- actions -------------------------------------------------------------------------------

void ge_graph_menu_action(ginfodf* c, int tag)
{
    static const char* const modes[] = {"title", "size", "aspect", "region", "organization"};
    // Rejects a tag outside the five modes before it is used as an index, and a graph without a
    // name, which no command could address.
    if (!c || !c->name[0] || tag < 0 || tag > 4) return;
    // The chosen object is recorded first, then the browser and the engine are told, and the
    // dialog opens last, on a selection that is already made.
    gr_ed_copy(c->ed.br_obj, c->name, GR_ED_OBJ_BYTES);
    // For a graph named g and tag 2 this is "g MODE(aspect)".
    const std::string args = std::string(c->name) + " MODE(" + modes[tag] + ")";
    const std::string dialog = "gr_ed_" + ge_member_text(c, "_dialog");
    gw_browser_select(c);
    gr_ed_send_browser_select(c, c->name, gr_ed_echo());
    gr_ed_open_dialog(c, dialog.c_str(), args.c_str());
}

namespace {

// The object of the graph an item acts on, its browser path and its dialog.
void ge_open_object(ginfodf* c, const std::string& path, const std::string& dialog, const std::string& args)
{
    gr_ed_copy(c->ed.br_obj, path.c_str(), GR_ED_OBJ_BYTES);
    gw_browser_select(c);
    gr_ed_send_browser_select(c, path.c_str(), gr_ed_echo());
    gr_ed_open_dialog(c, dialog.c_str(), args.c_str());
}

// Tests that the member exists without reading its value.
bool ge_has_member(const ginfodf* c, const char* member)
{
    return cls_find((std::string(".") + c->name + "." + member).c_str()) != CLS_NULL;
}

}  // namespace

// Actions that open no dialog, such as deselect and unlock all, give an empty string. The plot
// region's dialog is read from the object itself; the others have fixed names.
std::string ge_object_dialog(const ginfodf* c, const std::string& action)
{
    if (action == "plotRegionAndAddRefLineAction") return "gr_ed_" + ge_member_text(c, "plotregion1.dialog");
    if (action == "axisPropAction") return "gr_ed_axis";
    if (action == "legendPropAction") return "gr_ed_legend";
    if (action == "applyNewSchemeAction") return "gr_ed_scheme";
    return {};
}

void ge_graph_object_action(ginfodf* c, const std::string& action, int tag)
{
    if (!c || !c->name[0]) return;
    const std::string g = c->name;
    if (action == "plotRegionAndAddRefLineAction") {
        const std::string path = g + ".plotregion1";
        // For a graph g the reference line item passes "g.plotregion1 MODE(refline)", the
        // properties item just "g.plotregion1"; the dialog is the same.
        ge_open_object(c, path, ge_object_dialog(c, action), tag ? path + " MODE(refline)" : path);
    } else if (action == "axisPropAction") {
        const std::string path = g + (tag ? ".yaxis1" : ".xaxis1");
        ge_open_object(c, path, ge_object_dialog(c, action), path);
    } else if (action == "legendPropAction") {
        ge_open_object(c, g + ".legend", ge_object_dialog(c, action), g + ".legend");
    } else if (action == "applyNewSchemeAction") {
        // A scheme concerns the whole graph, so no object is selected in the browser first.
        gr_ed_open_dialog(c, ge_object_dialog(c, action).c_str(), c->name);
    } else if (action == "deselectObjectAction") {
        gr_ed_send_clear_selection(c, gr_ed_echo());
    } else if (action == "unlockAllAction") {
        ge_type_command("." + g + ".UnlockAll");
    }
}

// Expects a context that is not null. An action with no test of its own, such as unlock all, is
// enabled for every named graph.
bool ge_graph_object_enabled(const ginfodf* c, const std::string& action, int tag)
{
    if (!c->name[0]) return false;
    if (action == "plotRegionAndAddRefLineAction") {
        const cls_key k = cls_find((std::string(".") + c->name + ".plotregion1").c_str());
        // The name alone does not settle it: the object must also be of the plotregion class for
        // its dialog to fit.
        return k != CLS_NULL && cls_isa(k, "plotregion");
    }
    if (action == "axisPropAction") return ge_has_member(c, tag ? "yaxis1" : "xaxis1");
    // An existing legend is not enough; it has to be drawn. A member that cannot be read gives an
    // empty text and leaves the item off.
    if (action == "legendPropAction")
        return ge_member_text(c, "legend.draw_view.istrue") == "1";
    if (action == "deselectObjectAction") return gr_ed_has_selection(c) != 0;
    return true;
}

// ---- recordings ----------------------------------------------------------------------------

std::string gw_recordings_dir(bool create)
{
    const char* personal = path_sysdir("PERSONAL");
    char buf[ORVEL_PATH_BUFFER];
    // Joined without a separator, so the personal directory is expected to end in one: "~/p/"
    // gives "~/p/grec/", and the tilde is expanded afterwards.
    snprintf(buf, sizeof buf, "%sgrec/", personal ? personal : "");
    util_expand_tilde_n(buf, sizeof buf, 1);
    // Created only for a save; listing the recordings leaves the disk alone.
    if (create) QDir().mkpath(QString::fromUtf8(buf));
    return buf;
}

// Completes a typed name: "fig" goes into the recordings directory as "fig.grec", and "fig.v2"
// becomes "fig.v2.grec" because its suffix is another one. An absolute path keeps its directory.
// The comparison heeds case, so "fig.GREC" gains a second ending.
QString ge_recording_path(const QString& typed)
{
    QString p = typed;
    if (!QDir::isAbsolutePath(p)) p = QString::fromStdString(gw_recordings_dir(true)) + p;
    if (QFileInfo(p).suffix() != QLatin1String("grec")) p += QStringLiteral(".grec");
    return p;
}

int32_t ge_save_recording(ginfodf* c, const QString& path)
{
    // Starts as an error, so a path that cannot be converted or quoted is reported as a failure
    // even though no command ran.
    int32_t rc = 603;
    char fs[ORVEL_PATH_BUFFER];
    QString quoted;
    // A path the command line cannot hold whole runs nothing.
    if (c && getOrvelFileSystemRepresentation(path, fs) && orvelQuotedCommandText(path, &quoted)) {
        g_current_recording = fs;
        const std::string cmd = std::string(".") + c->name + ".RecorderEnd `" + quoted.toStdString() + "'";
        // A false return means that rc cannot be relied on, so the general error takes its place.
        if (!exec_from_gui(cmd.c_str(), &rc, gr_ed_echo())) rc = 603;
    }
    if (rc != 0) {
        const QString msg = ui_ex_fmt("GRAPH_MSGBOX_ERROR_SAVING_RECORDING_FMT", path);
        const QString info = ui_ex_fmt("MSGBOX_ERROR_FMT", QString::number(rc));
        gui_msgbox(3, ge_window_of(c), msg.toUtf8().constData(), info.toUtf8().constData());
        // The recording flags are left as they are after a failure, so the recording can be saved
        // again; the button, which the click had changed, is set back to match, and a pending
        // close is dropped.
        ge_sync_record_button(c);
        if (OVGraphView* v = ge_view_of(c)) graph_reset_close_flags(v);
        return rc;
    }
    // Cleared before the stop below is queued, so that ge_stop finds no recording and does not ask
    // about it again.
    c->ed.recording = c->ed.paused = 0;
    ge_sync_record_button(c);
    ge_populate_play_menu();
    OVGraphView* v = ge_view_of(c);
    // Bit 4 was set by ge_stop when it opened the save sheet; a recording saved from the palette's
    // button lacks it and leaves the editor on. The stop is queued, and the view and its context
    // are tested again when it runs.
    if (v && (v->closeState() & 4)) {
        QPointer<OVGraphView> pv(v);
        QMetaObject::invokeMethod(v, [pv] {
            if (pv && pv->ginfo()) ge_setup_graph_editor(false, pv->ginfo());
        }, Qt::QueuedConnection);
    }
    return 0;
}

// Returns -1 when the user declines to replace a file, 0 on success and otherwise the error code,
// so a caller can tell a cancel from a failure.
int32_t ge_save_recording_typed(ginfodf* c, const QString& typed, bool overwrite)
{
    const QString path = ge_recording_path(typed);
    // The test is made on the completed path, so typing "fig" finds an existing "fig.grec".
    if (!overwrite && QFileInfo::exists(path)) {
        const QString msg = ui_ex_fmt("GRAPH_MSGBOX_RECORDING_ALREADY_EXISTS_FMT", QFileInfo(path).fileName());
        const QByteArray info = localizedUIEXStringForCKey("MSGBOX_CONFIRM_REPLACE").toUtf8();
        const QByteArray replace = localizedUIEXStringForCKey("BTN_REPLACE").toUtf8();
        const QByteArray cancel = localizedUIEXStringForCKey("BTN_CANCEL").toUtf8();
        if (gui_msgbox(2, ge_window_of(c), msg.toUtf8().constData(), info.constData(),
                       {replace.constData(), cancel.constData()}) != 0) {
            if (OVGraphView* v = ge_view_of(c)) graph_reset_close_flags(v);
            return -1;
        }
    }
    return ge_save_recording(c, path);
}

// True says that the play command was issued, not that it played well. With no graph being edited
// the menu passes null and nothing happens.
bool ge_play_recording(ginfodf* c, const QString& path)
{
    char fs[ORVEL_PATH_BUFFER];
    QString quoted;
    if (!c || !getOrvelFileSystemRepresentation(path, fs) || !orvelQuotedCommandText(path, &quoted)) return false;
    g_current_recording = fs;
    ge_type_command(std::string(".") + c->name + ".RecorderPlay `" + quoted.toStdString() + "'");
    return true;
}

void ge_populate_play_menu()
{
    QMenu* play = OVGraphMenuDelegate::sharedInstance()->playMenu();
    QList<QAction*> items = play->actions();
    // Goes from the end down to position 2; a menu shorter than that loses nothing.
    for (qsizetype i = items.size() - 1; i >= 2; --i) {
        play->removeAction(items[i]);
        items[i]->deleteLater();
    }
    const std::string dir = gw_recordings_dir(false);
    QAction* last = play->addAction(localizedMenuStringForCKey("GRAPH_POPUP_LAST_RECORDING"));
    last->setObjectName(QStringLiteral("playRecordingAction"));
    struct stat sb;
    // The last recording is offered only while its file can still be found; otherwise it is
    // forgotten and the item is off.
    if (!g_current_recording.empty() && stat(g_current_recording.c_str(), &sb) == 0) {
        const std::string& cur = g_current_recording;
        std::string shown = cur;
        // A file directly in the recordings directory is shown by its bare name, others by their
        // full path. With dir "/p/grec/" of 8 characters and "/p/grec/fig.grec" of 16, the cut
        // starts at 8 and keeps 16 - 8 - 5 = 3 characters, "fig".
        if (cur.rfind(dir, 0) == 0 && cur.find('/', dir.size()) == std::string::npos && cur.size() > dir.size() + 5)
            shown = cur.substr(dir.size(), cur.size() - dir.size() - 5);
        last->setText(ge_fmt1(localizedMenuStringForCKey("GRAPH_POPUP_LAST_RECORDING_FMT"), "GRAPH_POPUP_LAST_RECORDING_FMT",
                           QString::fromStdString(shown)));
        // The path is copied into the handler, so a later change of the current recording does not
        // alter what this item plays.
        const QString p = QString::fromStdString(cur);
        QObject::connect(last, &QAction::triggered, last, [p] { ge_play_recording(editing_context(), p); });
    } else {
        g_current_recording.clear();
        last->setEnabled(false);
    }
    play->addSeparator();
    QDir d(QString::fromStdString(dir));
    // Without the directory the menu ends after the last recording's item and its separator.
    if (!d.exists()) return;
    int tag = 0;
    for (const QFileInfo& f : d.entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = f.fileName();
        // The length test drops a file named just ".grec", which would give an item without text.
        if (!name.endsWith(QLatin1String(".grec")) || name.size() <= 5) continue;
        QAction* a = play->addAction(name.left(name.size() - 5));
        a->setObjectName(QStringLiteral("playRecordingAction"));
        const QString p = QString::fromStdString(dir) + name;
        // Numbered from 1 so that a session picks one by its tag.
        a->setData(++tag);
        a->setProperty("ovPath", p);
        QObject::connect(a, &QAction::triggered, a, [p] { ge_play_recording(editing_context(), p); });
    }
}

// Stops at once when nothing was recorded; otherwise it opens the save sheet and returns with the
// recording still on, to be ended by ge_save_recording.
void ge_stop_recording(ginfodf* c)
{
    if (!c || !c->ed.recording) return;
    if (atoi(ge_member_text(c, "recorder.arrnels").c_str()) < 1) return ge_end_recording(c);
    OVGraphSaveRecordingWindowController::beginSheetForWindow(ge_window_of(c), c);
}

// ---- install -------------------------------------------------------------------------------

void graph_editor_install()
{
    gw_window_t& w = gw_window;
    geh_prev_cursor = w.set_cursor;
    geh_prev_mouse_ignore = w.mouse_ignore;
    geh_prev_mouse_position = w.mouse_position;
    geh_prev_busy_start = w.busy_timer_start;
    geh_prev_busy_stop = w.busy_timer_stop;
    geh_prev_shift_start = w.shift_timer_start;
    geh_prev_shift_stop = w.shift_timer_stop;
    w.set_cursor = geh_set_cursor;
    w.mouse_ignore = geh_mouse_ignore;
    w.mouse_position = geh_mouse_position;
    w.busy_timer_start = geh_busy_start;
    w.busy_timer_stop = geh_busy_stop;
    w.shift_timer_start = geh_shift_start;
    w.shift_timer_stop = geh_shift_stop;
    // From here on the slots are replaced outright, with no earlier handler kept. The
    // graph_destroy slot is left out, as ge_start wraps it later.
    w.overlay_refresh = geh_overlay_refresh;
    w.overlay_redisplay = geh_overlay_redisplay;
    w.overlay_grid_pick = geh_grid_pick;
    w.overlay_grid_reset = geh_grid_reset;
    w.editor_start = geh_editor_start;
    w.editor_stop = geh_editor_stop;
    w.clear_context_menu = geh_clear_context_menu;
    w.show_context_menu = geh_show_context_menu;
    w.add_context_menu_item = geh_add_context_menu_item;
    w.set_undo_title = geh_set_undo_title;
    w.set_redo_title = geh_set_redo_title;
    w.open_dialog = geh_open_dialog;
    // A save the stop question asked for succeeded: the edits are kept, so
    // the stop asks nothing again.
    graph_save_window_hooks.stopEditor = [](OVGraphView* v) {
        ginfodf* c = v->ginfo();
        if (!c) return;
        // The waiting mark is used up here, while the bits for a pending tab or window close stay
        // for ge_stop to act on.
        v->setCloseState(v->closeState() & ~4);
        gr_ed_set_dirty(c, 0);
        // The save ran inside the stop that asked for it, which refuses a
        // second stop while it lasts: this one follows once it has ended.
        QPointer<OVGraphView> pv(v);
        QMetaObject::invokeMethod(v, [pv] {
            if (pv && pv->ginfo()) ge_setup_graph_editor(false, pv->ginfo());
        }, Qt::QueuedConnection);
    };
    ge_editor_script_install();
}
