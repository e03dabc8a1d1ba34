// Helpers the statistical commands share.
#pragma once
