/*
 * Turns a folder path into a row of buttons and builds the menus they pop up. setURL settles the
 * path, splits it into components and rebuilds the row; a click passes a button's index to
 * didClickPathComponentCell, which fills a new menu through addSection and listFolder. Both add
 * entries with populateMenu, whose submenus stay empty until menuNeedsUpdate lists them on
 * opening. The components and the buttons run in parallel, with one extra button at the end for
 * the folder's contents.
 */
#include "gui/shell/path_bar.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "gui/kit/kit_defaults.h"
#include "gui/shell/shell_loc.h"

namespace {

constexpr int pb_icon_size = 14;
constexpr const char* pb_entry_name = "pathMenuAction";

QIcon pb_icon(const QFileInfo& fi)
{
    static const QFileIconProvider icons;
    return QIcon(icons.icon(fi).pixmap(pb_icon_size, pb_icon_size));
}

// The root has no file name and is titled by its path: "/" stays "/", while "/home/ann" gives
// "ann".
QString pb_title(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// The folders of an absolute path from the root down.
QStringList pb_components(const QString& path)
{
    QStringList out;
    if (!path.startsWith('/')) return out;
    out << QStringLiteral("/");
    QString at;
    // Each step extends the last one: "/usr/lib" gives "/", "/usr" and "/usr/lib". Empty parts are
    // skipped, so doubled slashes add no component.
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        at += '/' + part;
        out << at;
    }
    return out;
}

// A volume's top folder lists its contents only from the contents button.
bool pb_volume_top(const QString& path)
{
    if (path == QLatin1String("/")) return true;
    const QStorageInfo s(path);
    // QStorageInfo finds the volume a path lies on, so the path is a top folder when that volume's
    // root is the path itself.
    return s.isValid() && QDir::cleanPath(s.rootPath()) == QDir::cleanPath(path);
}

bool pb_pseudo_fs(const QByteArray& type)
{
    static const char* const pseudo[] = {"proc",     "sysfs",     "devpts",  "devtmpfs", "tmpfs",     "cgroup",
                                         "cgroup2",  "securityfs", "debugfs", "tracefs",  "configfs",  "fusectl",
                                         "mqueue",   "hugetlbfs", "pstore",  "bpf",      "autofs",    "binfmt_misc",
                                         "efivarfs", "rpc_pipefs", "nsfs",   "squashfs", "overlay",   "ramfs",
                                         "fuse.portal", "fuse.gvfsd-fuse"};
    for (const char* p : pseudo)
        if (type == p) return true;
    return false;
}

}  // namespace

OVJumpBar::OVJumpBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("pathJumpBar");
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The stretch stays the last item of the layout. rebuild inserts at count() - 1, just before
    // it, which keeps the buttons packed to the left.
    l->addStretch(1);
}

OVJumpBar::~OVJumpBar() = default;

void OVJumpBar::setURL(const QString& in)
{
    QString path = QDir::cleanPath(in);
    const QFileInfo fi(path);
    // A file gives way to its folder: "/home/ann/a.txt" shows "/home/ann". When the containing
    // folder is missing too, the path stays as it is and the chdir below is skipped.
    if (!fi.isDir() && fi.absoluteDir().exists()) path = fi.absolutePath();
    if (!path.startsWith('/')) {
        // Nothing the bar can show: the status bar shows the folder as text.
        fprintf(stderr, "Unable to set URL for path control to \"%s\"\n", path.toUtf8().constData());
        // The preference is written from the event loop, once setURL has returned, and only if it
        // was off at the time of the call.
        if (!kit_pref_bool("showCWDAsText")) QTimer::singleShot(0, [] { kit_pref_set_bool("showCWDAsText", true); });
    }
    path_ = path;
    components_ = pb_components(path);
    rebuild();
    if (QFileInfo(path).isDir() && QDir::currentPath() != path)
        (void)!chdir(QFile::encodeName(path).constData());
}

