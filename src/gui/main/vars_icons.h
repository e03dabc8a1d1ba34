// The Variables pane's arrow (the cell that sends a name to the Command
// pane), drawn in code in its three looks, and the delegate that paints it
// on the row under the mouse only.
#pragma once
#include <QPixmap>
#include <QStyledItemDelegate>

enum vars_arrow_state : int {
    VARS_ARROW_NONE = 0,       // not the hovered row: no image
    VARS_ARROW_PLAIN = 1,      // "tocommand": the hovered row
    VARS_ARROW_HIGHLIGHT = 2,  // "tocommand_highlight": the hovered row is selected
    VARS_ARROW_ROLLOVER = 3,   // "tocommand_rollover": the mouse is on the arrow itself
};

// The look of row `row`'s arrow with the mouse over (hover_row, hover_col).
int vars_arrow_state_for(int row, bool selected, int hover_row, int hover_col, int icon_col);

// The arrow as an image `side` pixels square at the device pixel ratio;
// VARS_ARROW_NONE gives a null pixmap. Made once per look and size.
QPixmap vars_arrow_image(int state, int side, qreal dpr);

class OVVariablesView;

class OVVariablesIconDelegate : public QStyledItemDelegate {
public:
    explicit OVVariablesIconDelegate(OVVariablesView* view);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    OVVariablesView* view_;
};
