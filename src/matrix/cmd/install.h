// Registers the saved-result commands with the dispatcher.
#pragma once

void matrix_cmd_install();
