// The file built-ins of the matrix language over the handle table of
// tlb_handles: opening and closing, lines, bytes, whole values (fputmatrix,
// fgetmatrix), seeking, truncating and the status of a handle; and the two
// directory built-ins over tlb_path (_chdir, _rmdir). Each operation has a
// plain form, which raises the run-time error, and (except fautoclose and
// fstatus) a form with a leading underscore, which returns the negative
// code instead and fails only on bad arguments.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

namespace tlb_files_h {
constexpr int32_t FOPEN = 620, UFOPEN = 621, FCLOSE = 622, UFCLOSE = 623, FAUTOCLOSE = 624, FGET = 625, UFGET = 626,
                  FGETNL = 627, UFGETNL = 628, FREAD = 629, UFREAD = 630, FPUT = 631, UFPUT = 632, FWRITE = 633,
                  UFWRITE = 634, FPUTMATRIX = 635, UFPUTMATRIX = 636, FGETMATRIX = 637, UFGETMATRIX = 638,
                  FSEEK = 639, UFSEEK = 640, FTRUNCATE = 641, UFTRUNCATE = 642, FSTATUS = 643, UCHDIR = 644,
                  URMDIR = 645;
}  // namespace tlb_files_h

// Puts these handlers into a handler table.
void tlb_files_fill(tl_builtin_fn* fn);
