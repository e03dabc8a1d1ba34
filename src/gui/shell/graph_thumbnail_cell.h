// One entry of the graph window's list of graphs: the graph's thumbnail in
// a softly shaded rounded frame, its name below (lit when selected) and a
// small close button on the thumbnail's corner that closes the graph's tab.
// The list gives each row a map as its Qt::UserRole data:
//   "title"          the name; empty means unnamed
//   "image"          the thumbnail (QImage), or absent
//   "tabViewItem"    the tab the close button closes (QObject*)
//   "isCloseHidden"  true: no close button for this row (the list shows it
//                    only on the row under the pointer)
#pragma once
#include <QImage>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVariantMap>
#include <functional>

class OVGraphImageTextCell;

// Says which entries are disabled (drawn faded, with grey text).
class OVGraphCellDataDelegate {
public:
    virtual ~OVGraphCellDataDelegate() = default;
    virtual bool disabledForCell(const OVGraphImageTextCell* cell, const QVariantMap& data) const = 0;
};

class OVGraphImageTextCell : public QStyledItemDelegate {
public:
    explicit OVGraphImageTextCell(QObject* parent = nullptr);

    void setDataDelegate(const OVGraphCellDataDelegate* d) { delegate_ = d; }
    const OVGraphCellDataDelegate* dataDelegate() const { return delegate_; }
    // What closes a tab when its close button is clicked.
    std::function<void(QObject* tabViewItem)> performCloseTabViewItem;

    static QString label(const QVariantMap& data);
    static QImage image(const QVariantMap& data);
    static QObject* tabViewItem(const QVariantMap& data);
    static bool isCloseHidden(const QVariantMap& data);

    // The label's frame (with the radius of its rounded highlight) and the
    // thumbnail's square in a row's frame.
    void getRects(const QRect& cell, QRectF* text, double* radius, QRectF* image, const QString& label) const;
    // 20 x 20 on the thumbnail's top-left corner.
    QRectF buttonRectFromCellRect(const QRect& cell, const QString& label) const;
    // Where the whole label shows when it is cut; empty when it fits.
    QRectF expansionFrame(const QRect& cell, const QString& label) const;

    // What a row is drawn with.
    struct plan {
        QString text;         // the label, or "Unnamed"
        bool oblique = false;  // an unnamed entry
        bool placeholder = false;
        bool shade = false;    // the rounded frame behind the thumbnail
        bool shadow = false;
        bool close_button = false;
        double opacity = 1;    // of the thumbnail
        double shadow_alpha = 0;
        double frame_alpha = 0;  // of the rounded frame
        bool highlight = false;
        bool disabled = false;
    };
    plan paintPlan(const QVariantMap& data, bool selected) const;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    static const QImage& placeholderImage();
    static const QImage& closeButtonImage(bool pressed);

private:
    QFont labelFont(bool oblique) const;
    const OVGraphCellDataDelegate* delegate_ = nullptr;
    QPersistentModelIndex pressed_;
    bool inside_ = false;
};
