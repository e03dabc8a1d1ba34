// The file built-ins of the matrix language over the handle table of
// tlb_handles: opening and closing, lines, bytes, whole values (fputmatrix,
// fgetmatrix), seeking, truncating and the status of a handle; and the two
// directory built-ins over tlb_path (_chdir, _rmdir). Each operation has a
// plain form, which raises the run-time error, and (except fautoclose and
// fstatus) a form with a leading underscore, which returns the negative
// code instead and fails only on bad arguments.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_vm.h"

// This family's rows of the table of built-ins.
std::span<const tlb_row> tlb_files_rows();
// The directory and path-text built-ins (tlb_dirpath): _mkdir, pwd,
// direxists, dir and the path* family.
std::span<const tlb_row> tlb_dirpath_rows();
// The binary-buffer built-ins (tlb_buffer): bufput, bufget and the format
// queries, which with fread() and fwrite() read and write binary layouts.
std::span<const tlb_row> tlb_buffer_rows();
