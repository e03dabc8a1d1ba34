// A multi-line text view that behaves as a field of a dialog: it draws a
// focus ring while it has the focus in the key window, and, with
// passthru set, Return does not insert a line: it emits returnPressed(field)
// when something listens, else it goes to the window, whose default
// button takes it.
#pragma once

#include <QPlainTextEdit>

class OVTextViewField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OVTextViewField(QWidget* parent = nullptr);

    bool passthru() const { return passthru_; }
    void setPassthru(bool on) { passthru_ = on; }
    bool drawFocus() const { return drawFocus_; }
    // Read-only fields take no focus.
    void setEditable(bool on);
    bool isEditable() const { return !isReadOnly(); }

signals:
    void returnPressed(OVTextViewField* field);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void followFocus();
    bool passthru_ = false;
    bool drawFocus_ = false;
};
