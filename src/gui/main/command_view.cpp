/*
 * Turns typing, menu picks, function keys and opened files into command lines, and pushes them
 * byte by byte onto the engine's key queue. Text from other panes comes in through
 * smartInsertString, whole commands through enterCommandAsCString, and both end in submit, which
 * empties the pane. Keys pass a chain of tests in delegateKeyDown before the editor sees them, and
 * a locked pane filters them earlier still. The engine's plain functions reach the pane through
 * one shared pointer, which is null when no view exists. Positions and lengths handed to the
 * editor count UTF-8 bytes, not QString characters.
 */
#include "gui/shell/prefs_window.h"
#include "gui/main/command_view.h"
#include "gui/main/text_window_view.h"
#include "gui/main/viewer_registry.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/key_ring.h"
#include "data/dataset.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_keys.h"
#include "gui/main/completion.h"
#include "gui/main/latency_probe.h"
#include "gui/shell/shell_alerts.h"
#include "data/cells.h"
#include "gui/shell/shell_controllers.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"

namespace {

OVCommandView* command_shared = nullptr;

// Frees C buffers handed over by cStringCopyWithMaxLength and mw_tab_complete, so early returns
// need no cleanup of their own.
struct c_free {
    void operator()(char* p) const { free(p); }
};
using c_text = std::unique_ptr<char, c_free>;

long line_max() { return cmd_line_max > 0 ? cmd_line_max : 51816; }

bool ends_in_line_end(const QString& s) { return s.endsWith('\n') || s.endsWith('\r'); }

}  // namespace

bool mw_quoted_command_text(const QString& s, QString* out) { return orvelQuotedCommandText(s, out); }

OVCommandView::OVCommandView(QWidget* parent) : OVScintillaView(parent)
{
    setObjectName("commandView");
    // The line commands are typed into stays in sight of new windows.
    kit_frame_mark_bar(this);
    // The view built last is the shared one; the destructor gives the place up only if it still
    // holds it.
    command_shared = this;
    viewFile = ov_viewer_view_file;
    setViewFont(OVViewController::defaultFixedFont());
    setHScrollBarVisible(false);
    setVScrollBarVisible(false);
    setLineWrapped(true);
    onAutoCSelected = [this](const QString& chosen) {
        // A file name chosen from the list gets its closing quote; a folder does not.
        const QString pending = suffix_;
        // Taken and cleared first, so one completion's suffix is used at most once, even when a
        // folder was chosen.
        suffix_.clear();
        if (pending.isEmpty() || chosen.contains('/')) return;
        // Runs from the event loop once this callback has returned; with the view as context, the
        // call is dropped if the view goes first.
        QTimer::singleShot(0, this, [this, pending] { insertText(pending); });
    };
    kit_pref_observe("commandSyntaxHilite", this, [this] { setupSyntaxColor(); });
    kit_pref_observe("commandFont", this, [this] { loadFont(); });
    loadFont();
}

void OVCommandView::loadFont()
{
    // Kept as "family,size"; anything else leaves the default face.
    QFont f = OVViewController::defaultFixedFont();
    const QString v = QString::fromStdString(kit_pref_text("commandFont"));
    // Split at the last comma, so a family name may hold commas itself: "A, B,11" gives "A, B" at
    // 11 points. A comma in first place means an empty family and is turned down below.
    const qsizetype comma = v.lastIndexOf(',');
    bool ok = false;
    const double pt = comma > 0 ? v.mid(comma + 1).toDouble(&ok) : 0;
    if (ok && pt > 0) {
        f.setFamily(v.left(comma));
        f.setPointSizeF(pt);
    }
    setViewFont(f);
}

// Writes the preference and nothing else; the observer set in the constructor then has loadFont
// apply it. Changing the font here directly would bypass that one path.
void OVCommandView::setFontSize(double pt)
{
    const QFont f = font();
    kit_pref_set_text("commandFont", QStringLiteral("%1,%2").arg(f.family()).arg(pt).toUtf8().constData());
}

void OVCommandView::makeTextBigger() { setFontSize(font().pointSizeF() + 1); }

void OVCommandView::makeTextSmaller()
{
    // At 5.5 points the step would give 4.5, so the size stays at 5.5 and is not rounded to 5.
    if (font().pointSizeF() - 1 >= 5) setFontSize(font().pointSizeF() - 1);
}

