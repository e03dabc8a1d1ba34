// Small operations the windows of every subsystem use: colours from and to
// hexadecimal text, the two texts of an alert from one engine message,
// table and menu helpers, and a view that frames a child with a shadow.
#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QMenu;
class QAction;
class QTableView;

QColor colorWithUnsignedRGB(int red, int green, int blue, double alpha);
// Six or three hexadecimal digits, no "#": none for another length.
std::optional<QColor> colorWithHexString(const QString& hex);
QString htmlHexString(const QColor& c);
int unsignedRedComponent(const QColor& c);
int unsignedGreenComponent(const QColor& c);
int unsignedBlueComponent(const QColor& c);

// The first sentence as the message and the rest as the informative text;
// the whole text as the message when no sentence is found.
void getMessageText(const QString& text, QString* message, QString* informative);

// Selects exactly that row (nothing for -1 or a row already selected).
void selectRow(QTableView* t, int row);
// Every item without a submenu, here and in the submenus.
void menuSetEnabled(QMenu* m, bool on);
// The item with the tag (its data), depth-first through the submenus.
QAction* itemWithTagRecurse(QMenu* m, int tag);

// The first ancestor of the class (stopping below the window), or none.
template <class T>
T* superviewOfClass(QWidget* w)
{
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
}

// Frames its first child with a soft shadow on its background colour.
class OVDropShadowView : public QWidget {
public:
    explicit OVDropShadowView(QWidget* parent = nullptr);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor background_;
};
