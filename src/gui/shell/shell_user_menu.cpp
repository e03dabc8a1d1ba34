#include "gui/shell/shell_user_menu.h"

#include <QEvent>
#include <QMenu>
#include <QMenuBar>

#include "core/strutil.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_mnu.h"
#include "graph/devices/gdev_window.h"
#include "gui/cmd/user_menu.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/view_menu.h"
#include "interp/sys/searchpath.h"

namespace {

OVUserMenuController* shared_controller = nullptr;

constexpr int PLACEHOLDER_TAG = -1;

bool is_placeholder(const QAction* a) { return !dynamic_cast<const OVUserMenuItem*>(a) && a->data() == PLACEHOLDER_TAG; }

// A program menu that holds no item is left out of its bar or menu: its
// entries come from the menu files and from the Data Editor, and a menu
// that drops nothing down is a dead control. Its items may come and go at
// any time, so each change looks again.
void show_if_filled(QMenu* m)
{
    bool any = false;
    for (const QAction* a : m->actions()) any = any || (!a->isSeparator() && a->isVisible());
    m->menuAction()->setVisible(any);
}

class filled_watch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::ActionAdded || t == QEvent::ActionRemoved || t == QEvent::ActionChanged)
            if (auto* m = qobject_cast<QMenu*>(o)) show_if_filled(m);
        return false;
    }
};

void watch_filled(QMenu* m)
{
    m->installEventFilter(new filled_watch(m));
    show_if_filled(m);
}

// The actions the File menu owns, found by name when they are there.
void trigger_named(const char* name)
{
    if (QAction* a = kit_action_find(name, nullptr); a && kit_action_validate(a)) a->trigger();
}

}  // namespace

OVUserMenuItem::OVUserMenuItem(const QString& title, const std::string& action, const std::string& name, QObject* parent)
    : QAction(actionTitle(title), parent), action_(wmenu_action(action)), name_(name)
{
    // A script chooses the entry by its name, normalised as keys are.
    setObjectName(QString::fromStdString(wmenu_key(name)));
    kit_action_set_validator(this, [](QAction*) { return !gui_interface_locked(); });
    if (wmenu_action_kind(action_) == WMENU_DB) kit_action_opens_dialog(this, wmenu_db_file(action_));
    QObject::connect(this, &QAction::triggered, this, [this] { handleUserMenu(); });
}

void OVUserMenuItem::handleUserMenu()
{
    switch (wmenu_action_kind(action_)) {
    case WMENU_XEQ: return handleXEQ();
    case WMENU_DB: wmenu_db_open(action_); return;
    case WMENU_CHECK: return handleCheck();
    case WMENU_COMMAND: break;
    }
    // Run as typed, without echo, after whatever the engine is doing.
    kit_push_command(action_.c_str(), false);
}

void OVUserMenuItem::handleXEQ()
{
    OVAppDelegate* d = OVAppDelegate::sharedInstance();
    switch (wmenu_xeq_action(action_)) {
    case WMENU_XEQ_ABOUT:
        if (d) d->aboutOrvel();
        break;
    case WMENU_XEQ_SAVEAS: trigger_named("saveDocumentAs"); break;
    case WMENU_XEQ_SAVE: trigger_named("saveDocument"); break;
    case WMENU_XEQ_USE: trigger_named("openDocument"); break;
    case WMENU_XEQ_EXIT: gui_request_quit(); break;
    case WMENU_XEQ_CONHELP: kit_push_command("help contents", false); break;
    // The current graph's view saves it through the save panel.
    case WMENU_XEQ_SAVEGR: gw_save_current_graph(); break;
    // The graph windows' own Print is not here yet.
    case WMENU_XEQ_PRINTGR:
    case WMENU_XEQ_NONE: break;
    }
}

void OVUserMenuItem::handleCheck()
{
    const int on = wmenu_check_toggle(action_);
    if (on < 0) return;
    setCheckable(true);
    setChecked(on == 1);
}

OVUserMenuController* OVUserMenuController::sharedInstance() { return shared_controller; }

QMenu* OVUserMenuController::make(const char* key, const char* title_key)
{
    auto* m = new QMenu(actionTitle(localizedMacMenuStringForCKey(title_key)));
    m->setObjectName(key);
    QObject::connect(m, &QMenu::aboutToShow, m, [m] { kit_menu_validate(m); });
    return m;
}

