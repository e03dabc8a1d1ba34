// Start-up of the Unicode layer: nothing to connect yet beyond ICU itself.
#include "unicode/unicode_install.h"

void unicode_install() {}
