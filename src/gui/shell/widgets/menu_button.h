// A toolbar-style image button with a menu: a click runs its action
// (clicked()), a press held past the delay shows the menu under it. A
// small black triangle in its bottom-right corner marks the menu.
#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

#include "gui/shell/widgets/control_size.h"

class QTimer;

class OVMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    // Made in code: borderless, no delay.
    explicit OVMenuButton(QWidget* parent = nullptr);
    // Made as a window's definition places it: bordered, a delay of 0.6 s.
    static OVMenuButton* fromDefinition(QWidget* parent = nullptr);

    QMenu* menu() const { return menu_; }
    // Not owned.
    void setMenu(QMenu* m) { menu_ = m; }

    double delay() const { return delay_; }
    void setDelay(double seconds) { delay_ = seconds; }
    OVControlSize controlSize() const { return controlSize_; }
    void setControlSize(OVControlSize s);
    bool showIndicator() const { return showIndicator_; }
    void setShowIndicator(bool on);
    bool isBordered() const { return bordered_; }
    void setBordered(bool on);

    // Where the menu's top-left corner goes: under the button's bottom-left
    // corner, 1 to the left (and 2 lower when borderless); moved left so
    // that the right edges line up when it would pass the screen's edge.
    QPoint menuOrigin(const QSize& menuSize) const;

    QSize sizeHint() const override;

    // Whether an item of the button's menu is enabled. The print item
    // (object name "printDocument") follows the key window's print chain
    // (printDocument); others are asked of the button's parent.
    Q_INVOKABLE bool validateMenuItem(QAction* item) const;

public slots:
    // Pulls the menu down under the button.
    void popUpMenu();
    // Prints what the key window shows: its controller's document when it
    // has one, else its focus widget when that prints, else the
    // controller's view when that prints. The controller is the window's
    // "windowController" property, else the window; the document and view
    // are the controller's "document" and "view" properties (a main
    // window's central widget for the view). What prints answers the
    // invokable printDocument(), what validates bool validateMenuItem(QAction*).
    void printDocument();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    bool hasAction() const;
    void showMenuFromPress();
    void menuClosed();
    // The menu's print item is enabled by the print chain as the menu opens.
    void validatePrintItem();

    QPointer<QMenu> menu_;
    QTimer* delayTimer_;
    double delay_ = 0;
    OVControlSize controlSize_ = OVControlSize::Regular;
    QString tmpTooltip_;
    bool showIndicator_ = true;
    bool bordered_ = false;
    bool pressing_ = false;
    bool menuShown_ = false;
};
