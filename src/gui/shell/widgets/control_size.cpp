/*
 * Gives the point size for each control size; 13 serves Regular and any value outside the
 * enumeration.
 */
#include "gui/shell/widgets/control_size.h"

double ov_control_font_size(OVControlSize s)
{
    switch (s) {
    case OVControlSize::Small:
        return 11;
    case OVControlSize::Mini:
        return 9;
    case OVControlSize::Regular:
        break;
    }
    return 13;
}
