/*
 * Holds what an update fetches to a signed checksum list. upd_sums_fetch brings the list and its
 * signature into temporary files, tests the signature over the list's raw bytes and only then
 * parses them into an upd_sums; upd_sums_load adds the message to the user. That upd_sums then
 * goes to upd_copy_checked and upd_fetch_checked, which hash the copy at dst, not the source, and
 * remove it on a mismatch. A successful fetch or load has to come first, since dir and sums stay
 * empty without one.
 */
#include "fileio/update/upd_verify.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/file_dirs.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/temp_names.h"
#include "fileio/file_copy.h"
#include "fileio/update/upd_paths.h"

namespace {

// A whole small file (at most limit bytes) into out; false when it cannot
// be read or is larger.
bool read_small(const char* path, size_t limit, std::string* out)
{
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    out->clear();
    char buf[65536];
    size_t n;
    bool ok = true;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so out never grows past limit: with limit 4096 a 5000-byte
        // file arrives in one fread and nothing of it is appended.
        if (out->size() + n > limit) {
            ok = false;
            break;
        }
        out->append(buf, n);
    }
    if (ferror(f)) ok = false;
    fclose(f);
    return ok;
}

bool is_hex64(const std::string& s)
{
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// The public key of a PEM file, or null.
EVP_PKEY* read_key(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return nullptr;
    EVP_PKEY* key = PEM_read_PUBKEY(f, nullptr, nullptr, nullptr);
    fclose(f);
    return key;
}

// Copies a file of the site to dst quietly, an existing dst replaced.
int32_t fetch(const std::string& src, const char* dst)
{
    return file_copy(src.c_str(), dst, FO_WRITE | FO_REPLACE | FO_QUIET | FO_NOCHECKSUM);
}

}  // namespace

std::string upd_sha256_file(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
    std::vector<unsigned char> buf(65536);
    size_t n;
    while (ok && (n = fread(buf.data(), 1, buf.size(), f)) > 0) ok = EVP_DigestUpdate(ctx, buf.data(), n) == 1;
    // fread returns 0 at the end and on an error alike; without this test a read error would yield
    // the digest of the part read so far.
    if (ferror(f)) ok = false;
    fclose(f);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (ok) ok = EVP_DigestFinal_ex(ctx, md, &len) == 1 && len == 32;
    EVP_MD_CTX_free(ctx);
    if (!ok) return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex(64, '0');
    for (unsigned i = 0; i < 32; ++i) {
        // High four bits first: the byte 0xAF gives 'a' (10), then 'f' (15).
        hex[2 * i] = digits[md[i] >> 4];
        hex[2 * i + 1] = digits[md[i] & 15];
    }
    return hex;
}

std::vector<std::string> upd_trusted_keys(const char* keys_dir)
{
    std::vector<std::string> keys;
    file_dir* d = file_dir_open(keys_dir);
    if (!d) return keys;
    std::vector<std::string> pems;
    while (const char* name = file_dir_next(d, FILE_DIR_FILES)) {
        const size_t n = strlen(name);
        // Case counts, and a file named just ".pem" is passed over.
        if (n > 4 && strcmp(name + n - 4, ".pem") == 0) pems.push_back(upd_join(keys_dir, name));
    }
    file_dir_close(d);
    for (const std::string& k : pems) {
        EVP_PKEY* key = read_key(k);
        // A file that cannot be read as a public key is skipped, so it does not keep the other
        // keys from being used.
        if (!key) continue;
        if (EVP_PKEY_id(key) == EVP_PKEY_ED25519) keys.push_back(k);
        EVP_PKEY_free(key);
    }
    return keys;
}

bool upd_sig_valid(const std::string& data, const std::string& sig, const char* keys_dir)
{
    // A raw Ed25519 signature is exactly 64 bytes, so one with a newline after it (65) or in a
    // text encoding fails here.
    if (sig.size() != 64) return false;
    bool valid = false;
    for (const std::string& k : upd_trusted_keys(keys_dir)) {
        EVP_PKEY* key = read_key(k);
        if (!key) continue;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // Ed25519 does its own hashing: the digest argument must be null, and the data goes in
        // whole in one call rather than in pieces.
        if (ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                             reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1)
            valid = true;
        EVP_MD_CTX_free(ctx);
        EVP_PKEY_free(key);
        if (valid) break;
    }
    return valid;
}

