/*
 * Turns file return codes into printed messages and errno values into return codes. file_error
 * picks the wording for a code, prints most of them through file_error_msg, then restores the
 * output level it found and hands the code back, so a caller can print and return in one
 * statement. file_write_fault only chooses a code and prints nothing.
 */
#include "core/file_errors.h"

#include <cerrno>
#include <cstdio>

#include "core/events.h"
#include "core/output.h"

void file_error_msg(const char* path, const char* message)
{
    // The level is still OUT_ERROR on return, so the caller has to restore it, as file_error does
    // from saved.
    out_level = OUT_ERROR;
    out_sync_class();
    out_ovtx("{p 0 4 2}\n");
    out_ovtx("file ");
    if (path) {
        out_text(path);
        out_ovtx("\n");
    }
    out_ovtx(message);
    out_ovtx("\n");
    out_ovtx("{p_end}\n");
}

int32_t file_write_fault(int err)
{
    // EINTR without a pending Break falls through and gives 693.
    if (err == EINTR && break_flag) return 1;
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? 699 : 693;
}

int32_t file_error(int32_t code, const char* path)
{
    uint8_t saved = out_set_level(OUT_ERROR);
    switch (code) {
    case 601: file_error_msg(path, "not found"); break;
    case 602: file_error_msg(path, "already exists"); break;
    case 603: file_error_msg(path, "could not be opened"); break;
    case 608: file_error_msg(path, "is read-only; cannot be modified or erased"); break;
    case 609: file_error_msg(path, "xp format"); break;
    case 610: file_error_msg(path, "not Orvel format"); break;
    case 661:
        out_text("host or ");
        file_error_msg(path, "not found");
        break;
    case 688: file_error_msg(path, "is corrupt"); break;
    case 692: file_error_msg(path, "I/O error on read"); break;
    case 693: file_error_msg(path, "I/O error on write"); break;
    case 697:
    case 698:
        out_level = OUT_TEXT;
        if (code == 698) out_text("(note: ");
        out_text("file ");
        if (path) {
            out_text(path);
            out_text(" ");
        }
        out_text(code == 697 ? "saved" : "not found");
        if (code == 698) out_text(")");
        out_text("\n");
        break;
    case 699: out_text("insufficient disk space\n"); break;
    default: {
        char msg[32];
        // The longest result, "error -2147483648" with its newline and terminator, takes 19 of the
        // 32 bytes.
        snprintf(msg, sizeof msg, "error %d\n", code);
        file_error_msg(path, msg);
        break;
    }
    }
    out_level = saved;
    return code;
}
