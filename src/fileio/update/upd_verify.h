// The update site's signed list of checksums. Every file an update fetches
// from an update directory U (contents lists, archives, level files, the
// files themselves) is listed in U/SHA256SUMS, one "HEX  PATH" line per file
// with PATH relative to U, and U/SHA256SUMS.sig is a raw Ed25519 signature
// over that list's bytes by one of the keys the installation trusts (the
// public keys ORVEL/keys/*.pem). A fetched file is used only once it matches
// its line, so a site that is reached over plain http, or a copy of it on a
// shared disk, cannot hand the updater code of someone else's making.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct upd_sums {
    std::string dir;                           // U, as the lines are relative to it
    std::map<std::string, std::string> sums;   // path -> lowercase hex digest
};

// SHA-256 of a file as 64 lowercase hex digits; empty when it cannot be read.
std::string upd_sha256_file(const char* path);
// The paths of the PEM files in keys_dir that hold an Ed25519 public key:
// the keys the installation trusts.
std::vector<std::string> upd_trusted_keys(const char* keys_dir);
// Whether sig (raw, 64 bytes) is an Ed25519 signature of data by one of the
// public keys (PEM files ending in ".pem") in keys_dir.
bool upd_sig_valid(const std::string& data, const std::string& sig, const char* keys_dir);
// Parses a list in the checksum tool's format ("HEX  PATH" or "HEX *PATH";
// a leading "./" of PATH dropped). false for a line of any other form or a
// path listed twice.
bool upd_sums_parse(const std::string& text, upd_sums* out);
// Why a site's list of checksums cannot be held to, in the order they are
// looked for.
enum upd_sums_fault {
    UPD_SUMS_OK,
    UPD_SUMS_NO_KEY,     // keys_dir holds no public key at all
    UPD_SUMS_UNSIGNED,   // U/SHA256SUMS or U/SHA256SUMS.sig cannot be fetched
    UPD_SUMS_BAD_SIG,    // the signature is by none of the keys
    UPD_SUMS_MALFORMED,  // signed, but not a list of checksums
};
// Fetches U/SHA256SUMS and U/SHA256SUMS.sig and keeps the list in out when
// the signature holds; else what stands in the way (out left empty).
upd_sums_fault upd_sums_fetch(const char* u, const char* keys_dir, upd_sums* out);
// The sentence (with its newline) that says to the user why the update in
// the update directory u cannot be verified.
std::string upd_sums_fault_text(upd_sums_fault fault, const char* u);
// upd_sums_fetch, and on a fault its sentence: 0 or 610.
int32_t upd_sums_load(const char* u, const char* keys_dir, upd_sums* out);
// 0 when file matches the line for rel (a path relative to U); else 639
// after "file transmission error (checksums do not match)".
int32_t upd_sums_check(const upd_sums& s, const std::string& rel, const char* file);
// Copies src to dst (replacing it; quiet or with the copy's messages) and
// checks the copy against the line for rel: 0, the copy's code, or 639
// (dst then removed).
int32_t upd_copy_checked(const upd_sums& s, const std::string& src, const std::string& rel, const char* dst,
                         int quiet);
// The same for the file rel of U itself.
int32_t upd_fetch_checked(const upd_sums& s, const std::string& rel, const char* dst, int quiet);