bool upd_sums_parse(const std::string& text, upd_sums* out)
{
    out->sums.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // For a last line without a newline, end is the text's size, so pos lands one past it and
        // the loop ends.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // 67 is the shortest line there can be: 64 digits, two separators and a path of one byte.
        if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*')) return false;
        std::string hex = line.substr(0, 64);
        if (!is_hex64(hex)) return false;
        // Lowercase, because upd_sums_check compares this text with the lowercase digits
        // upd_sha256_file makes.
        for (char& c : hex)
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        std::string path = line.substr(66);
        while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
        // The "./" is gone by now, so "./a" and "a" clash as one path. A false return can leave
        // earlier lines in out, which upd_sums_fetch clears.
        if (path.empty() || !out->sums.emplace(path, hex).second) return false;
    }
    return true;
}

upd_sums_fault upd_sums_fetch(const char* u, const char* keys_dir, upd_sums* out)
{
    out->sums.clear();
    out->dir.clear();
    // Looked at before anything is fetched; a keys_dir that cannot be opened counts as one without
    // keys.
    if (upd_trusted_keys(keys_dir).empty()) return UPD_SUMS_NO_KEY;
    char list[4300], sig[4300];
    util_tmpfile_new(list);
    util_tmpfile_new(sig);
    std::string text, signature;
    // The chain stops at the first failure. A list over 64 MiB or a signature file over 4096 bytes
    // ends as UPD_SUMS_UNSIGNED too.
    const bool fetched = fetch(upd_join(u, "SHA256SUMS"), list) == 0 &&
                         fetch(upd_join(u, "SHA256SUMS.sig"), sig) == 0 && read_small(list, 64u << 20, &text) &&
                         read_small(sig, 4096, &signature);
    remove(list);
    remove(sig);
    if (!fetched) return UPD_SUMS_UNSIGNED;
    // Comes before the parse, so upd_sums_parse sees only bytes that one of the keys has signed.
    if (!upd_sig_valid(text, signature, keys_dir)) return UPD_SUMS_BAD_SIG;
    if (!upd_sums_parse(text, out)) {
        out->sums.clear();
        return UPD_SUMS_MALFORMED;
    }
    out->dir = u;
    return UPD_SUMS_OK;
}

std::string upd_sums_fault_text(upd_sums_fault fault, const char* u)
{
    const std::string list = upd_join(u, "SHA256SUMS");
    switch (fault) {
    case UPD_SUMS_OK: return {};
    case UPD_SUMS_NO_KEY:
        return "no public key to verify updates with is installed; put the maker's key, a .pem file, in the "
               "folder keys of the ORVEL system directory\n";
    case UPD_SUMS_UNSIGNED:
        return std::string(u) + " holds no signed list of checksums (SHA256SUMS and SHA256SUMS.sig)\n";
    case UPD_SUMS_BAD_SIG: return "the signature of " + list + " does not verify with any installed public key\n";
    case UPD_SUMS_MALFORMED: return list + " is not a list of checksums\n";
    }
    return {};
}

int32_t upd_sums_load(const char* u, const char* keys_dir, upd_sums* out)
{
    const upd_sums_fault fault = upd_sums_fetch(u, keys_dir, out);
    if (fault == UPD_SUMS_OK) return 0;
    // The sentence says what stands in the way; the site may be as good as
    // any (a key missing here), so it is not called an invalid one.
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(upd_sums_fault_text(fault, u).c_str());
    return 610;
}

int32_t upd_sums_check(const upd_sums& s, const std::string& rel, const char* file)
{
    auto it = s.sums.find(rel);
    // A path without a line fails just as a wrong digest does. An unreadable file hashes to an
    // empty string, which equals no 64-digit entry.
    if (it == s.sums.end() || upd_sha256_file(file) != it->second) return err_rc(639);
    return 0;
}

int32_t upd_copy_checked(const upd_sums& s, const std::string& src, const std::string& rel, const char* dst,
                         int quiet)
{
    // The copy lands on a fresh name: a replace would announce the missing
    // file it replaces.
    remove(dst);
    const uint32_t flags = FO_WRITE | FO_NOCHECKSUM | (quiet ? uint32_t{FO_QUIET} : uint32_t{0});
    if (int32_t rc = file_copy(src.c_str(), dst, flags)) return rc;
    if (int32_t rc = upd_sums_check(s, rel, dst)) {
        remove(dst);
        return rc;
    }
    return 0;
}

int32_t upd_fetch_checked(const upd_sums& s, const std::string& rel, const char* dst, int quiet)
{
    return upd_copy_checked(s, upd_join(s.dir, rel), rel, dst, quiet);
}
