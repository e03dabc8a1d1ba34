// The style's standard icons, each made once and shared by every window.
#pragma once
#include <QIcon>
#include <QStyle>

// The application style's icon for the image: the same icon at every call.
// The style makes a new icon each time it is asked, and the pixmaps an icon
// is drawn at are cached under that icon's own key until the cache is full,
// so a window made anew (a graph window, a script editor) that asked again
// would leave its toolbar's pixmaps behind when it closed.
QIcon kit_standard_icon(QStyle::StandardPixmap image);