void OVCommandView::magnifyWithEvent(double m)
{
    if (m == 0) return;
    // With m = 0.1, 10 points become 11; with m = -0.6 they would become 4, and the pinch is
    // ignored.
    const double size = (1 + m) * font().pointSizeF();
    if (size >= 5) setFontSize(size);
}

bool OVCommandView::event(QEvent* e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            magnifyWithEvent(g->value());
            return true;
        }
    }
    return OVScintillaView::event(e);
}

void OVCommandView::setPaneEnabled(bool on)
{
    // Disabling leaves the pane visible but read-only, which is the state keyPressEvent tests. The
    // focus then moves to the Results, if the window has them.
    setReadOnly(!on);
    if (on) setFocus();
    else if (QWidget* w = window()->findChild<QWidget*>("winInfoView")) w->setFocus();
}

void OVCommandView::showPane(bool on, bool front)
{
    OVCommandView* v = command_shared;
    if (!v) return;
    // Raised before the focus is set below. With on false, front has no effect.
    if (front && on) kit_bring_front(v);
    v->setPaneEnabled(on);
}

void OVCommandView::contextMenuEvent(QContextMenuEvent* e)
{
    // Shown without a loop of its own, as the other panes' are.
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu can't live on the stack; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName("commandContextMenu");
    const bool any = length() > 0;
    // A null name marks a separator. The enabled states are worked out once, as the menu is built.
    const struct {
        const char* name;
        const char* title;
        std::function<void()> run;
        bool enabled;
    } items[] = {
        {"cut:", "EDIT_CUT", [this] { cut(); }, !isReadOnly()},
        {"copy:", "EDIT_COPY", [this] { copy(); }, true},
        {"paste:", "EDIT_PASTE", [this] { paste(); }, !isReadOnly()},
        {"clear:", "EDIT_CLEAR", [this] { clear(); }, any},
        {nullptr, nullptr, nullptr, false},
        {"selectAll:", "POPUP_SELECT_ALL", [this] { selectAll(); }, any},
        {nullptr, nullptr, nullptr, false},
        // The Windows preferences at the Command pane's page.
        {"windowPreferencesAction", "EDIT_PREFERENCES", [] { OVPrefsWindowController::runWindowPreferenceWithIndex(2); },
         true},
    };
    for (const auto& it : items) {
        if (!it.name) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(localizedMacMenuStringForCKey(it.title));
        a->setObjectName(it.name);
        a->setEnabled(it.enabled);
        // The connection keeps its own copy of the function, so it outlives the local table.
        connect(a, &QAction::triggered, this, it.run);
    }
    menu->popup(e->globalPos());
}

OVCommandView::~OVCommandView()
{
    // The observers capture this view, so they must be gone before it is.
    kit_pref_unobserve(this);
    if (command_shared == this) command_shared = nullptr;
}

OVCommandView* OVCommandView::sharedInstance() { return command_shared; }

bool OVCommandView::showHiliting() const { return kit_pref_bool("commandSyntaxHilite"); }

bool OVCommandView::shouldBeepForBadBrace(QChar c) const
{
    // Closing a block typed at the prompt is no mistake.
    if (c == '}') return text().trimmed() != QStringLiteral("}");
    return true;
}

void OVCommandView::showText(const QString& s)
{
    setText(s);
    const QByteArray b = s.toUtf8();
    // The caret position is the UTF-8 size: after "é" it is 2, where the QString length would give
    // 1.
    setSelectedRange({static_cast<long>(b.size()), 0});
}

// A null text counts as empty: it clears the pane, and with go set it still submits a bare Enter.
void OVCommandView::enterCommandAsCString(const char* text, bool go)
{
    showText(stringWithOrvelString(text ? text : "", false));
    if (go) submit();
}

