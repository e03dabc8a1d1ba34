/*
 * Puts the pane's selection into a grid of controls and carries the user's changes back to the
 * project. refresh() has proj_props_for work out a state from the selected nodes and copies it
 * into the controls; the edit handlers ask the pane for its selection anew and change the items
 * directly or through the editor. filling_ is set while the box itself writes to the name field,
 * so that nameEdited() does not take this for typing. The path fields keep their whole text in the
 * "pathText" property, because the text they show may be shortened.
 */
#include "gui/project/proj_props.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPalette>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_script.h"
#include "gui/project/proj_edit.h"
#include "gui/project/proj_edit_rules.h"
#include "gui/project/proj_pane_port.h"
#include "gui/project/proj_reveal.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_loc.h"

namespace {

QString pp_core(const char* key) { return localizedUIStringForCKey(key); }

// Passed to proj_props_for as its exists test. It is true for a folder as well as for a file.
bool pp_file_exists(const std::string& p) { return QFileInfo::exists(QString::fromStdString(p)); }

// A file's kind as the desktop names it; none for what it cannot tell.
// The program's own script kinds and its projects are named as the
// program names them:
// the desktop's database would call a do-file plain text, a class file
// compiled code and a help file another system's help.
std::string pp_describe(const std::string& path)
{
    // Looked up before the desktop's database, so these extensions never reach it. The entries
    // must be lower case and without the dot, as the suffix they are compared with is.
    static const struct {
        const char* extension;
        const char* key;
    } own[] = {
        {"do", "PROJECTM_PROPERTIES_LBL_TYPE_DOFILE"},     {"ado", "PROJECTM_PROPERTIES_LBL_TYPE_DOFILE"},
        {"ovtx", "PROJECTM_PROPERTIES_LBL_TYPE_OVTX"},     {"ovhlp", "PROJECTM_PROPERTIES_LBL_TYPE_HELP"},
        {"hlp", "PROJECTM_PROPERTIES_LBL_TYPE_HELP"},      {"ihlp", "PROJECTM_PROPERTIES_LBL_TYPE_HELP"},
        {"dlg", "PROJECTM_PROPERTIES_LBL_TYPE_DIALOG"},    {"idlg", "PROJECTM_PROPERTIES_LBL_TYPE_DIALOG_INCLUDE"},
        {"class", "PROJECTM_PROPERTIES_LBL_TYPE_CLASS"},   {"scheme", "PROJECTM_PROPERTIES_LBL_TYPE_STYLE"},
        {"trelm", "PROJECTM_PROPERTIES_LBL_TYPE_TRELM"},   {"ovbcal", "PROJECTM_PROPERTIES_LBL_TYPE_CALENDAR"},
        {"ovpr", "PROJECTM_PROPERTIES_LBL_TYPE_PROJ"},
    };
    // suffix() is the text after the last dot, so "run.old.DO" gives "do" and matches the first
    // entry.
    const QString ext = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    for (const auto& k : own)
        if (ext == QLatin1String(k.extension)) return pp_core(k.key).toStdString();
    static const QMimeDatabase db;
    const QMimeType t = db.mimeTypeForFile(QString::fromStdString(path));
    // The default type is what the database answers when it recognises nothing. The empty result
    // lets pp_kind_text fall back to the project or plain document text.
    if (!t.isValid() || t.isDefault()) return "";
    return t.comment().toStdString();
}

// The text for the type field. Nothing selected and a mixed selection both give an empty text;
// refresh() tells the two apart with a placeholder.
QString pp_kind_text(const proj_props_state& st)
{
    switch (st.kind) {
    case PROJ_PROPS_KIND_FILE:
        if (!st.description.empty()) return QString::fromStdString(st.description);
        return pp_core(st.description_project ? "PROJECTM_PROPERTIES_LBL_TYPE_PROJ" : "PROJECTM_PROPERTIES_LBL_TYPE_DOC");
    case PROJ_PROPS_KIND_GROUP: return pp_core("PROJECTM_PROPERTIES_LBL_TYPE_GROUP");
    case PROJ_PROPS_KIND_PROJECT: return pp_core("PROJECTM_PROPERTIES_LBL_TYPE_PROJ");
    default: return QString();
    }
}

// The whole text of a path field; what it shows may be cut to its width.
QString pp_path_of(const QLineEdit* f)
{
    // The property is missing on fields that pp_set_path_field never filled, such as the name and
    // the type; for these the shown text is the whole text.
    const QVariant whole = f->property("pathText");
    return whole.isValid() ? whole.toString() : f->text();
}

// A path wider than its field shows both its ends about an ellipsis (the
// tip holds it whole), so that the pane never cuts its file name off.
void pp_elide(QLineEdit* f)
{
    // The type field has the same resize filter but no "pathText", so it leaves here with its text
    // untouched.
    const QVariant whole = f->property("pathText");
    if (!whole.isValid()) return;
    // A field not yet laid out can be too narrow for any text: a contents width of 3 gives -1, and
    // the whole path is set until a resize brings a usable width.
    const int room = f->contentsRect().width() - 4;
    f->setText(room > 0 ? f->fontMetrics().elidedText(whole.toString(), Qt::ElideMiddle, room) : whole.toString());
    // A disabled field keeps the disabled text colour of the palette.
    f->setCursorPosition(0);
}

// Cuts the path afresh from the whole text at each new width, so a field that grows gets back what
// it lost. The cast needs the filter to sit on a QLineEdit, and false lets the field handle the
// resize itself.
class pp_elide_on_resize : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) pp_elide(static_cast<QLineEdit*>(o));
        return false;
    }
};

