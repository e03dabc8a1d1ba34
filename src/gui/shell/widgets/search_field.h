// The panes' search field: a rounded, lightly shadowed well, filled with
// the text background only while the user is typing in it.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPainterPath>

class OVSearchFieldCell : public QLineEdit {
    Q_OBJECT
public:
    explicit OVSearchFieldCell(QWidget* parent = nullptr);

    // Whether the field is being edited: the key window's focus widget.
    bool isEditing() const;
    // The rounded shape: the bounds less 1 at the sides and 0.5 at the top
    // and bottom, with ends of half its height.
    QPainterPath backgroundShape() const;
    void drawBackgroundInRect(QPainter& p);

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QColor textBackground_;
};