void OVCommandView::submit()
{
    // The text is copied out before anything changes; if no copy comes back, the pane keeps its
    // line.
    c_text copy(cStringCopyWithMaxLength(line_max()));
    if (!copy) return;
    mw_probe_submit();
    // A full queue drops the rest with a beep; the pane empties regardless.
    // The pane's lines carry its mark, so that it can tell which of them
    // still wait; one typed while the engine reads its lines runs at once.
    const uint32_t mark = static_cast<uint32_t>(owner_) << 16;
    // Each key carries its byte in the low bits and the owner above bit 15, so owner 3 and "a"
    // (0x61) give 0x30061. The cast to unsigned char matters: a UTF-8 byte above 0x7F could
    // otherwise sign-extend and overwrite the mark.
    for (const char* p = copy.get(); *p; ++p)
        if (kit_push_key(static_cast<unsigned char>(*p) | mark)) break;
    kit_push_key(13 | mark);
    clear();
    // No notice goes out while the engine is pumping keys and no pause is waiting, since the line
    // is then taken at once and isn't held.
    if (heldLinesChanged && !(key_pumping && !key_more_waiting)) heldLinesChanged();
}

std::vector<std::string> OVCommandView::heldLines() const { return key_ring_owned_lines(owner_); }

void OVCommandView::keyPressEvent(QKeyEvent* e)
{
    // A locked pane (a graph editor has the program) refuses every key that
    // would type, edit, recall or submit, with a beep, as every refused key
    // does; copying, selecting and moving about still work.
    if (isReadOnly()) {
        const int k = e->key();
        const bool modifier = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta;
        const bool moving = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End;
        const bool scrolling = (e->modifiers() & Qt::ShiftModifier) &&
                               (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown);
        // Keys let through here still go to delegateKeyDown, so Shift with Page Up can scroll the
        // Results from a locked pane.
        if (!modifier && !moving && !scrolling && !e->matches(QKeySequence::Copy) &&
            !e->matches(QKeySequence::SelectAll)) {
            gui_kit_beep();
            e->accept();
            return;
        }
    }
    if (!delegateKeyDown(e)) OVScintillaView::keyPressEvent(e);
}

// Returns true when the key is used up and false to let the base editor have it. The order of the
// tests matters: an open completion list comes before a pending pause, and the pause before every
// command key.
bool OVCommandView::delegateKeyDown(QKeyEvent* e)
{
    const int k = e->key();
    const bool fkey = k >= Qt::Key_F1 && k <= Qt::Key_F10;
    const bool page = k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    const bool nav = page || k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Up || k == Qt::Key_Down;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // Ctrl+A selects the whole line, as in any line field of the desktop.
    if (k == Qt::Key_A && e->modifiers() == Qt::ControlModifier && !kit_more_unanswered() && !autoCompleteVisible()) {
        selectAll();
        return true;
    }
    // Keys without text go to the editor, except F1 to F10, the paging keys, and Shift with a
    // navigation key. Plain Up therefore moves the caret, while plain Page Up goes on to the
    // recall code. With the completion list open, the editor gets the key whatever it is.
    if ((e->text().isEmpty() && !fkey && !(nav && (page || shift))) || autoCompleteVisible()) return false;
    if (kit_more_unanswered()) {
        // The key answers the pause; a character that begins a command is
        // typed into the pane as well.
        const QByteArray t = e->text().toUtf8();
        // The result is inverted: true from kit_more_answer makes this return false, so that the
        // editor types the character too.
        return !kit_more_answer(k == Qt::Key_Return || k == Qt::Key_Enter, t.toStdString());
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (e->modifiers() & Qt::AltModifier) return false;
        // Recall goes back to the newest command and the saved draft is dropped before the line is
        // sent.
        roc_ = 0;
        cached_.clear();
        has_cached_ = false;
        submit();
        return true;
    }
    if (k == Qt::Key_Tab) {
        // With a selection, Tab is swallowed without completing, so it neither replaces the text
        // nor moves the focus.
        if (selectedRange().length == 0) tabComplete();
        return true;
    }
    if (k == Qt::Key_L && ctrl) {
        // Clears the Results; the prompt shows again after the silent command.
        kit_push_command("cls", false);
        return true;
    }
    if (k == Qt::Key_Escape) {
        clear();
        return true;
    }
    // Shift with a navigation key scrolls the Results from the command line.
    if (shift && nav) {
        auto* results = dynamic_cast<OVTextWindowView*>(window()->findChild<QWidget*>("winInfoView"));
        // If the Results decline the key, it falls through, and Shift with Page Up or Page Down
        // then recalls a command instead.
        if (results && results->handleNavigationKey(e)) return true;
    }
    if (fkey) {
        functionKey(k - Qt::Key_F1 + 1);
        return true;
    }
    if (k == Qt::Key_PageDown || (k == Qt::Key_B && ctrl)) {
        selectNextCommand();
        return true;
    }
    if (k == Qt::Key_PageUp || (k == Qt::Key_R && ctrl)) {
        selectPreviousCommand();
        return true;
    }
    return false;
}