OVUserMenuController::OVUserMenuController(QMenuBar* bar)
{
    shared_controller = this;
    data_ = make("ovData", "MENU_DATA");
    graphics_ = make("ovGraphics", "MENU_GRAPHICS");
    stats_ = make("ovStatistics", "MENU_STATISTICS");
    user_ = make("ovUser", "MENU_USER");
    user_data_ = make("ovUserData", "MENU_DATA");
    user_graphics_ = make("ovUserGraphics", "MENU_GRAPHICS");
    user_stats_ = make("ovUserStatistics", "MENU_STATISTICS");
    import_ = make("ovImport", "MENU_IMPORT");
    export_ = make("ovExport", "MENU_EXPORT");
    // The User menu's three fixed submenus are owned by it (adding a menu
    // does not hand it over).
    for (QMenu* m : {user_data_, user_graphics_, user_stats_}) {
        m->setParent(user_, m->windowFlags());
        user_->addMenu(m);
    }
    if (bar) {
        for (QMenu* m : {data_, graphics_, stats_, user_}) {
            m->setParent(bar, m->windowFlags());
            bar->addMenu(m);
        }
        // Import and Export follow the File menu's Open.
        for (QAction* a : bar->actions()) {
            QMenu* file = a->menu();
            if (!file || file->objectName() != QLatin1String("fileMenu")) continue;
            const QList<QAction*> items = file->actions();
            qsizetype at = 0;
            while (at < items.size() && items[at]->objectName() != QLatin1String("openDocument")) ++at;
            QAction* before = at + 1 < items.size() ? items[at + 1] : nullptr;
            file->insertMenu(before, import_);
            file->insertMenu(before, export_);
        }
    }
    for (QMenu* m : {data_, graphics_, stats_, import_, export_}) watch_filled(m);
    clearUserMenu();
}

OVUserMenuController::~OVUserMenuController()
{
    if (shared_controller == this) shared_controller = nullptr;
    // The menus not on the bar are owned here.
    for (QMenu* m : {import_, export_, data_editor_, sem_})
        if (m && !m->parent()) delete m;
    // Without a bar the program menus are owned here too (the User menu
    // takes its submenus with it).
    for (QMenu* m : {data_, graphics_, stats_, user_})
        if (m && !m->parent()) delete m;
}

void OVUserMenuController::addPlaceholder(QMenu* m)
{
    QAction* a = m->addAction(actionTitle(localizedMacMenuStringForCKey("ITEM_NONE")));
    a->setData(PLACEHOLDER_TAG);
    a->setEnabled(false);
    kit_action_set_validator(a, [](QAction*) { return false; });
}

QMenu* OVUserMenuController::menuWithCString(QMenu* menu, const std::string& key)
{
    if (!menu) return nullptr;
    for (QAction* a : menu->actions()) {
        QMenu* sub = a->menu();
        if (!sub) continue;
        if (auto* item = dynamic_cast<OVUserMenuItem*>(a); item && !item->name().empty() && wmenu_key(item->name()) == key)
            return sub;
        if (QMenu* found = menuWithCString(sub, key)) return found;
    }
    return nullptr;
}

QMenu* OVUserMenuController::searchUsermenuWithCString(const std::string& key)
{
    if (key == "ovUser") return user_;
    QMenu* fixed = key == "ovUserData"         ? user_data_
                   : key == "ovUserGraphics"   ? user_graphics_
                   : key == "ovUserStatistics" ? user_stats_
                                               : nullptr;
    if (!fixed) return menuWithCString(user_, key);
    const QList<QAction*> items = fixed->actions();
    if (items.size() == 1 && is_placeholder(items[0])) {
        fixed->removeAction(items[0]);
        delete items[0];
    }
    return fixed;
}

void OVUserMenuController::clearMenu(QMenu* menu)
{
    const QList<QAction*> items = menu->actions();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        menu->removeAction(items[i]);
        // A submenu goes with its item.
        if (QMenu* sub = items[i]->menu(); sub && sub->parent() == menu) delete sub;
        if (items[i]->parent() == menu) delete items[i];
    }
}

