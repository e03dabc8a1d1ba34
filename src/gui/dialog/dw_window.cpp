// The dialog window and its controller: a QDialog whose close box, moves,
// activation and keys go to the engine; the window layer that makes every
// widget; the list of open dialogs and the dialog point; the file panels.
#include "gui/dialog/dw_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "dialog/dlg_bridge.h"
#include "dialog/dlg_open.h"
#include "dialog/hooks.h"
#include "gui/dialog/dw_node.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/main/vars_refresh.h"
#include "gui/shell/shell_loc.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"

// The dialogs of the dialog language, each under its own name, are listed
// as one: their buttons and their Escape.
const kit_modal_window dw_dialog_modal{"dialog", {"ok", "cancel", "Escape", "manager-close"}};
const kit_modal_window dw_child_modal{"dialog-child", {"ok", "cancel", "Escape", "manager-close"}};

namespace {

struct controller_state {
    std::vector<dlg_widget*> list;  // open dialogs, most recently activated first
    double point_x = 265, point_y = 505;
    QPointer<QFileDialog> last_panel;  // kept until the next one, for scripts to read
} g_ctl;

// What the Variables pane's target was when each open dialog was built.
struct saved_target {
    dw_node* window;
    mw_exprbuild_req req;
};
std::vector<saved_target> g_saved_targets;

dw_node* node_of_window(QWidget* w) { return dw_node::of(w); }

void activate(dw_node* n)
{
    // The front of the list is the dialog activated last.
    auto& l = g_ctl.list;
    l.erase(std::remove(l.begin(), l.end(), n), l.end());
    l.insert(l.begin(), n);
}

class OVDialogWindow final : public QDialog {
public:
    OVDialogWindow() : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The engine decides: Cancel, OK or a plain close; it closes the
        // window itself.
        e->ignore();
        if (dw_node* n = node_of_window(this)) dlg_report_event(n, DLG_EV_CLOSE);
    }
    void reject() override
    {
        // Escape is the Cancel button's key.
        dw_node* n = node_of_window(this);
        if (!n || !n->reference()) return;
        const char* member = cls_member_string(n->reference(), "_dlg_btncancel");
        cls_key ctl = member && *member ? cls_member(n->reference(), member, nullptr) : CLS_NULL;
        auto* b = ctl && cls_deref(&ctl) ? static_cast<dw_node*>(dlg_member_widget(ctl, "cwnd")) : nullptr;
        if (b && b->qw()) {
            if (auto* pb = qobject_cast<QPushButton*>(b->qw())) pb->click();
        }
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        dw_node* n = node_of_window(this);
        const bool ret = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Return is OK's key, Shift+Return Submit's; without the button the
        // key takes its standard course.
        if (n && ret && n->press_default((e->modifiers() & Qt::ShiftModifier) != 0)) return e->accept();
        if (ret) return QDialog::keyPressEvent(e);
        if (e->key() == Qt::Key_Escape) return reject();
        if (!e->text().isEmpty()) return e->accept();  // consumed, no beep
        QDialog::keyPressEvent(e);
    }
    void changeEvent(QEvent* e) override
    {
        QDialog::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && isActiveWindow())
            if (dw_node* n = node_of_window(this)) activate(n);
    }
    void moveEvent(QMoveEvent* e) override
    {
        QDialog::moveEvent(e);
        if (dw_node* n = node_of_window(this)) dw_window_moved(n);
    }
};

