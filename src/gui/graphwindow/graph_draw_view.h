// The drawing view of a graph context: a widget that the screen graph
// device draws on (every primitive of a drawing pass goes through the
// gw_view it hands out) and that replays the context's record stream when
// it paints. Subclasses direct the drawing elsewhere (the window's back
// buffer) by overriding the pass's begin and end, the flush and the bounds.
#pragma once
#include <QRectF>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

class QColor;
class QPainter;
struct ginfodf;
struct gw_view;
struct gr_object_rec;

class OVGraphDrawView : public QWidget {
public:
    explicit OVGraphDrawView(QWidget* parent = nullptr);
    ~OVGraphDrawView() override;

    // The context drawn (not owned); setting one makes this its view, so
    // that the engine's view_of finds it; null detaches.
    ginfodf* ginfo() const { return gi_; }
    void setGInfo(ginfodf* c);
    // The view that shows a context, null when none.
    static OVGraphDrawView* viewOf(const ginfodf* c);

    // Shows what is drawn so far; the base shows nothing.
    virtual void dispGraphNow(bool force);
    // Replays the complete graph through the drawing view; nothing while the
    // engine is still drawing into the context, a beep when the records
    // cannot be read.
    virtual void readGDL();
    bool inDrawRect() const { return inDrawRect_; }
    // A drawing pass begins and ends; the base does nothing.
    virtual void createContext();
    virtual void destroyContext();
    // Where the graph is drawn, in the view's own flipped coordinates.
    virtual QRectF viewBounds() const;

    // The name a save would use; untitled (when given) is set when that is
    // no complete path of an earlier save, so that a save must ask where.
    QString getSavedFilename(bool* untitled) const;
    // The path the graph was last saved under from its window, empty if
    // none (a save stores it).
    const std::string& savedPath() const { return savedPath_; }
    void setSavedPath(const std::string& path) { savedPath_ = path; }

    // Where a text's baseline origin goes relative to its anchor, for a text
    // w wide whose font has the ascender and descender given (descender as
    // a positive depth below the baseline): horizontal flags 2 centre (over
    // 4) and 4 right; vertical 8 at the ascender, then 0x20 the descender,
    // then 0x10 the baseline, else centred.
    static void textOffset(int flags, double w, double ascender, double descender, bool ignoreHAlign, double* dx,
                           double* dy);

    // The drawing interface the screen device draws this view's context on.
    gw_view* drawingView();

    // A diagram's view keeps the objects the device records, draws its
    // page's grid as a page begins, scrolls and shows its zoom; a graph's
    // view does none of these. visibleSize is the part of the view shown
    // (the bounds' size unless the view scrolls).
    virtual bool keepsObjects() const { return false; }
    virtual void clearObjects() {}
    virtual void addObject(std::unique_ptr<gr_object_rec> obj);
    virtual void drawGrid(const QRectF& r) { (void)r; }
    virtual void adjustScrollbars() {}
    virtual void showZoom(int32_t zoom) { (void)zoom; }
    virtual void visibleSize(double* w, double* h) const;

protected:
    void paintEvent(class QPaintEvent* e) override;
    // The painter the primitives draw through during a pass, with the size
    // of the page it draws (null: primitives do nothing).
    void setTarget(QPainter* p, double w, double h);
    QPainter* target() const;
    // Puts in the markers still waiting to be blended into the target's
    // image; before what is drawn is shown or read.
    void settleMarkers();
    // Texts drawn from now on get a ground of this colour over their whole
    // box; an invalid colour, the default, draws them on nothing.
    void setTextBackground(const QColor& c);
    // Set while the view's own painting replays the graph.
    void setInDrawRect(bool on) { inDrawRect_ = on; }

private:
    ginfodf* gi_ = nullptr;
    bool inDrawRect_ = false;
    std::string savedPath_;
    struct port;
    std::unique_ptr<port> port_;
};