// Types the text of the macro F1 to F10 into the pane. A definition ending in ";" or a line end is
// also submitted; any other waits there to be completed by hand.
void OVCommandView::functionKey(int n)
{
    char name[4];
    snprintf(name, sizeof name, "F%d", n);
    int32_t len = 0;
    const char* v = mac_find_len(name, &len);
    // Bounded by the stored length and by the first NUL, whichever comes first.
    QByteArray t = v ? QByteArray(v, static_cast<qsizetype>(qstrnlen(v, static_cast<unsigned>(len)))) : QByteArray();
    if (t.endsWith(';')) t[t.size() - 1] = '\n';
    if (t.endsWith('\n') || t.endsWith('\r')) {
        // The line end must go before the insertion, because smartInsertString submits text that
        // ends in one, and the submit below would then send an extra empty line. So "describe;"
        // becomes "describe\n", then "describe", and is sent once.
        t.chop(1);
        mw_cmd_insert_text(t.constData());
        submit();
        return;
    }
    mw_cmd_insert_text(t.constData());
}

void OVCommandView::selectPreviousCommand()
{
    // Position 0 stands for the line being typed, which is kept here as a draft for
    // selectNextCommand to bring back.
    if (roc_ == 0) {
        cached_ = text();
        has_cached_ = !cached_.isEmpty();
    }
    ++roc_;
    const QString entry = recall ? recall(roc_) : QString();
    if (entry.isNull()) {
        gui_kit_beep();
        // Past the oldest command the step is undone, so repeated presses don't pile up and one
        // step forward still moves.
        --roc_;
        return;
    }
    showText(entry);
}

void OVCommandView::selectNextCommand()
{
    const long p = roc_;
    if (roc_ > 0) --roc_;
    // Stepping from 1 to 0 restores the draft. After two steps back, the first step forward shows
    // recall(1) and the second shows the draft, or asks for recall(0) when none was saved.
    if (p == 1 && has_cached_) {
        showText(cached_);
        return;
    }
    if (p == 0) {
        gui_kit_beep();
        cached_ = text();
        has_cached_ = !cached_.isEmpty();
        return;
    }
    const QString entry = recall ? recall(roc_) : QString();
    if (entry.isNull()) clear();
    else showText(entry);
}