QString wqs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The name filters of a filter list "description|patterns|..." (patterns
// separated by ";").
QStringList name_filters(const std::string& filter)
{
    QStringList out;
    const QStringList parts = wqs(filter).split('|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList pats = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : pats) p = p.trimmed();
        if (parts[i].trimmed().isEmpty() && pats.isEmpty()) continue;
        out << parts[i].trimmed() + " (" + pats.join(' ') + ")";
    }
    return out;
}

std::string quoted_paths(const QStringList& files)
{
    std::string out;
    int n = 0;
    for (const QString& f : files) {
        if (n == 100) break;  // at most 100 paths
        if (n++) out += ' ';
        out += '"' + f.toUtf8().toStdString() + '"';
    }
    return out;
}

class qt_layer final : public dlg_window_layer {
public:
    dlg_widget* new_window(const std::string& title, const dlg_frame& content, bool modal) override
    {
        auto* d = new OVDialogWindow;
        d->setWindowTitle(wqs(title));
        d->setFont(QApplication::font());
        auto* w = new dw_node(DLG_W_WINDOW, nullptr, d);
        w->modal_ = modal;
        dw_make(DLG_W_CONTAINER, w, {0, 0, content.w, content.h});
        w->set_frame({g_ctl.point_x, g_ctl.point_y, content.w, content.h});
        mw_exprbuild_req now{};
        mw_exprbuild_req_get(&now);
        g_saved_targets.push_back({w, now});
        return w;
    }
    void release_window(dlg_widget* window) override
    {
        auto* w = static_cast<dw_node*>(window);
        if (!w) return;
        auto& l = g_ctl.list;
        l.erase(std::remove(l.begin(), l.end(), window), l.end());
        // The Variables pane must not write into a field about to go: the
        // target saved at the opening comes back, or none.
        mw_exprbuild_req saved{};
        for (auto it = g_saved_targets.begin(); it != g_saved_targets.end(); ++it)
            if (it->window == w) {
                saved = it->req;
                g_saved_targets.erase(it);
                break;
            }
        mw_exprbuild_req cur{};
        mw_exprbuild_req_get(&cur);
        if (cur.context && dw_node_in_window(static_cast<dw_node*>(cur.context), w)) {
            // A target of no dialog (the Command pane) always comes back.
            bool alive = saved.insert && (!saved.context || (dw_node_alive(static_cast<dw_node*>(saved.context)) &&
                                                             !dw_node_in_window(static_cast<dw_node*>(saved.context), w)));
            if (alive) mw_exprbuild_req_set(&saved);
            else mw_exprbuild_req_set(nullptr);
        }
        for (auto& s : g_saved_targets)
            if (s.req.context && dw_node_in_window(static_cast<dw_node*>(s.req.context), w)) mw_exprbuild_req_clear(&s.req);
        QPointer<QWidget> qw = w->qw();
        delete w;
        if (qw) {
            qw->hide();
            // Out of the scripts' reach at once; Qt deletes it once the
            // event that closed it has been handled.
            kit_window_register("(closed dialog)", qw);
            qw->setObjectName(QString());
            qw->deleteLater();
        }
        // The next dialog takes the keys, or the Command pane.
        if (!g_ctl.list.empty()) {
            kit_give_keys(static_cast<dw_node*>(g_ctl.list.front())->qw());
            return;
        }
        std::string why;
        if (auto* cmd = qobject_cast<QWidget*>(kit_object_find("main/commandView", &why))) {
            kit_give_keys(cmd);
            cmd->setFocus(Qt::OtherFocusReason);
        }
    }
    dlg_widget* new_container(dlg_widget* parent, const dlg_frame& f) override
    {
        return dw_make(DLG_W_CONTAINER, static_cast<dw_node*>(parent), f);
    }
    dlg_widget* new_tabview(dlg_widget* parent, const dlg_frame& f) override
    {
        return dw_make(DLG_W_TABVIEW, static_cast<dw_node*>(parent), f);
    }
    void grow_window(dlg_widget* window, double dw, double dh) override
    {
        dlg_frame f = window->frame();
        f.w += dw;
        f.h += dh;
        window->set_frame(f);
        if (!window->children().empty()) window->children()[0]->set_frame({0, 0, f.w, f.h});
    }
    dlg_widget* new_push_button(dlg_widget* window, const std::string& title, const dlg_frame& f,
                                cls_key control) override
    {
        auto* win = static_cast<dw_node*>(window);
        auto* content = static_cast<dw_node*>(win->children()[0]);
        auto* b = new QPushButton(wqs(title), content->qw());
        auto* n = new dw_node(DLG_W_PUSH_BUTTON, content, b);
        n->button_ = b;
        const std::string name = button_name(win, control);
        b->setObjectName(wqs(name));
        // OK is the default; the dialog's own buttons never take Return
        // from the fields, which press OK and Submit themselves.
        b->setAutoDefault(false);
        b->setDefault(name == "ok");
        QObject::connect(b, &QPushButton::clicked, b, [b] {
            if (dw_node* m = dw_node::of(b)) dlg_report_event(m, DLG_EV_BUTTON_PRESS);
        });
        n->set_reference(control);
        n->set_frame(f);
        b->show();
        return n;
    }
    dlg_widget* new_icon_button(dlg_widget* window, const std::string& image, const dlg_frame& f, cls_key control,
                                const std::string& tooltip) override
    {
        auto* win = static_cast<dw_node*>(window);
        auto* content = static_cast<dw_node*>(win->children()[0]);
        auto* b = new QToolButton(content->qw());
        const QStyle::StandardPixmap px = image == "small_help"    ? QStyle::SP_DialogHelpButton
                                          : image == "small_reset" ? QStyle::SP_BrowserReload
                                                                   : QStyle::SP_FileDialogDetailedView;
        b->setIcon(kit_standard_icon(px));
        b->setAutoRaise(true);
        b->setToolTip(wqs(tooltip));
        auto* n = new dw_node(DLG_W_ICON_BUTTON, content, b);
        n->button_ = b;
        b->setObjectName(wqs(button_name(win, control)));
        QObject::connect(b, &QToolButton::clicked, b, [b] {
            if (dw_node* m = dw_node::of(b)) dlg_report_event(m, DLG_EV_BUTTON_PRESS);
        });
        n->set_reference(control);
        n->set_frame(f);
        b->show();
        return n;
    }
    double fitted_width(const std::string& title) override
    {
        QPushButton probe(wqs(title));
        return probe.sizeHint().width();
    }
    dlg_widget* new_widget(dlg_wkind kind, dlg_widget* parent, const dlg_frame& f) override
    {
        return dw_make(kind, static_cast<dw_node*>(parent), f);
    }
    dlg_widget* new_radio(dlg_widget* parent, dlg_widget* first, const dlg_frame& f) override
    {
        return dw_make_radio(static_cast<dw_node*>(parent), static_cast<dw_node*>(first), f);
    }
    std::string run_file_panel(bool save, const std::string& filter, const std::string& defext, bool multiselect,
                               bool directory) override
    {
        return dw_run_file_panel(save, filter, defext, multiselect, directory);
    }
    std::vector<dlg_widget*>& dialog_list() override { return g_ctl.list; }
    dlg_frame screen() const override
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return dlg_window_layer::screen();
        const QRect r = s->availableGeometry();
        return {double(r.x()), double(r.y()), double(r.width()), double(r.height())};
    }

private:
    static std::string button_name(dw_node* win, cls_key control)
    {
        static const char* const members[] = {"_dlg_btnok",    "_dlg_btncancel", "_dlg_btnsubmit",
                                              "_dlg_btnhelp",  "_dlg_btnreset",  "_dlg_btncopy"};
        static const char* const names[] = {"ok", "cancel", "submit", "help", "reset", "copy"};
        const cls_key res = win ? win->reference() : CLS_NULL;
        for (int i = 0; res && i < 6; ++i) {
            const char* m = cls_member_string(res, members[i]);
            if (!m || !*m) continue;
            cls_key k = cls_member(res, m, nullptr);
            if (k && cls_deref(&k) && k == control) return names[i];
        }
        return "button";
    }
};

