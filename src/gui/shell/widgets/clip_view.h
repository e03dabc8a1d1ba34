// The scroll area of the text windows: round a document narrower or shorter
// than the window it paints a blue-grey background and a soft shadow along
// the document's edge.
#pragma once

#include <QColor>
#include <QScrollArea>

class OVClipView : public QScrollArea {
    Q_OBJECT
public:
    explicit OVClipView(QWidget* parent = nullptr);
    // The colour round the document (device red 185, green 190, blue 198).
    static QColor backgroundColor();

protected:
    void paintEvent(QPaintEvent* e) override;
};
