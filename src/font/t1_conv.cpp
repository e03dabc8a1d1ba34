/*
 * Clears a conversion by assigning a freshly built one over it.
 */
#include "font/t1_conv.h"

void t1_conv_reset(t1_conv& cv)
{
    cv = t1_conv{};
}