bool clipboard_set(const char* text)
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return false;
    c->setText(QString::fromUtf8(text));
    return true;
}

}  // namespace

bool dw_node_alive(const dw_node* n) { return dw_node::live(n); }

bool dw_node_in_window(const dw_node* n, const dw_node* window)
{
    // The target's context may be no dialog widget at all (the builder).
    if (!dw_node::live(n)) return false;
    for (const dlg_widget* w = n; w; w = w->parent())
        if (w == window) return true;
    return false;
}

void dw_window_moved(dw_node* window)
{
    if (!window || !window->reference() || !window->qw()) return;
    const cls_key res = window->reference();
    // The distance of the frame's top-left from the screen's, in whole points.
    const QPoint p = window->qw()->pos();
    dlg_position_set(res, p.x(), p.y());
    // A child dialog's place is its own; the next top-level dialog starts
    // where the last top-level one went.
    if (dlg_member_double(res, "_dlg_isChild") != 1) {
        g_ctl.point_x = p.x();
        g_ctl.point_y = p.y();
    }
}

void dw_dialog_point(double* x, double* y)
{
    *x = g_ctl.point_x;
    *y = g_ctl.point_y;
}

void dw_apply_window_settings(bool use_defaults)
{
    if (!use_defaults) return;
    g_ctl.point_x = 265;
    g_ctl.point_y = 505;
}

