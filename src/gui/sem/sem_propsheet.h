// The SEM window's property sheet: an outline of the selected objects'
// properties by category over a text view that describes the property
// picked, under a title bar lit while the focus is in the outline's pane.
// The outline shows what the model last listed for the selected diagram
// (the window bridge's sheet, src/gui/cmd/sem), as of its last refresh;
// nothing in it is edited in place.
#pragma once
#include <QAbstractItemModel>
#include <QStringList>
#include <QTextEdit>
#include <QTreeView>
#include <string>

#include "gui/cmd/sem/sem_bridge.h"

class QSplitter;
class OVSEMWindowController;
class OVTitleBarView;
struct ginfodf;

// The outline's data: a copy of the sheet taken at each reload, so that
// the model's additions show only once it refreshes. Categories are the
// top rows (group rows), their properties below them; the columns are
// "description" and "value".
class OVSEMPropertyModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;
    void setSheet(const std::vector<sem_property_category>& categories);
    const std::vector<sem_property_category>& categories() const { return cats_; }
    // The row's category, or none for a property row.
    const sem_property_category* categoryAt(const QModelIndex& i) const;
    const sem_property* propertyAt(const QModelIndex& i) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;

private:
    std::vector<sem_property_category> cats_;
};

class OVSEMPropertyOutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit OVSEMPropertyOutlineView(QWidget* parent);
    OVSEMPropertyModel* sheet() const { return model_; }
    // A line per category, "+ " open or "- " closed, then its rows while it
    // is open ("  name | value"); "> " marks the selected row.
    Q_INVOKABLE QStringList scriptLines() const;

private:
    OVSEMPropertyModel* model_;
};

// The description of the property picked: its name with all characters
// but the last in bold, then an empty line and its long description.
class OVSEMPropertyTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit OVSEMPropertyTextView(QWidget* parent);
    void describe(const QString& name, const QString* long_description);
    // The text's lines with each bold run between "**".
    Q_INVOKABLE QStringList scriptLines() const;
};

// Builds the sheet into the window's horizontal splitter: the outline's
// pane (the title bar over the outline) and the text view.
void sem_propsheet_build(QSplitter* split, QTreeView** outline, QTextEdit** text);
// Wires the sheet of a window once its controls exist: the text follows
// the row picked, a category opened or closed is remembered for the
// diagram, the title bar follows the focus, and a tab selected shows its
// diagram's sheet.
void sem_propsheet_attach(OVSEMWindowController* w);
// The window's outline shows the selected diagram's sheet again, opening
// the categories that its last refresh opened.
void sem_propsheet_show(OVSEMWindowController* w);

// The window slots behind the model's "propsheet_*" subcommands.
void sem_propsheet_set_properties(ginfodf* c, const char* category, const char* name, const char* value,
                                  const char* long_description);
void sem_propsheet_clear(ginfodf* c);
void sem_propsheet_reset(ginfodf* c);
void sem_propsheet_reload(ginfodf* c);

// The user opened or closed a category: the diagram's canvas remembers it
// by the category's name until the model resets the sheet.
void sem_propsheet_remember(ginfodf* c, const std::string& category, bool open);
