#pragma once

// Connects the Unicode layer at start-up.
void unicode_install();
