// The title bar of a pane (Command, Review, Variables, Properties): a
// gradient that is blue-grey while its pane has the focus in the main
// window, grey while it has the focus in another window, light grey
// otherwise. A click emits clicked().
#pragma once

#include "gui/shell/widgets/gradient_box.h"

class OVTitleBarView : public OVGradientBox {
    Q_OBJECT
public:
    explicit OVTitleBarView(QWidget* parent = nullptr);

    bool highlighted() const { return highlighted_; }
    // Called by the pane's controller as its pane gains or loses the focus.
    void setHighlighted(bool on);

signals:
    void clicked();

public slots:
    void frontWindowChanged();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool highlighted_ = false;
};
