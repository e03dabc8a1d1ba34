/*
 * Runs the Preferences window: a toolbar of pages over one content area whose panes are built on
 * first display and swapped at once or with a cross-fade. Bound controls store their changes as
 * they are made, so OK asks the views to accept what they hold, while Cancel writes back a
 * snapshot taken when the window was made. The static entry points share one window at a time, and
 * displayWithPreferenceIndex must come before the modal run because it builds the panes. The fade
 * fixes the content size again when it ends, and onScreen keeps the frame within the screen
 * throughout.
 */
#include "gui/shell/prefs_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cassert>

#include "core/prefs.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/prefs_panes.h"
#include "gui/shell/prefs_set_pane.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_util.h"
#include "unicode/loc_tables.h"

// The names match the window's registered name and the object names of its OK and Cancel buttons.
const kit_modal_window pw_modal{"Preferences", {"okAction", "cancelAction", "Escape", "manager-close"}};

// An optional hook. It has to be set before the panes are built, as setupToolbar() looks at it
// once for each window.
std::function<QWidget*(QWidget* parent)> prefs_syntax_pane_maker;

namespace {

// The window now in use, or null. done() clears it, so a window on its way out is not handed to
// the next caller.
OVPrefsWindowController* prefs_window_shared = nullptr;
// Kept outside the window, so that the next one can open on the page shown last.
int prefs_last_index = 0;
constexpr int PREFS_FADE_MS = 250;
constexpr int PREFS_PDF_HELP_URL = 6;

// The id is the key into toolbarViews_ and toolbarItems_ and becomes the action's object name, so
// it must be unique and is not shown text.
struct pane_def {
    const char* id;
    const char* label_key;
    const char* image;
    QStyle::StandardPixmap fallback;  // where the icon theme has no such image
};
// The order is relied on in two places: setupToolbar() pairs these rows with its own array of
// views, and the entry points below ask for the pages at 2 (Windows) and 4 (Saved Preferences) by
// number.
constexpr pane_def prefs_panes[] = {
    {"General", "PREFS_TB_GENERAL.MAC", "preferences-system", QStyle::SP_ComputerIcon},
    {"Syntax Highlighting", "PREFS_TB_SYNTAX.MAC", "Highlight", QStyle::SP_FileDialogContentsView},
    {"Windows", "PREFS_TB_WINDOWS.MAC", "Window", QStyle::SP_TitleBarNormalButton},
    {"Internet", "PREFS_TB_INTERNET.MAC", "network-workgroup", QStyle::SP_DriveNetIcon},
    {"Saved Preferences", "PREFS_TB_SAVED.MAC", "Saved Settings", QStyle::SP_DialogSaveButton},
};

constexpr int PREFS_ICON_SIZE = 32;

// The Windows page's icon, drawn here: the style's own window image is a
// title-bar button, smaller and paler than the other pages' icons. Two
// windows, one over the other, each with its title bar, in the window
// text colour over the base colour, at the size of the other icons.
QIcon windows_icon(const QPalette& pal)
{
    QIcon icon;
    // One picture is made for plain screens, 32 pixels wide, and one for double density, 64 wide.
    // The painter is scaled, so the coordinates below are in units of the 32-wide picture both
    // times.
    for (const int scale : {1, 2}) {
        const int n = PREFS_ICON_SIZE * scale;
        QPixmap pm(n, n);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        const QColor ink = pal.color(QPalette::WindowText);
        QColor bar = pal.color(QPalette::Highlight);
        // The colours are captured by reference, so the change to bar between the two calls
        // reaches the second window.
        const auto window_at = [&](QRectF r) {
            p.setPen(QPen(ink, 1.5));
            p.setBrush(pal.color(QPalette::Base));
            p.drawRoundedRect(r, 2, 2);
            p.setPen(Qt::NoPen);
            p.setBrush(bar);
            // The bar is inset by 0.75, half the pen's width of 1.5, so that it lies within the
            // outline: a window 19 wide gets a bar 17.5 wide.
            p.drawRect(QRectF(r.left() + 0.75, r.top() + 0.75, r.width() - 1.5, 5));
        };
        // The rear window goes first, as the second is painted over its corner.
        window_at(QRectF(2.5, 3.5, 19, 15));
        bar = bar.darker(130);
        window_at(QRectF(10.5, 12.5, 19, 15));
        p.end();
        // Set after the painting has ended; set earlier, the ratio would have scaled the drawing a
        // second time.
        pm.setDevicePixelRatio(scale);
        icon.addPixmap(pm);
    }
    return icon;
}

// An icon the style has only smaller than the bar's size, brought to it,
// so that every page's icon stands as tall as the others.
QIcon at_bar_size(const QIcon& icon)
{
    const QSize want(PREFS_ICON_SIZE, PREFS_ICON_SIZE);
    const QSize has = icon.actualSize(want);
    // An empty size means there is no picture to enlarge. Otherwise a style icon of 16 by 16 is
    // scaled up to 32 by 32, while one already wide enough is returned as it is.
    if (has.width() >= want.width() || has.isEmpty()) return icon;
    return QIcon(icon.pixmap(has).scaled(want, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// A session's state of the toolbar: each page's title and the size its
// icon shows at.
bool toolbar_state(QObject* o, std::string* text)
{
    // False tells that the object is not this toolbar, and the text is then left untouched.
    auto* tb = qobject_cast<QToolBar*>(o);
    if (!tb || tb->objectName() != QLatin1String("OVPreferencesToolbar")) return false;
    std::string out;
    for (QAction* a : tb->actions()) {
        const QSize z = a->icon().actualSize(tb->iconSize());
        out += (out.empty() ? "" : "\n") + a->text().toStdString() + ": " + std::to_string(z.width()) + " x " +
               std::to_string(z.height());
    }
    *text = out;
    return true;
}

// A pane's font pop-up: whether it shows a font chosen (the font names
// themselves are the machine's).
bool font_state(QObject* o, std::string* text)
{
    auto* box = qobject_cast<QComboBox*>(o);
    // Taking names with "Font" but not those ending in "Size" lets dofileEditorFontName through
    // and turns dofileEditorFontSize away.
    if (!box || !box->window() || box->window()->objectName() != QLatin1String("Preferences") ||
        !box->objectName().contains(QLatin1String("Font")) || box->objectName().endsWith(QLatin1String("Size")))
        return false;
    *text = box->currentIndex() >= 0 ? "a font chosen" : "no font chosen";
    return true;
}

QStringList font_families(bool fixed)
{
    QStringList out;
    for (const QString& f : QFontDatabase::families())
        if (!fixed || QFontDatabase::isFixedPitch(f)) out << f;
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    out.removeDuplicates();
    return out;
}

// A check box bound to an interface preference.
QCheckBox* bound_check(QWidget* parent, const char* key, const QString& title)
{
    auto* c = new QCheckBox(title, parent);
    c->setObjectName(key);
    // The stored value is shown before the signal is connected, so that building the box does not
    // write the preference back.
    c->setChecked(prefs_bool(key));
    // The key is copied, so the connection does not depend on how long the caller's text lives.
    const std::string k = key;
    QObject::connect(c, &QCheckBox::toggled, c, [k](bool on) { prefs_set_bool(k.c_str(), on); });
    return c;
}

QWidget* general_pane()
{
    auto* w = new QWidget;
    w->setObjectName("generalPreferenceView");
    auto* l = new QVBoxLayout(w);
    l->addWidget(bound_check(w, "openInsteadOfDo", QStringLiteral("Open do-files in the Do-file Editor")));
    l->addWidget(bound_check(w, "includeBitmapInClipboard", QStringLiteral("Include a bitmap when copying")));
    l->addWidget(bound_check(w, "startWithLastSessionsCurrentWorkingDirectory",
                             QStringLiteral("Start in the last session's working folder")));
    auto* pdf = new QPushButton(QStringLiteral("Reading the PDF documentation..."), w);
    pdf->setObjectName("PDFHelpAction");
    QObject::connect(pdf, &QPushButton::clicked, pdf, [] {
        QDesktopServices::openUrl(QUrl(shell_maker_url(PREFS_PDF_HELP_URL)));
    });
    l->addWidget(pdf);
    l->addStretch(1);
    // fitTo() takes the window's size from the pane's own, so a pane must have a usable size
    // before it is displayed.
    w->resize(w->sizeHint().expandedTo(QSize(520, 260)));
    return w;
}

}  // namespace

// ---- font menus ----

const QStringList& prefs_font_list()
{
    // Collected on first use and kept until the program ends, so a font installed meanwhile does
    // not appear.
    static const QStringList all = font_families(false);
    return all;
}

const QStringList& prefs_fixed_font_list()
{
    static const QStringList fixed = font_families(true);
    return fixed;
}

void prefs_populate_fonts(QComboBox* box, const QStringList& names, const QString& selected)
{
    // Clearing and filling would otherwise emit currentIndexChanged, which a connected box takes
    // for a choice by the user and stores.
    const QSignalBlocker b(box);
    box->clear();
    box->addItems(names);
    // A name that is not in the list gives -1, which leaves the box with nothing chosen.
    box->setCurrentIndex(static_cast<int>(names.indexOf(selected)));
}

void prefs_populate_sizes(QComboBox* box)
{
    const QSignalBlocker b(box);
    box->clear();
    for (int s : {9, 10, 11, 12, 13, 14, 18, 24}) box->addItem(QString::number(s));
}

OVPrefsFontChoice::OVPrefsFontChoice(const char* key, QComboBox* name, QComboBox* size, bool fixed)
    : key_(key), name_(name), size_(size)
{
    size_->setEditable(true);
    prefs_populate_sizes(size_);
    // With no stored font the constructor stops before the connections are made, so the boxes then
    // write nothing.
    if (kit_pref_value(key).empty()) return;
    const QFont f = prefs_font(key);
    // A generic name ("monospace") shows as the family it stands for.
    const QStringList& names = fixed ? prefs_fixed_font_list() : prefs_font_list();
    prefs_populate_fonts(name_, names, names.contains(f.family()) ? f.family() : QFontInfo(f).family());
    const QSignalBlocker b(size_);
    // The fraction is cut off for display: 10.5 shows as 10. setSizeAction() compares in the same
    // way.
    size_->setCurrentText(QString::number(static_cast<int>(f.pointSizeF())));
    QObject::connect(name_, &QComboBox::currentIndexChanged, name_, [this](int) { setFontAction(); });
    // Typed sizes end in editingFinished and picked ones in activated. If both come for one
    // change, the second finds the size already stored and does nothing.
    QObject::connect(size_->lineEdit(), &QLineEdit::editingFinished, size_, [this] { setSizeAction(); });
    QObject::connect(size_, &QComboBox::activated, size_, [this](int) { setSizeAction(); });
}

void OVPrefsFontChoice::setFontAction()
{
    const QFont f = prefs_font(key_.c_str());
    const QString chosen = name_->currentText();
    // The size comes from the stored font and the family from the box, so choosing a family leaves
    // the point size, fraction included, as it was.
    if (chosen.isEmpty() || chosen == f.family()) return;
    QFont n(chosen);
    n.setPointSizeF(f.pointSizeF());
    prefs_set_font(key_.c_str(), n);
}

void OVPrefsFontChoice::setSizeAction()
{
    const QFont f = prefs_font(key_.c_str());
    const int size = static_cast<int>(size_->currentText().toDouble());
    // Text that is no number reads as 0 and is ignored. Comparing whole sizes means that leaving
    // the field at "10" does not round a stored 10.5 down.
    if (size <= 0 || size == static_cast<int>(f.pointSizeF())) return;
    QFont n(name_->currentText().isEmpty() ? f.family() : name_->currentText());
    n.setPointSize(size);
    prefs_set_font(key_.c_str(), n);
}

// ---- the window ----

OVPrefsWindowController* OVPrefsWindowController::sharedInstance(bool make)
{
    // Made on demand; the window deletes itself on closing, so a pointer from here must not be
    // kept past the modal run.
    if (!prefs_window_shared && make) prefs_window_shared = new OVPrefsWindowController;
    return prefs_window_shared;
}

int OVPrefsWindowController::lastIndex() { return prefs_last_index; }

void OVPrefsWindowController::runWithPreferenceIndex(int index)
{
    OVPrefsWindowController* c = sharedInstance();
    // A new window has no panes until this call, so it must come before the window is run.
    c->displayWithPreferenceIndex(index);
    kit_modal_run(c);
}

void OVPrefsWindowController::runWindowPreferenceWithIndex(int tab)
{
    OVPrefsWindowView::setLastWindowIndex(tab);
    // 2 is the Windows row of prefs_panes. The tab is recorded first, before the view that belongs
    // to it may be built.
    runWithPreferenceIndex(2);
}

void OVPrefsWindowController::saveNewSetting()
{
    OVPrefsWindowController* c = sharedInstance();
    // Showing page 4 builds the set pane if need be. OVPrefsSetPane::saveNewSetting() would
    // otherwise find no pane and add nothing.
    c->displayWithPreferenceIndex(4);
    OVPrefsSetPane::saveNewSetting();
    kit_modal_run(c);
}

OVPrefsWindowController::OVPrefsWindowController()
{
    setObjectName("Preferences");
    setAttribute(Qt::WA_DeleteOnClose);
    // The static initialiser runs once in the program's life, so opening the window again does not
    // add the two state functions again.
    static const bool state_added = (kit_script_add_state(toolbar_state), kit_script_add_state(font_state), true);
    (void)state_added;
    // The snapshot Cancel goes back to: every key with a factory value.
    for (const prefs_default& d : prefs_factory_defaults()) revert_[d.key] = kit_pref_value(d.key);
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("OVPreferencesToolbar");
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(PREFS_ICON_SIZE, PREFS_ICON_SIZE));
    layout->addWidget(toolbar_);
    contentSubview_ = new QWidget(this);
    contentSubview_->setObjectName("contentSubview");
    layout->addWidget(contentSubview_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), this);
    cancel->setObjectName("cancelAction");
    auto* ok = new QPushButton(localizedUIEXStringForCKey("BTN_OK"), this);
    ok->setObjectName("okAction");
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { okAction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    kit_window_register("Preferences", this);
}

OVPrefsWindowController::~OVPrefsWindowController()
{
    // The font choices have no parent to free them. They go here, while the combo boxes they point
    // to still exist; those are deleted later with the window's child widgets.
    for (OVPrefsFontChoice* f : fonts_) delete f;
    // Normally done() has cleared this already, and a newer window may have taken the place since.
    if (prefs_window_shared == this) prefs_window_shared = nullptr;
}

OVPrefsWinInfoDelegate* OVPrefsWindowController::resultsDelegate() const
{
    // Null until the panes have been built, so callers have to test the result.
    return windowView_ ? windowView_->resultsDelegate() : nullptr;
}

OVPrefsWinInfoDelegate* OVPrefsWindowController::viewerDelegate() const
{
    return windowView_ ? windowView_->viewerDelegate() : nullptr;
}

void OVPrefsWindowController::addView(QWidget* view, const QString& id, const char* label_key, const QString& image)
{
    assert(view && "Attempted to add a nil view when calling -addView:label:image:.");
    toolbarIdentifiers_ << id;
    // The content area becomes the view's owner. An explicitly hidden child also stays hidden when
    // the window is shown, so a page appears just when displayViewForIdentifier() shows it.
    view->setParent(contentSubview_);
    view->hide();
    toolbarViews_[id] = view;
    QIcon icon = QIcon::fromTheme(image);
    // Each page keeps an icon of its own without the theme's.
    if (icon.isNull() && id == QLatin1String("Windows")) icon = windows_icon(palette());
    if (icon.isNull()) {
        QStyle::StandardPixmap fallback = QStyle::SP_FileDialogDetailedView;
        for (const pane_def& p : prefs_panes)
            if (id == QLatin1String(p.id)) fallback = p.fallback;
        icon = at_bar_size(kit_standard_icon(fallback));
    }
    QAction* item = toolbar_->addAction(icon, localizedUIEXStringForCKey(label_key));
    item->setObjectName(id);
    item->setCheckable(true);
    toolbarItems_[id] = item;
    // The id is captured by value, as the reference passed in need not outlast this call.
    connect(item, &QAction::triggered, this, [this, id] { toggleActivePreferenceView(id); });
}

void OVPrefsWindowController::setupToolbar()
{
    // Runs once for each window, when no page has been added yet. The views are made without a
    // parent and get one in addView(); the graph view is a part of the window view and gets no
    // page of its own.
    windowView_ = new OVPrefsWindowView;
    graphView_ = windowView_->graphView();
    internetView_ = new OVPrefsInternetView;
    setPane_ = new OVPrefsSetPane;
    auto* syntax = new QWidget;
    syntax->setObjectName("syntaxHighlightingPreferenceView");
    {
        auto* form = new QFormLayout(syntax);
        auto* name = new QComboBox(syntax);
        name->setObjectName("dofileEditorFontName");
        auto* size = new QComboBox(syntax);
        size->setObjectName("dofileEditorFontSize");
        form->addRow(QStringLiteral("Do-file Editor font:"), name);
        form->addRow(QStringLiteral("Size:"), size);
        fonts_.push_back(new OVPrefsFontChoice("dofileEditorFont", name, size, true));
        syntax->resize(QSize(520, 200));
        // The hook's widget goes below the font rows, and the pane is made larger to hold it.
        if (prefs_syntax_pane_maker) {
            form->addRow(prefs_syntax_pane_maker(syntax));
            syntax->resize(QSize(560, 460));
        }
    }
    // This order must match prefs_panes row by row, as the loop pairs the two by index; a page
    // added to one needs its counterpart in the other.
    QWidget* views[] = {general_pane(), syntax, windowView_, internetView_, setPane_};
    for (size_t i = 0; i < std::size(prefs_panes); ++i)
        addView(views[i], prefs_panes[i].id, prefs_panes[i].label_key, prefs_panes[i].image);
    assert(!toolbarIdentifiers_.isEmpty() && "No items were added to the toolbar in -setupToolbar.");
}

void OVPrefsWindowController::displayWithPreferenceIndex(int index)
{
    if (toolbarIdentifiers_.isEmpty()) setupToolbar();
    // A negative index asks for the page shown last. One past the end, such as 7 with five pages,
    // falls back to the first.
    if (index < 0) index = std::max(0, prefs_last_index);
    if (index >= toolbarIdentifiers_.size()) index = 0;
    const QString id = toolbarIdentifiers_[index];
    displayViewForIdentifier(id, false);
}

void OVPrefsWindowController::toggleActivePreferenceView(const QString& id) { displayViewForIdentifier(id, true); }

bool OVPrefsWindowController::animating() const
{
    return viewAnimation_ && viewAnimation_->state() == QAbstractAnimation::Running;
}

void OVPrefsWindowController::fitTo(QWidget* view, bool animate)
{
    // The toolbar shows all its panes whatever the pane's width.
    const QSize inner(std::max(view->width(), toolbar_->sizeHint().width()), view->height());
    view->resize(inner);
    // Equal minimum and maximum fix the content area, so that adjustSize() gives the window
    // exactly the room the pane needs.
    contentSubview_->setMinimumSize(inner);
    contentSubview_->setMaximumSize(inner);
    // After a fade the window already has its final geometry, so fixing the content is enough. A
    // window not yet visible is placed later, by showEvent().
    if (!animate) {
        adjustSize();
        if (isVisible()) setGeometry(onScreen(size()));
    }
}

QRect OVPrefsWindowController::onScreen(QSize size) const
{
    // A pane taller than the room below the window moves the window up
    // (and one wider than the room to its right, left), frame and all.
    const QScreen* s = screen();
    QRect r(geometry().topLeft(), size);
    if (!s) return r;
    const QRect room = s->availableGeometry();
    const QRect f = frameGeometry(), g = geometry();
    // These are the thicknesses of the window's frame. QRect works here on the area inside it, so
    // they must be added before comparing with the screen.
    const int top = g.top() - f.top(), left = g.left() - f.left(), bottom = f.bottom() - g.bottom(), right = f.right() - g.right();
    // With the window's top at 500, a height of 600, a lower frame of 4 and a screen whose last
    // row is 999, the bottom of 1099 moves to 995 and the top to 396. Top and left are tested last
    // and so win: a window larger than the screen keeps its title bar in view.
    if (r.bottom() + bottom > room.bottom()) r.moveBottom(room.bottom() - bottom);
    if (r.right() + right > room.right()) r.moveRight(room.right() - right);
    if (r.top() - top < room.top()) r.moveTop(room.top() + top);
    if (r.left() - left < room.left()) r.moveLeft(room.left() + left);
    return r;
}

void OVPrefsWindowController::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // fitTo() leaves a hidden window where it is, so the position is put right here.
    setGeometry(onScreen(size()));
}

void OVPrefsWindowController::displayViewForIdentifier(const QString& id, bool animate)
{
    auto it = toolbarViews_.find(id);
    if (it == toolbarViews_.end()) return;
    QWidget* next = it->second;
    QWidget* old = nullptr;
    // More than one pane can be visible while a fade is under way. The first found counts as the
    // old one, and the others are hidden unless they are the one asked for. isVisibleTo() also
    // answers before the window itself is on screen.
    for (QWidget* w : contentSubview_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(contentSubview_)) {
            if (!old) old = w;
            else if (w != next) w->hide();
        }
    // Clicking the current page's button would uncheck it; this checks it again. setChecked() does
    // not emit triggered, so the call does not lead back here.
    for (auto& [key, item] : toolbarItems_) item->setChecked(key == id);
    prefs_last_index = static_cast<int>(toolbarIdentifiers_.indexOf(id));
    current_ = id;
    // The title says what the window is, then the pane shown.
    char title[512];
    setWindowTitle(QString::fromUtf8(loc_format(title, sizeof title, "ui_ex", "PREFS_WINDOW_TITLE_FMT", "%s",
                                                toolbarItems_[id]->text().toUtf8().constData())));
    // The check marks, the title and the remembered index are already up to date, so nothing is
    // left to do for the pane on show.
    if (next == old) return;
    next->move(0, 0);
    // Told before it is shown and measured, so it can bring its contents up to date first. The
    // general and syntax pages are plain widgets and get no such call.
    if (auto* pane = dynamic_cast<OVPrefsPane*>(next)) pane->paneWillShow();
    if (animate && old) {
        crossFadeView(old, next);
    } else {
        if (old) old->hide();
        // A pane that faded out earlier still carries its opacity effect at 0 and would be shown
        // invisible.
        next->setGraphicsEffect(nullptr);
        next->show();
        fitTo(next, false);
    }
    next->setFocus();
}

void OVPrefsWindowController::crossFadeView(QWidget* old_view, QWidget* new_view)
{
    // A stopped animation does not emit finished, so its closing step does not run;
    // displayViewForIdentifier() has already dealt with the panes it left visible.
    if (viewAnimation_) {
        viewAnimation_->stop();
        delete viewAnimation_;
    }
    auto* group = new QParallelAnimationGroup(this);
    auto fade = [group](QWidget* w, double from, double to) {
        auto* effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(from);
        // The widget takes ownership of the effect and deletes the one it had from an earlier
        // fade.
        w->setGraphicsEffect(effect);
        auto* a = new QPropertyAnimation(effect, "opacity", group);
        a->setDuration(PREFS_FADE_MS);
        a->setStartValue(from);
        a->setEndValue(to);
        a->setEasingCurve(QEasingCurve::InOutQuad);
        group->addAnimation(a);
    };
    new_view->show();
    fade(old_view, 1, 0);
    fade(new_view, 0, 1);
    // The window grows or shrinks to the new pane as the panes fade,
    // staying on the screen.
    const QSize target =
        size() - contentSubview_->size() + QSize(std::max(new_view->width(), toolbar_->sizeHint().width()), new_view->height());
    // The target is the window's size less the present content plus the new pane: a window of 560
    // by 420 around a content of 520 by 360 becomes 560 by 520 for a pane of 520 by 460, if the
    // toolbar is no wider.
    auto* resize = new QPropertyAnimation(this, "geometry", group);
    resize->setDuration(PREFS_FADE_MS);
    resize->setStartValue(geometry());
    resize->setEndValue(onScreen(target));
    resize->setEasingCurve(QEasingCurve::InOutQuad);
    group->addAnimation(resize);
    // fitTo() had fixed the content's size; the limits must go for the window to pass through the
    // sizes in between, and fitTo() sets them again at the end.
    contentSubview_->setMinimumSize(0, 0);
    contentSubview_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Guarded pointers, as a pane could be deleted before the fade ends.
    QPointer<QWidget> old_p(old_view), new_p(new_view);
    connect(group, &QAbstractAnimation::finished, this, [this, old_p, new_p] {
        // Only the frontmost pane stays.
        if (old_p && old_p != new_p) old_p->hide();
        if (new_p) {
            new_p->setGraphicsEffect(nullptr);
            fitTo(new_p, true);
        }
    });
    viewAnimation_ = group;
    // A scripted session's next verb waits for the pane, as a user's next
    // click comes once it is still.
    kit_script_animation_started(group);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void OVPrefsWindowController::okAction()
{
    // The views are null if no page was ever displayed. The set pane is not asked, because its
    // changes are on disk already.
    if (graphView_) graphView_->acceptPrefs();
    if (windowView_) windowView_->acceptPrefs();
    if (internetView_) internetView_->acceptPrefs();
    closing_ = true;
    close();
}

void OVPrefsWindowController::cancelAction()
{
    // The delegates and the set pane undo their own changes first. The snapshot comes last and so
    // has the final word on the keys it holds.
    if (OVPrefsWinInfoDelegate* r = resultsDelegate()) r->cancelPrefs();
    if (OVPrefsWinInfoDelegate* v = viewerDelegate()) v->cancelPrefs();
    if (setPane_) setPane_->cancelPrefs();
    for (const auto& [key, value] : revert_) {
        const std::string now = kit_pref_value(key.c_str());
        if (now.empty() || now == value) continue;
        // An empty text in the snapshot means that the key had no stored value then, so it is
        // removed rather than stored empty. A key that was "0" and is now "1" is set back to "0".
        if (value.empty()) kit_pref_remove(key.c_str());
        else kit_pref_set_text(key.c_str(), value.c_str());
    }
    closing_ = true;
    close();
}

void OVPrefsWindowController::closeEvent(QCloseEvent* e)
{
    // Closing by other means keeps what the bound controls stored.
    QDialog::closeEvent(e);
}

void OVPrefsWindowController::done(int r)
{
    // Cleared before the dialog finishes, as the object itself may be deleted later. A call to
    // sharedInstance() in between then makes a new window instead of reusing the closing one.
    if (prefs_window_shared == this) prefs_window_shared = nullptr;
    QDialog::done(r);
}