void OVJumpBar::rebuild()
{
    auto* l = static_cast<QHBoxLayout*>(layout());
    for (QToolButton* b : buttons_) delete b;
    buttons_.clear();
    // Separators are not kept in buttons_, so they are found by name among the bar's own children.
    for (QLabel* s : findChildren<QLabel*>(QStringLiteral("pathSeparator"), Qt::FindDirectChildrenOnly)) delete s;
    // Made while the bar may be showing: each is shown with it explicitly.
    const auto add = [this, l](QToolButton* b, int index) {
        l->insertWidget(l->count() - 1, b);
        b->show();
        buttons_.push_back(b);
        QObject::connect(b, &QToolButton::clicked, b, [this, index] {
            // Each click sets the flag afresh from the Alt key, replacing an earlier setShowAll.
            // Submenus opened later from the same menu read the same flag.
            setShowAll(QApplication::keyboardModifiers() & Qt::AltModifier);
            didClickPathComponentCell(index);
        });
    };
    for (qsizetype i = 0; i < components_.size(); ++i) {
        auto* b = new QToolButton(this);
        // Named by folder, so that a script finds one whatever lies above it.
        b->setObjectName(i == 0 ? QStringLiteral("pathRoot") : QStringLiteral("pathComponent:") + pb_title(components_[i]));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIcon(pb_icon(QFileInfo(components_[i])));
        b->setIconSize(QSize(pb_icon_size, pb_icon_size));
        b->setText(pb_title(components_[i]));
        b->setFont(font());
        add(b, static_cast<int>(i));
        auto* sep = new QLabel(QStringLiteral("\u203a"), this);
        sep->setObjectName("pathSeparator");
        sep->setEnabled(isEnabled());
        l->insertWidget(l->count() - 1, sep);
        sep->show();
    }
    if (components_.isEmpty()) return;
    // The contents button: the current folder's own entries.
    auto* contents = new QToolButton(this);
    contents->setObjectName("pathContents");
    contents->setAutoRaise(true);
    contents->setArrowType(Qt::DownArrow);
    contents->setIconSize(QSize(pb_icon_size / 2, pb_icon_size / 2));
    // Its index is one past the last component: with three folders at 0 to 2, the contents button
    // is 3.
    add(contents, static_cast<int>(components_.size()));
}

// A link is judged by its target: the icon, the folder test and the extension come from the
// resolved item, while the title, the data and the submenu's folder keep the path as given. A path
// that cannot be resolved is judged as it stands. Returns null when the item is left out, so
// callers must check.
QAction* OVJumpBar::populateMenu(QMenu* menu, const QString& path, bool createSubMenus)
{
    const QFileInfo unresolved(path);
    const QString real = unresolved.canonicalFilePath();
    const QFileInfo fi(real.isEmpty() ? path : real);
    if (fi.isBundle()) return nullptr;
    if (!fi.isDir()) {
        const QString ext = fi.suffix();
        // With show_all_ off a file needs an extension, and one from allowed_ unless that list is
        // empty. If it holds only "do", "a.do" is listed, but "a.DO" and "Makefile" are not.
        if (!show_all_ && (ext.isEmpty() || !fi.fileName().contains('.') || (!allowed_.isEmpty() && !allowed_.contains(ext))))
            return nullptr;
    }
    QAction* a = menu->addAction(pb_icon(fi), pb_title(path));
    a->setObjectName(pb_entry_name);
    a->setData(path);
    QObject::connect(a, &QAction::triggered, a, [this, path] {
        if (menuAction) menuAction(path);
    });
    if (fi.isDir() && createSubMenus) {
        auto* sub = new QMenu(path, menu);
        sub->setObjectName(QStringLiteral("pathMenu:") + pb_title(path));
        // The entry takes the menu's title over; the folder is kept beside it.
        sub->setProperty("ovFolder", path);
        sub->setFont(menu->font());
        a->setMenu(sub);
        // Filling on opening reads one level at a time, so a deep tree costs nothing up front and
        // a link to a parent folder cannot recurse without end.
        QObject::connect(sub, &QMenu::aboutToShow, sub, [this, sub] { menuNeedsUpdate(sub); });
    }
    return a;
}

void OVJumpBar::menuNeedsUpdate(QMenu* menu)
{
    // A menu that has entries is left alone, including one that holds just the disabled "nothing
    // found" entry. Changes on disk show up once a click builds a new menu.
    if (!menu->actions().isEmpty()) return;
    listFolder(menu, menu->property("ovFolder").toString(), QString(), nullptr);
    if (menu->actions().isEmpty()) menu->addAction(localizedMacMenuStringForCKey("CWD_NO_DIRECTORIES_FOUND"))->setEnabled(false);
}

void OVJumpBar::listFolder(QMenu* menu, const QString& folder, const QString& mark, QAction** marked)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    QDir dir(real.isEmpty() ? folder : real);
    // Hidden items stay out. The file system lists in no order a user can
    // follow here, so the entries go by name.
    const QFileInfoList items = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& it : items) {
        // The resolved folder is read, but paths are joined to the folder as given. If "/l" links
        // to "/data", its item "x" becomes "/l/x", which can still equal mark and keeps the user's
        // own route.
        const QString p = QDir(folder).filePath(it.fileName());
        if (QAction* a = populateMenu(menu, p, true); a && marked && p == mark) *marked = a;
    }
}

// The title goes in as a disabled entry. Here marked must not be null, and a mark already set is
// kept, so a path present in two sections is marked in the first. An empty list adds neither title
// nor separator.
void OVJumpBar::addSection(QMenu* menu, const QString& title, const QStringList& paths, const QString& mark, QAction** marked)
{
    if (paths.isEmpty()) return;
    if (!menu->actions().isEmpty()) menu->addSeparator();
    menu->addAction(title)->setEnabled(false);
    for (const QString& p : paths)
        if (QAction* a = populateMenu(menu, p, true); a && !*marked && p == mark) *marked = a;
}

