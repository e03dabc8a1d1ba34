// A SEM window's tab: the page holding a diagram's canvas, among the graph
// registry's items so that the engine finds the diagram as the most recent
// graph; its context is the canvas's and closing it frees the diagram.
#pragma once
#include "gui/graphwindow/graph_registry.h"

class OVSEMView;

class OVSEMTabItem : public OVGraphTabItem {
    Q_OBJECT
public:
    explicit OVSEMTabItem(ginfodf* c);
    OVSEMView* canvas() const { return canvas_; }
    void setGInfo(ginfodf* c) override;
    bool destroyGraph() override;
    void refreshImage() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    OVSEMView* canvas_;
};