void OVUserMenuController::clearUserMenu()
{
    for (QMenu* m : {user_data_, user_graphics_, user_stats_}) {
        clearMenu(m);
        addPlaceholder(m);
    }
    const QList<QAction*> items = user_->actions();
    for (qsizetype i = items.size() - 1; i >= 3; --i) {
        user_->removeAction(items[i]);
        if (QMenu* sub = items[i]->menu(); sub && sub->parent() == user_) delete sub;
        if (items[i]->parent() == user_) delete items[i];
    }
}

void OVUserMenuController::disableMenus(bool flag)
{
    for (QMenu* m : {data_, graphics_, stats_, user_}) m->setEnabled(!flag);
}

QMenu* OVUserMenuController::programMenu(const std::string& key)
{
    if (key == "ovData") return data_;
    if (key == "ovGraphics") return graphics_;
    if (key == "ovStatistics") return stats_;
    if (key == "ovUser") return user_;
    if (key == "ovImport") return import_;
    if (key == "ovExport") return export_;
    if (key == "ovDataEditor") {
        if (!data_editor_) {
            data_editor_ = new QMenu;
            data_editor_->setObjectName("ovDataEditor");
        }
        return data_editor_;
    }
    return nullptr;
}

void* OVUserMenuController::gui_menu_add_submenu(const char* title, const char* tag, void* parent)
{
    if (!parent) return programMenu(tag ? tag : "");
    auto* p = static_cast<QMenu*>(parent);
    const QString shown = stringWithOrvelString(wmenu_title(title ? title : "").c_str(), false);
    auto* item = new OVUserMenuItem(shown, "PoPoUt", tag ? tag : "", p);
    // A submenu entry runs nothing itself.
    QObject::disconnect(item, &QAction::triggered, item, nullptr);
    auto* sub = new QMenu(actionTitle(shown), p);
    if (tag && *tag) sub->setObjectName(QString::fromStdString(wmenu_key(tag)));
    QObject::connect(sub, &QMenu::aboutToShow, sub, [sub] { kit_menu_validate(sub); });
    item->setMenu(sub);
    p->addAction(item);
    return sub;
}

OVUserMenuItem* OVUserMenuController::addItem(const char* title, const char* name, const char* action, QMenu* menu)
{
    if (!menu) return nullptr;
    if (!title && !action) {
        menu->addSeparator();
        return nullptr;
    }
    if (!title) return nullptr;
    // The name keeps the text's ampersands; both are cut to the fields.
    std::string kept = name ? name : title;
    dlg_cut(kept, WMENU_NAME_MAX);
    auto* item = new OVUserMenuItem(stringWithOrvelString(wmenu_title(title).c_str(), false), action ? action : "", kept,
                                    menu);
    menu->addAction(item);
    return item;
}

int OVUserMenuController::gui_menu_add_item(const char* title, const char* action, void* menu)
{
    auto* m = static_cast<QMenu*>(menu);
    if (!m) return 1;
    if (!title && !action) {
        m->addSeparator();
        return 0;
    }
    if (!title) return 1;
    return addItem(title, title, action, m) ? 0 : 1;
}

