// A status label whose text stands out of the bar it sits on: a light copy
// one pixel below the text makes it look pressed up from the surface, in
// the bold small face of status texts. Otherwise a plain QLabel (text,
// alignment, elision by the layout).
#pragma once
#include <QLabel>

class OVRaisedTextField : public QLabel {
    Q_OBJECT
public:
    explicit OVRaisedTextField(QWidget* parent = nullptr);
    // The highlight drawn under the text.
    static QColor highlightColor();

protected:
    void paintEvent(QPaintEvent* e) override;
};
