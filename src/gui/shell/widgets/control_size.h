// The three sizes a control comes in; each has a font size of its own.
#pragma once

enum class OVControlSize { Regular = 0, Small = 1, Mini = 2 };

// The point size of the text of a control of size s.
double ov_control_font_size(OVControlSize s);