namespace {

// The SEM builder's estimation menu: a text key, then the action of an
// untagged item, or the tag that estimationMenuAction carries (the
// contract with the builder); a submenu's items follow it, indented by
// one level; null keys are separators.
struct sem_entry {
    int level;
    const char* key;
    const char* action;
    int tag;
};
constexpr sem_entry sem_menu[] = {
    {0, "SEMBUILDER_ESTIMATION_ESTIMATE", "estimateAction", 0},
    {0, "SEMBUILDER_ESTIMATION_CLEARESTIMATES", "clearEstimatesAction", 0},
    {0, nullptr, nullptr, 0},
    {0, "SEMBUILDER_ESTIMATION_TESTCIS_M", nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_MODIFICATION_INDICES", nullptr, 33269},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_SCORES_LINEAR_CONSTRAINTS", nullptr, 33316},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_EQUATION", nullptr, 33317},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_DIRECT_INDIRECT_EFFECTS", nullptr, 33318},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_STANDARDIZED_PARAMETERS", nullptr, 33319},
    {1, nullptr, nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_LIKELIHOOD", nullptr, 33320},
    {1, nullptr, nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_WALD_LINEAR_HYPOTHESES", nullptr, 33321},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_LINEAR_COMBINATION_PARAMETERS", nullptr, 33322},
    {1, nullptr, nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_WALD_NONLINEAR_HYPOTHESES", nullptr, 33323},
    {1, "SEMBUILDER_ESTIMATION_TESTCIS_NONLINEAR_COMBINATION_PARAMETERS", nullptr, 33324},
    {0, "SEMBUILDER_ESTIMATION_GOODNESSFIT_M", nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_GOODNESSFIT_OVERALL_GOODNESS_FIT", nullptr, 33326},
    {1, "SEMBUILDER_ESTIMATION_GOODNESSFIT_EQUATION", nullptr, 33327},
    {1, "SEMBUILDER_ESTIMATION_GOODNESSFIT_MATRICES_RESIDUALS", nullptr, 33328},
    {1, "SEMBUILDER_ESTIMATION_GOODNESSFIT_INFORMATION_CRITERION", nullptr, 33329},
    {0, "SEMBUILDER_ESTIMATION_GROUPSTATISTICS_M", nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_GROUPSTATISTICS_GROUP", nullptr, 33330},
    {1, "SEMBUILDER_ESTIMATION_GROUPSTATISTICS_TEST_INVARIANCE_PARAMETERS", nullptr, 33331},
    {0, "SEMBUILDER_ESTIMATION_PRDICTIONS_M", nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_PREDICTIONS_OBSERVED_ENDOGENOUS", nullptr, 33332},
    {1, "SEMBUILDER_ESTIMATION_PREDICTIONS_LATENT_ENDOGENOUS", nullptr, 33333},
    {1, "SEMBUILDER_ESTIMATION_PREDICTIONS_FACTOR_SCORES", nullptr, 33334},
    {1, "SEMBUILDER_ESTIMATION_PREDICTIONS_EQUATION", nullptr, 33335},
    {1, nullptr, nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_PREDICTIONS_GENERALIZEDRESPONSE_MEAN", nullptr, 33400},
    {1, "SEMBUILDER_ESTIMATION_PREDICTIONS_GENERALIZEDRESPONSE_LINEAR", nullptr, 33401},
    {1, "SEMBUILDER_ESTIMATION_PREDICTIONS_EMPIRICALBAYES", nullptr, 33402},
    {0, "SEMBUILDER_ESTIMATION_OTHER_M", nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_OTHER_REPORT_MODEL_FRAMEWORK", nullptr, 33336},
    {1, "SEMBUILDER_ESTIMATION_OTHER_ASSESSSTABILITY_NONRECURSIVE_SYSTEMS", nullptr, 33337},
    {1, "SEMBUILDER_ESTIMATION_OTHER_ESTIMATION", nullptr, 33338},
    {1, "SEMBUILDER_ESTIMATION_OTHER_VARIANCE", nullptr, 33339},
    {1, nullptr, nullptr, 0},
    {1, "SEMBUILDER_ESTIMATION_OTHER_REPORTEXPONENTIATEDCOEFFICIENTS", nullptr, 33403},
};

}  // namespace

QMenu* OVUserMenuController::popSEMEstimationMenu()
{
    if (!sem_) {
        sem_ = new QMenu;
        sem_->setObjectName("SEMEstimationMenu");
        QMenu* current = sem_;
        for (const sem_entry& e : sem_menu) {
            QMenu* into = e.level == 0 ? sem_ : current;
            if (!e.key) {
                into->addSeparator();
                continue;
            }
            const QString title = actionTitle(localizedMacMenuStringForCKey(e.key));
            QAction* a = into->addAction(title);
            if (e.level == 0 && !e.action) {
                current = new QMenu(title, sem_);
                // Named after its title's key, as a session finds it.
                current->setObjectName(QString::fromLatin1(e.key));
                a->setMenu(current);
                continue;
            }
            // No target: the SEM builder in front takes them.
            a->setObjectName(e.action ? e.action : "estimationMenuAction");
            if (e.tag) a->setData(e.tag);
        }
    }
    // The View menu's item takes it once that menu is there.
    if (OVViewMenuDelegate* view = OVViewMenuDelegate::sharedInstance())
        if (QAction* item = view->SEMEstimationMenuItem()) item->setMenu(sem_);
    return sem_;
}

void gui_build_sem_menu()
{
    OVUserMenuController* c = OVUserMenuController::sharedInstance();
    if (!c) return;
    // A missing menu file is said once; the program goes on with the menus
    // it has.
    dlg_mnu_load(*c);
    c->popSEMEstimationMenu();
}