void OVCommandView::tabComplete()
{
    // Cleared before the early return, so an old suffix can't attach itself to a later choice.
    suffix_.clear();
    QElapsedTimer clock;
    clock.start();
    c_text buf(cStringCopyWithMaxLength(line_max()));
    if (!buf) return;
    const long pos = selectedRange().location;
    std::vector<char> insert(MW_COMPLETE_BUF), word(MW_COMPLETE_BUF);
    char* list = nullptr;
    char suffix[4] = "";
    mw_tab_complete(buf.get(), insert.data(), static_cast<size_t>(pos), word.data(), &list, suffix);
    // Takes ownership at once; the list must last until showAutocomplete below has read it.
    c_text owned(list);
    mw_probe_note("complete", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    // Stored before the list is shown, because onAutoCSelected reads it when an entry is chosen.
    suffix_ = QString::fromUtf8(suffix);
    if (insert[0]) insertText(QString::fromUtf8(insert.data()));
    // The length covers the word and what was just inserted after it: "pri" with "c" added counts
    // as 4 bytes.
    if (list && *list) showAutocomplete(static_cast<long>(strlen(insert.data()) + strlen(word.data())), list);
    // Times the whole step in milliseconds, pane update included; the note above covers the lookup
    // alone.
    mw_probe_tab(static_cast<double>(clock.nsecsElapsed()) / 1e6);
}

void OVCommandView::smartInsertString(const QString& in)
{
    if (gui_interface_locked()) return;
    QString s = in;
    bool go = false;
    // The pair is tested first so that both its characters go. Just one line end is removed:
    // "a\n\n" leaves "a\n".
    if (s.endsWith(QStringLiteral("\r\n"))) s.chop(2), go = true;
    else if (ends_in_line_end(s)) s.chop(1), go = true;
    const OVByteRange r = selectedRange();
    QString before, after;
    // Worked out while the selection is still in place, since its range describes the text before
    // the replacement.
    smartInsertForString(s, r, &before, &after);
    replaceCharactersInRange(r, QString());
    setSelectedRange({r.location, 0});
    // Read again after the deletion, and as UTF-8, because r.location is a byte offset and would
    // miss in a QString after any accented letter.
    const QByteArray b = text().toUtf8();
    // Right after a dot the text goes in bare, so "r." and "x" make "r.x".
    if (r.location > 0 && b[static_cast<qsizetype>(r.location - 1)] == '.') insertText(s);
    else insertText(before + s + after);
    if (go) submit();
}

void OVCommandView::smartInsertCString(const char* bytes)
{
    if (!bytes || !*bytes) return;
    smartInsertString(QString::fromUtf8(bytes));
}

int OVCommandView::outputFilename(const QString& path, const char* prefix, const char* suffix)
{
    QString quoted;
    // Checked ahead of the extension, so a path that can't be quoted is refused even if it would
    // only be viewed.
    if (path.isEmpty() || !mw_quoted_command_text(path, &quoted)) {
        gui_kit_beep();
        return 0;
    }
    const QString ext = QFileInfo(path).suffix().toLower();
    QString cmd = prefix ? QString::fromUtf8(prefix) : QString();
    QString tail = suffix ? QString::fromUtf8(suffix) : QString();
    // A prefix from the caller decides the command; the extension, and with it the question about
    // unsaved data, then plays no part.
    if (cmd.isEmpty()) {
        if (ext == "dta") {
            if (ds_change_count != 0) {
                const int a = gui_save_changes_alert(localizedUIStringForCKey("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_SAVE_1"),
                                                     localizedUIStringForCKey("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_SAVE_2"));
                // Answer 0 stops here, and 1 submits "save" and opens nothing. Any other answer
                // goes on and discards the changes, giving a line such as use "/tmp/a.dta", clear.
                if (a == 0) return 0;
                if (a == 1) {
                    submitCStringCommand("save");
                    return 0;
                }
                tail = QStringLiteral(", clear");
            }
            cmd = QStringLiteral("use");
        } else if (ext == "gph") {
            cmd = QStringLiteral("graph use");
        } else if (ext == "ovsem") {
            cmd = QStringLiteral("sembuilder");
        } else if (ext == "do" && !(kit_pref_bool("openInsteadOfDo") && QFileInfo(path).fileName().toLower() != "orvel.do")) {
            // With openInsteadOfDo on, this is reached for orvel.do alone, in any letter case;
            // other .do files go to openElsewhere.
            cmd = QStringLiteral("do");
        } else if (ext == "log" || ext == "ovtx" || ext == "ovhlp" || ext == "hlp" || ext == "ihlp") {
            return viewFile ? viewFile(path) : -1;
        } else {
            return openElsewhere ? openElsewhere(path, ext) : -1;
        }
    }
    const QString line = cmd + ' ' + quoted + tail;
    submitCStringCommand(orvelString(line).constData());
    return 1;
}

void mw_cmd_show(int on) { OVCommandView::showPane(on != 0); }

void mw_cmd_show_front() { OVCommandView::showPane(true); }

void mw_cmd_insert_text(const char* text)
{
    if (!text) return;
    OVCommandView* v = OVCommandView::sharedInstance();
    if (!v) {
        // Without a pane the text goes straight to the key queue, with no spacing added and no
        // owner mark set here.
        key_push_str(text);
        return;
    }
    v->smartInsertString(QString::fromUtf8(text));
}

int mw_cmd_text_len()
{
    OVCommandView* v = OVCommandView::sharedInstance();
    return v ? static_cast<int>(v->length()) : 0;
}

void mw_submit_command()
{
    if (OVCommandView* v = OVCommandView::sharedInstance()) v->submit();
}

void mw_cmd_set_text(const char* bytes, int count)
{
    OVCommandView* v = OVCommandView::sharedInstance();
    if (!v || !bytes || count < 0) return;
    // The bytes need no terminating NUL, as count sets the length; a NUL among them cuts the text
    // short at c_str. A count of 0 empties the pane.
    const std::string s(bytes, static_cast<size_t>(count));
    v->enterCommandAsCString(s.c_str(), false);
}