void pp_set_path_field(QLineEdit* f, bool enabled, const std::string& text)
{
    f->setEnabled(enabled);
    // Must be set before pp_elide, which reads it. An empty path still makes a valid property, so
    // the field is blanked and does not keep the path of the previous selection.
    f->setProperty("pathText", QString::fromStdString(text));
    f->setToolTip(QString::fromStdString(text));
    pp_elide(f);
}

QLineEdit* pp_read_only_field(const char* name)
{
    auto* f = new QLineEdit;
    f->setObjectName(name);
    f->setReadOnly(true);
    f->setFrame(false);
    // The field is the filter's parent and deletes it.
    f->installEventFilter(new pp_elide_on_resize(f));
    return f;
}

// "state propertiesContainer" in a session: each control as the box shows it.
bool box_state(QObject* o, std::string* out)
{
    auto* w = qobject_cast<QWidget*>(o);
    auto* box = w && w->objectName() == QLatin1String("propertiesContainer") ? w->findChild<OVProjectProperties*>() : nullptr;
    if (!box) return false;
    // Writes the whole path, not the shortened one, so the output does not depend on the width of
    // the pane. A disabled name field without text and with the placeholder "Several" gives "name:
    // [Several] (disabled)".
    const auto field = [](const char* label, QLineEdit* f) {
        std::string s = std::string(label) + ":";
        if (!pp_path_of(f).isEmpty()) s += " " + pp_path_of(f).toStdString();
        if (!f->placeholderText().isEmpty()) s += " [" + f->placeholderText().toStdString() + "]";
        return s + (f->isEnabled() ? "" : " (disabled)") + "\n";
    };
    std::string s = box->isShown() ? "" : "hidden\n";
    s += field("name", box->fileNameField());
    s += field("type", box->fileTypeField());
    QComboBox* loc = box->locationPopupButton();
    // With no current item (files of differing locations) only "location:" is written.
    s += "location:" + (loc->currentIndex() < 0 ? std::string() : " " + loc->currentText().toStdString()) +
         (loc->isEnabled() ? "" : " (disabled)") + "\n";
    s += field("stored", box->locationField());
    s += field("full", box->fullPathField());
    s += std::string("relink: ") + (box->relinkButton()->isEnabled() ? "enabled" : "disabled") + "\n";
    s += std::string("reveal: ") + (box->showInFinderButton()->isEnabled() ? "enabled" : "disabled");
    *out = s;
    return true;
}