namespace {
// A new window's keys go to its first control that takes the focus, not to
// the push buttons made before the controls.
bool focus_under(dlg_widget* n)
{
    for (dlg_widget* c : n->children()) {
        auto* node = static_cast<dw_node*>(c);
        const dlg_wkind k = node->kind();
        if (k == DLG_W_PUSH_BUTTON || k == DLG_W_ICON_BUTTON) continue;
        if (k == DLG_W_CONTAINER || k == DLG_W_TABVIEW || k == DLG_W_RADIO_PANE) {
            if (k == DLG_W_TABVIEW && node->tab_count() > 0) {
                if (focus_under(node->tab_page(node->selected_tab()))) return true;
                continue;
            }
            if (focus_under(node)) return true;
            continue;
        }
        QWidget* w = node->part("field") ? node->part("field") : node->qw();
        if (w && w->isEnabled() && !node->is_hidden() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return true;
        }
    }
    return false;
}
void focus_first_control(dw_node* window) { focus_under(window); }
}  // namespace

void dw_window_show(dw_node* window)
{
    QWidget* d = window->qw();
    const cls_key res = window->reference();
    if (window->modal_ && res && !d->isVisible()) {
        // A child's sheet goes over its parent; another modal dialog over
        // the application. Either keeps its title bar and returns at once.
        QWidget* over = nullptr;
        if (dlg_member_double(res, "_dlg_isChild") == 1) {
            const char* p = cls_member_string(res, "_parent");
            const cls_key parent = p && *p ? cls_find(p) : CLS_NULL;
            auto* pw = parent ? static_cast<dw_node*>(dlg_member_widget(parent, "_dlg_hwnd")) : nullptr;
            if (pw && dw_node_alive(pw)) over = pw->qw();
        }
        if (over) {
            const QPoint at = d->pos();
            d->setParent(over, d->windowFlags());
            d->move(at);
            kit_set_modality(d, Qt::WindowModal, "dialog-child");
        } else {
            kit_set_modality(d, Qt::ApplicationModal, "dialog");
        }
    }
    const bool first_show = !d->isVisible();
    kit_bring_front(d);
    activate(window);
    if (first_show) focus_first_control(window);
}

std::string dw_run_file_panel(bool save, const std::string& filter, const std::string& defext, bool multiselect,
                              bool directory)
{
    (void)defext;  // the engine applies it to the chosen name
    // The panel goes over the dialog that asked: the active one.
    QWidget* over = QApplication::activeWindow();
    if (!dw_node::of(over) && !g_ctl.list.empty()) over = static_cast<dw_node*>(g_ctl.list.front())->qw();
    if (g_ctl.last_panel) {
        g_ctl.last_panel->setObjectName(QString());
        g_ctl.last_panel->deleteLater();
    }
    auto* panel = new QFileDialog(over);
    g_ctl.last_panel = panel;
    panel->setObjectName("filePanel");
    // Qt's own panel, where no platform's may run.
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    kit_set_modality(panel, Qt::WindowModal);
    panel->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    panel->setWindowTitle(localizedUIEXStringForCKey(save ? "DLG_TITLE_SAVE" : "DLG_TITLE_BROWSE"));
    if (directory && !save) {
        panel->setFileMode(QFileDialog::Directory);
    } else if (!save) {
        panel->setFileMode(multiselect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    const QStringList filters = directory ? QStringList() : name_filters(filter);
    if (!filters.isEmpty()) {
        panel->setNameFilters(filters);
        panel->selectNameFilter(filters[0]);
        // With filters, saving over a file of the list asks nothing: the
        // dialog's own program decides what a chosen name means.
        if (save) panel->setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    if (kit_modal_run(panel) != QDialog::Accepted) return "";
    const QStringList chosen = panel->selectedFiles();
    if (chosen.isEmpty()) return "";
    if (multiselect && !save && !directory) return quoted_paths(chosen);
    return chosen[0].toUtf8().toStdString();
}

QFileDialog* dw_last_file_panel() { return g_ctl.last_panel; }

dlg_window_layer* dw_layer()
{
    static qt_layer layer;
    return &layer;
}

void dw_install_layer()
{
    dlg_set_layer(dw_layer());
    dlg_window_hooks.clipboard_set = clipboard_set;
}