QMenu* OVJumpBar::didClickPathComponentCell(int index)
{
    if (index < 0 || index > components_.size() || components_.isEmpty()) return nullptr;
    const bool contents = index == components_.size();
    const QString path = contents ? components_.last() : components_[index];
    const bool last = contents;
    // The last click's menu is deleted here, so a pointer kept from an earlier call or from
    // lastMenu() is no longer valid.
    delete menu_;
    menu_ = new QMenu(this);
    menu_->setObjectName("pathBarMenu");
    menu_->setFont(font());
    // The contents button lists the folder with nothing marked.
    const QString mark = contents ? QString() : path;
    QAction* marked = nullptr;
    if (index == 0) {
        addSection(menu_, localizedUIStringForCKey("FAVORITES"), favoritePlaces(), mark, &marked);
        addSection(menu_, localizedUIStringForCKey("DEVICES"), mountedVolumes(), mark, &marked);
    }
    if (!pb_volume_top(path) || last) {
        if (!menu_->actions().isEmpty()) menu_->addSeparator();
        // A component lists its siblings, the contents button its own children. With "/home/ann"
        // shown, clicking "ann" lists "/home" with "ann" marked, and the contents button lists
        // "/home/ann".
        const QString folder = last ? path : QFileInfo(path).absolutePath();
        QAction* found = nullptr;
        listFolder(menu_, folder, mark, &found);
        if (found) marked = found;
    }
    if (menu_->actions().isEmpty())
        menu_->addAction(localizedMacMenuStringForCKey("CWD_NO_DIRECTORIES_FOUND"))->setEnabled(false);
    if (marked) {
        marked->setCheckable(true);
        marked->setChecked(true);
    }
    QToolButton* b = buttons_[static_cast<size_t>(index)];
    if (contents) b->setDown(true);
    // The button is the context of this connection, so when a rebuild deletes the button the
    // connection goes too and the lambda cannot reach a dead pointer.
    QObject::connect(menu_, &QMenu::aboutToHide, b, [b] { b->setDown(false); });
    // popup returns at once, with the menu still open. Given a marked entry, it places the menu so
    // that this entry lies at the button's corner.
    menu_->popup(b->mapToGlobal(QPoint(0, 0)), marked);
    return menu_;
}

QStringList OVJumpBar::favoritePlaces()
{
    QStringList out;
    const QStandardPaths::StandardLocation kinds[] = {
        QStandardPaths::HomeLocation,     QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
        QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,   QStandardPaths::PicturesLocation,
        QStandardPaths::MoviesLocation};
    for (auto k : kinds) {
        const QString p = QStandardPaths::writableLocation(k);
        // Several kinds can name the same folder, so a repeat is dropped. The order of kinds is
        // the order in the menu.
        if (!p.isEmpty() && QFileInfo(p).isDir() && !out.contains(p)) out << p;
    }
    return out;
}

QStringList OVJumpBar::mountedVolumes()
{
    QStringList out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || pb_pseudo_fs(v.fileSystemType())) continue;
        const QString root = v.rootPath();
        const QString name = v.name().toLower();
        // The name was lowered first, so "Backup" and "BACKUP" are both left out. The tests on
        // root below are prefix tests, so "/boot/efi" goes with "/boot".
        if (name.contains(QLatin1String("recovery")) || name.contains(QLatin1String("backup"))) continue;
        if (root.startsWith(QLatin1String("/boot")) || root.startsWith(QLatin1String("/snap"))) continue;
        if (root.contains(QLatin1String("/."))) continue;  // hidden
        if (!out.contains(root)) out << root;
    }
    return out;
}

void OVJumpBar::copy()
{
    if (path_.isEmpty()) return;
    QString p = path_;
    if (p.startsWith('~')) p = QDir::homePath() + p.mid(1);
    QApplication::clipboard()->setText(QDir::cleanPath(p));
}

void OVJumpBar::contextMenuEvent(QContextMenuEvent* e)
{
    auto* m = new QMenu(this);
    m->setObjectName("pathBarContextMenu");
    // The menu outlives this function, because popup does not wait for a choice. It deletes itself
    // on closing, and the next request makes a new one.
    m->setAttribute(Qt::WA_DeleteOnClose);
    QAction* c = m->addAction(localizedMacMenuStringForCKey("EDIT_COPY"));
    c->setObjectName("copy:");
    c->setEnabled(!path_.isEmpty());
    QObject::connect(c, &QAction::triggered, this, [this] { copy(); });
    m->popup(e->globalPos());
}