// "state revealed": the files last shown in the file manager.
bool revealed_state(QObject* o, std::string* out)
{
    if (!o || o->objectName() != QLatin1String("showInFinderButton")) return false;
    std::string s = o->property("enabled").toBool() ? "enabled" : "disabled";
    // The list is that of the last reveal request in the program and is not cleared when the
    // selection changes.
    for (const QString& u : proj_reveal_last()) s += "\nshown: " + u.toStdString();
    *out = s;
    return true;
}

}  // namespace

OVProjectProperties::OVProjectProperties(OVProjectPanePort* pane, OVProjectEditor* editor, QWidget* container)
    : QWidget(container), pane_(pane), editor_(editor), container_(container)
{
    // The initialiser of a static runs once per process, so a second box does not register the two
    // state functions again. They can serve every box because they work from the object they are
    // handed.
    static const bool registered = [] {
        kit_script_add_state(box_state);
        kit_script_add_state(revealed_state);
        return true;
    }();
    (void)registered;
    setObjectName("propertiesBox");
    setAutoFillBackground(true);

    // The controls are created without a parent; adding them to the grid below makes them children
    // of the box, which then deletes them.
    name_ = new QLineEdit;
    name_->setObjectName("fileNameField");
    // Lets eventFilter() see Escape before the name field does.
    name_->installEventFilter(this);
    type_ = pp_read_only_field("fileTypeField");
    location_ = new QComboBox;
    location_->setObjectName("locationPopupButton");
    relative_ = pp_read_only_field("locationField");
    full_ = pp_read_only_field("fullPathField");
    relink_ = new QPushButton(pp_core("PROJECTM_PROPERTIES_BTN_RELINK"));
    relink_->setObjectName("relinkButton");
    reveal_ = new QPushButton(pp_core("PROJECTM_PROPERTIES_BTN_SHOW_IN_FOLDER"));
    reveal_->setObjectName("showInFinderButton");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(3);
    const auto label = [](const char* key) {
        auto* l = new QLabel(localizedUIStringForCKey(key));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(label("PROJECTM_PROPERTIES_LBL_NAME"), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 2);
    grid->addWidget(label("PROJECTM_PROPERTIES_LBL_TYPE"), 1, 0);
    grid->addWidget(type_, 1, 1, 1, 2);
    grid->addWidget(label("PROJECTM_PROPERTIES_LBL_LOCATION"), 2, 0);
    grid->addWidget(location_, 2, 1, 1, 2);
    grid->addWidget(relative_, 3, 1, 1, 2);
    grid->addWidget(label("PROJECTM_PROPERTIES_LBL_FULL_PATH"), 4, 0);
    grid->addWidget(full_, 4, 1, 1, 2);
    grid->addWidget(relink_, 5, 1);
    grid->addWidget(reveal_, 5, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    // editingFinished comes on Return and also when the field loses focus, so nameEdited() has to
    // cope with calls where nothing was changed.
    connect(name_, &QLineEdit::editingFinished, this, [this] { nameEdited(); });
    // activated is sent for the user's choice only, not for the clear() and setCurrentIndex()
    // calls in showLocation(), so filling the box does not change any item.
    connect(location_, QOverload<int>::of(&QComboBox::activated), this, [this](int k) { locationPopupAction(k); });
    connect(relink_, &QPushButton::clicked, this, [this] { relinkAction(); });
    connect(reveal_, &QPushButton::clicked, this, [this] { showInFinderAction(); });
    // Needs every control above to exist, and asks the pane for its selection while the box is
    // still being constructed.
    refresh();
}

// Rebuilds the pop-up each time, since its items depend on the selection: the single "not
// applicable" item, the two choices, or nothing at all when it is disabled for an empty selection.
void OVProjectProperties::showLocation(proj_props_location loc, bool enabled)
{
    location_->clear();
    if (loc == PROJ_LOC_NA) {
        location_->addItem(pp_core("PROJECTM_PROPERTIES_LBL_LOCATION_NA"));
        location_->setCurrentIndex(0);
    } else if (enabled) {
        location_->addItem(pp_core("PROJECTM_PROPERTIES_LBL_LOCATION_RELATIVE"));
        location_->addItem(pp_core("PROJECTM_PROPERTIES_LBL_LOCATION_ABSOLUTE"));
        // The enum values are the item indexes, 0 for relative and 1 for absolute, and
        // locationPopupAction() relies on the same order. One relative and one absolute file give
        // -1, which shows no choice.
        location_->setCurrentIndex(loc == PROJ_LOC_NONE ? -1 : static_cast<int>(loc));
    }
    location_->setEnabled(enabled);
}

void OVProjectProperties::refresh()
{
    // Disabling the name field while it has the focus can make it send editingFinished in the
    // middle of the refresh; the flag keeps that from becoming a rename.
    filling_ = true;
    state_ = proj_props_for(pane_->portSelectedNodes(), pp_file_exists, pp_describe);
    const proj_props_state& st = state_;
    name_->setText(QString::fromStdString(st.name));
    name_->setEnabled(st.name_enabled);
    // A placeholder shows only in an empty field, which is the case here because proj_props_for
    // leaves the name empty for several items.
    name_->setPlaceholderText(st.name_multiple ? pp_core("PROJECTM_PROPERTIES_LBL_TYPE_MULT") : QString());
    const bool mixed = st.kind == PROJ_PROPS_KIND_MIXED;
    type_->setText(pp_kind_text(st));
    type_->setPlaceholderText(mixed ? pp_core("PROJECTM_PROPERTIES_LBL_TYPE_MULT") : QString());
    type_->setToolTip(type_->text());
    showLocation(st.location, st.location_enabled);
    pp_set_path_field(relative_, st.relative_enabled, st.relative_path);
    pp_set_path_field(full_, st.full_enabled, st.full_path);
    relink_->setEnabled(st.relink_enabled);
    reveal_->setEnabled(st.reveal_enabled);
    filling_ = false;
}

// Hands a changed name to the editor. It works for exactly one selected item, and any text that
// differs, even an empty one, is passed on as typed.
void OVProjectProperties::nameEdited()
{
    if (filling_ || !name_->isEnabled()) return;
    const auto sel = pane_->portSelectedNodes();
    if (sel.size() != 1 || !sel.front()->item) return;
    // Stops the calls that come from merely leaving the field, and the one on losing focus after
    // Return has already renamed the item.
    if (name_->text().toStdString() == sel.front()->item->name()) return;
    editor_->renameItem(sel.front(), name_->text());
}

bool OVProjectProperties::eventFilter(QObject* o, QEvent* e)
{
    // Escape puts the item's name back and selects it, and goes no further.
    if (o == name_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // The name comes from the item itself, so it is the current one. Without exactly one
        // selected item the field is emptied, which lets its placeholder show again.
        const auto sel = pane_->portSelectedNodes();
        filling_ = true;
        name_->setText(sel.size() == 1 && sel.front()->item ? QString::fromStdString(sel.front()->item->name())
                                                            : QString());
        filling_ = false;
        name_->selectAll();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void OVProjectProperties::setToggleButton(QAbstractButton* b)
{
    // Stored first, because showProperties() below sets the icon and tool tip through it.
    toggle_ = b;
    if (!b) return;
    b->setObjectName("showPropertiesButton");
    connect(b, &QAbstractButton::clicked, this, [this] { togglePropertiesAction(); });
    showProperties(kit_pref_bool("projectManagerShowProperties"));
}

// Stores the choice and updates the button before it checks whether there is anything to do, so
// that a newly set button gets its icon even when the box already is as wanted.
void OVProjectProperties::showProperties(bool show)
{
    kit_pref_set_bool("projectManagerShowProperties", show);
    if (toggle_) {
        toggle_->setIcon(kit_standard_icon(show ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
        toggle_->setToolTip(pp_core(show ? "Hide_Properties" : "Show_Properties"));
        toggle_->setAccessibleName(QString::fromLatin1(show ? "Hide_Properties" : "Show_Properties"));
    }
    // isShown() looks at the container's own hidden flag and not at whether it can be seen, so
    // this also holds before the window is first shown.
    if (show == isShown()) return;
    // The box slides while the window is in sight; the tree above it gives
    // its room back at once when the box goes and takes it only when the
    // box is in (the layout does both as the height changes).
    QWidget* box = container_;
    const bool animate = box->window() && box->window()->isVisible();
    const int h = box->sizeHint().height();
    if (!animate) {
        // Without a slide the height limit is lifted, so that the layout alone decides the height.
        box->setMaximumHeight(QWIDGETSIZE_MAX);
        box->setVisible(show);
        return;
    }
    // Only the maximum height is animated: showing runs it from 0 to the size hint, hiding from
    // the size hint to 0, and the layout follows. The container stays visible until a closing
    // slide has finished.
    auto* a = new QPropertyAnimation(box, "maximumHeight", box);
    a->setDuration(500);
    a->setEasingCurve(QEasingCurve::InOutQuad);
    a->setStartValue(show ? 0 : h);
    a->setEndValue(show ? h : 0);
    if (show) box->setVisible(true);
    connect(a, &QPropertyAnimation::finished, box, [box, show] {
        // Hidden before the limit is lifted; the other way round the box could spring back to full
        // height for a moment. After opening, lifting the limit lets the box grow if its contents
        // later need more room.
        if (!show) box->setVisible(false);
        box->setMaximumHeight(QWIDGETSIZE_MAX);
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
    kit_script_animation_started(a);
}

void OVProjectProperties::locationPopupAction(int item)
{
    const auto sel = pane_->portSelectedNodes();
    // With the project node among the selected ones nothing is changed, not even the files
    // selected with it.
    if (sel.empty() || std::any_of(sel.begin(), sel.end(), proj_is_project_node)) return;
    if (item != 0 && item != 1) return;
    for (const proj_tree_node* n : sel)
        if (n->item) n->item->set_file_path_relative(item == 0);
    // Posted once after the loop, so the box is refilled when all items have the new setting and
    // not from a half-changed selection.
    pane_->portPostSelectionChanged();
}

// Relinks the first selected node only; proj_props_for enables the button only when a single file
// is selected.
void OVProjectProperties::relinkAction()
{
    proj_manager* pm = pane_->portManager();
    const auto sel = pane_->portSelectedNodes();
    if (!pm || sel.empty() || !sel.front()->item) return;
    const proj_tree_node* node = sel.front();
    QFileDialog* panel = ov_file_panel(false, localizedUIEXStringForCKey("PROJMAN_TITLE_CHOOSE_FILE_AND_LOCATION"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setLabelText(QFileDialog::Accept, localizedUIEXStringForCKey("BTN_CHOOSE"));
    auto* acc = new OVAccessoryViewController(panel);
    OVProjectEditor::addPanelFilters(acc);
    ov_panel_set_accessory(panel, acc);
    QStringList paths;
    // Cancelling leaves before setLastFilter(), so only a filter with which a file was really
    // chosen is remembered.
    if (!ov_run_panel(panel, &paths) || paths.isEmpty()) return;
    OVProjectEditor::setLastFilter(acc->selectedItem());
    proj_item item = *node->item;
    const proj_path path = pm->set_file_path_for_project_item(item, paths.front().toStdString());
    pane_->portRefilterItem(node);
    pane_->portRedrawNode(node);
    pane_->portPostSelectionChanged();
    // Selecting comes last because portRefilterItem() may have left the filtered tree, and the
    // path has to be found in the tree then shown. An empty path leaves the selection alone.
    if (!path.empty()) pane_->portSelectIndexPaths({path}, false);
}

void OVProjectProperties::showInFinderAction()
{
    QStringList paths;
    // Covers several nodes because the button also works when the project node is selected
    // together with others. Items without a path are left out, and an empty list is ignored by
    // proj_reveal_files().
    for (const proj_tree_node* n : pane_->portSelectedNodes()) {
        if (!n->item) continue;
        const std::string p = n->item->absolute_file_path();
        if (!p.empty()) paths << QString::fromStdString(p);
    }
    proj_reveal_files(paths);
}
