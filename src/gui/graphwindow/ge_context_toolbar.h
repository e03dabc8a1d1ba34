// The graph editor's contextual toolbar above the graph: the engine's row
// of controls for the selected object (pop-ups, fields, buttons, a check
// box and cell menus) shown as Qt controls on a gradient box. Each change
// goes back to the engine, which runs the control's callback; a row is
// replaced whenever the engine builds a new one, its properties with it.
#pragma once
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "gui/shell/widgets/gradient_box.h"

#include <QToolBar>
class QWidget;
class OVGraphWindowController;
struct ginfodf;

class OVGraphTBTToolbar : public OVGradientBox {
    Q_OBJECT
public:
    OVGraphTBTToolbar(QWidget* parent, ginfodf* c);
    ~OVGraphTBTToolbar() override;

    ginfodf* ginfo() const { return gi_; }
    void setGInfo(ginfodf* c);

    // The current row's properties, keyed "tag.name".
    QMap<QString, QString> properties() const;
    QString valueForKey(const QString& key) const;
    void setValueForKey(const QString& key, const QString& value);

    QWidget* contentView() const;
    void setContentView(QWidget* v);
    // A new row: the old row's properties go with it.
    void setDocumentView(QWidget* v);
    QWidget* documentView() const { return contentView(); }

    // Lays the engine's current row out again (after it built one).
    void reload();
    // A control of the row by its tag (null when none).
    QWidget* control(int tag) const;
    // One line per control: "tag kind enabled text".
    QString describe() const;
    Q_INVOKABLE QStringList scriptLines() const;
    // The row's widgets show the engine's values again (after a change the
    // engine answered in place, such as a field put back in range).
    void syncFromEngine();

    // The editor mode's entry points: the toolbar goes above the graph as
    // a toolbar of the window (or comes out of it).
    void attachToWindow(OVGraphWindowController* w);
    void detach();
    QToolBar* dock() const { return dock_; }

    // The toolbar of a graph's window, null when its editor shows none.
    static OVGraphTBTToolbar* of(const ginfodf* c);
    static OVGraphTBTToolbar* ofWindow(const OVGraphWindowController* w);
    // A context is being freed: no toolbar keeps it (their rows empty).
    static void forgetGInfo(const ginfodf* c);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void comboPicked(int tag, int item);
    void controlUsed(int tag);
    void cellMenuPicked(int tag, int item);
    void revertField(int tag);

    ginfodf* gi_;
    QPointer<QToolBar> dock_;
    QPointer<OVGraphWindowController> window_;
};
