// The find bars' pair of arrow buttons, Previous and Next, side by side in
// one segmented control that a session finds as "arrowsButton" with its
// segments "segment0" and "segment1".
#pragma once

class QToolButton;
class QWidget;

// Makes the control in parent and hands back its two buttons.
QWidget* ov_find_arrows_new(QWidget* parent, QToolButton** previous, QToolButton** next);
