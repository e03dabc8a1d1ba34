/*
 * Sends values through tl_fputmatrix and tl_fgetmatrix and checks the bytes in between, down to
 * tags, object numbers and closing marks. The TlSerial tests build matrices by hand, write them to
 * one temporary file, read them back, and compare contents, reference counts and the live heap
 * count. Others skip the writer and feed hand-built or altered bytes to the reader to pin its
 * result codes. The TlSerialDefs tests cover class and struct instances and views, which need
 * compiled definitions or a dataset. TlSerial resets the machine around each test, which is what
 * allows comparing the heap count with 0.
 */
#include "trelm/vm/tlv_serial.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/settings.h"
#include "support/temp_files.h"
#include "trelm/builtins/files/tlb_handles.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/tl_heap_clear.h"
#include "trelm/vm/tlv_value.h"

namespace {

// Gives each test a reset machine and one file path. Writing and reading use separate opens of
// that path, so nothing but the bytes on disk links the two sides.
class TlSerial : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_machine();
        tl_files_init();
        path = temp_path("value.bin");
        unlink(path.c_str());
    }
    void TearDown() override
    {
        // An ASSERT leaves a test at once, so the flag and the handles are put back here.
        // PlainValuesRoundTrip also leaves its read handle open for this loop to close. With the
        // flag still on, later tests would write the old format.
        set_debug_flags[2] = 0;
        for (int32_t h = 0; h < TL_NFILES; ++h) tl_fclose(h);
        unlink(path.c_str());
        reset_machine();
    }
    // Writes the values one after the other to a fresh file; the results.
    std::vector<int32_t> put(std::initializer_list<const tl_matrix*> values)
    {
        unlink(path.c_str());
        const int32_t h = tl_fopen(path.c_str(), "w", 0, 1);
        EXPECT_GE(h, 0);
        std::vector<int32_t> rc;
        for (const tl_matrix* v : values) rc.push_back(tl_fputmatrix(h, v));
        tl_fclose(h);
        return rc;
    }
    // The list holds one value, so the result has exactly one entry.
    int32_t put1(const tl_matrix* v) { return put({v})[0]; }
    // Reads one value from the file's start (after skip values).
    int32_t get(tl_matrix** out, int strict = 0)
    {
        const int32_t h = tl_fopen(path.c_str(), "r", 0, 1);
        EXPECT_GE(h, 0);
        const int32_t rc = tl_fgetmatrix(h, out, strict);
        tl_fclose(h);
        return rc;
    }
    // Replaces the file with the given bytes and reads it with strict 0. The name given to
    // write_temp_file has to stay the one used in SetUp, because get opens path.
    int32_t get_bytes(const std::string& bytes, tl_matrix** out)
    {
        unlink(path.c_str());
        write_temp_file("value.bin", bytes);
        return get(out);
    }
    static void** slots(const tl_matrix* v) { return static_cast<void**>(v->data); }
    static double* reals(const tl_matrix* v) { return static_cast<double*>(v->data); }
    // Uses the stored length rather than stopping at the first NUL, so embedded NULs are kept.
    static std::string str(const tl_matrix* v, int k)
    {
        const void* b = slots(v)[k];
        return std::string(tl_str_bytes(b), static_cast<size_t>(tl_str_len(b)));
    }
    // Position of the first occurrence of a 4-byte tag, or npos.
    static size_t find_tag(const std::string& bytes, const char* tag, size_t from = 0)
    {
        // A tag is three letters and a NUL. The count of 4 takes in the literal's closing NUL, so
        // the three letters followed by anything else do not match.
        return bytes.find(std::string(tag, 4), from);
    }
    // Fills the cells in storage order, counting up from first: real_matrix(1, 2, 7) holds 7 and
    // 8.
    static tl_matrix* real_matrix(int32_t r, int32_t c, double first)
    {
        tl_matrix* m = tl_new_matrix(TL_REAL, r, c);
        for (int i = 0; i < r * c; ++i) reals(m)[i] = first + i;
        return m;
    }
    std::string path;
};

TEST_F(TlSerial, PlainValuesRoundTrip)
{
    tl_matrix* empty = tl_new_matrix(TL_REAL, 0, 0);
    tl_matrix* r = real_matrix(2, 3, 1.5);
    tl_matrix* c = tl_new_matrix(TL_COMPLEX, 1, 2);
    // A complex cell is two doubles, so 1 x 2 needs four: -1.25, -0.25, 0.75 and 1.75.
    for (int i = 0; i < 4; ++i) reals(c)[i] = i - 1.25;
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 3);
    const std::string long_text(300, 'q');
    // Element 1 is left null on purpose, and 300 bytes is more than a one-byte length could
    // express, so the row covers a short, an absent and a long string.
    tl_str_set(slots(s), 0, "ab", 2);
    tl_str_set(slots(s), 2, long_text.data(), 300);
    ASSERT_EQ(put({empty, r, c, s}), (std::vector<int32_t>{0, 0, 0, 0}));

    const std::string bytes = read_whole_file(path);
    // Byte 6 is the format version, 1 here, and byte 7 the byte order, where 2 stands for least
    // significant byte first.
    EXPECT_EQ(bytes.substr(0, 8), std::string("MOTOP\0\1\2", 8));
    // A 0 x 0 matrix: the header fields and no data.
    EXPECT_EQ(bytes.substr(8, 51), std::string("OBJ\0\1\1\0", 7) + std::string("\1\0\0\0\0\0\0\0", 8) +
                                        std::string("MAT\0\1R", 6) + std::string(16, '\0') +
                                        std::string("TAM\0JBO\0POTOM\0", 14));

    // One handle reads all four values, so each read has to stop exactly at the end of its value
    // or the next one starts at the wrong byte.
    const int32_t h = tl_fopen(path.c_str(), "r", 0, 1);
    tl_matrix* v[4];
    for (auto& out : v) ASSERT_EQ(tl_fgetmatrix(h, &out, 0), 0);
    tl_matrix* none;
    EXPECT_EQ(tl_fgetmatrix(h, &none, 0), -1);  // end of file before a header
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(v[0]->cu2, TL_REAL);
    EXPECT_EQ(v[0]->u1 + v[0]->u2, 0);
    // Rows and columns in one comparison: 2 x 3 gives 23. It is an ASSERT because the memcmp after
    // it reads 48 bytes, six doubles.
    ASSERT_EQ(v[1]->u1 * 10 + v[1]->u2, 23);
    EXPECT_EQ(memcmp(v[1]->data, r->data, 48), 0);
    ASSERT_EQ(v[2]->cu2, TL_COMPLEX);
    EXPECT_EQ(memcmp(v[2]->data, c->data, 32), 0);
    ASSERT_EQ(v[3]->cu2, TL_STRING);
    EXPECT_EQ(str(v[3], 0), "ab");
    EXPECT_EQ(slots(v[3])[1], nullptr);
    EXPECT_EQ(str(v[3], 2), long_text);
    for (tl_matrix* m : {empty, r, c, s, v[0], v[1], v[2], v[3]}) tl_free_matrix(m);
    EXPECT_EQ(tl_heap_count(), 0);
}

TEST_F(TlSerial, SharedTargetsAreWrittenOnceAndStayShared)
{
    tl_matrix* target = real_matrix(1, 2, 7);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 3);
    tl_ptr_slot_set(slots(p), 0, target);
    tl_ptr_slot_set(slots(p), 1, target);
    ASSERT_EQ(put1(p), 0);
    const std::string bytes = read_whole_file(path);
    const size_t fresh = find_tag(bytes, "NEW");
    const size_t key = find_tag(bytes, "KEY");
    ASSERT_NE(fresh, std::string::npos);
    ASSERT_NE(key, std::string::npos);
    EXPECT_LT(fresh, key);
    // A second NEW would mean that the target was stored twice.
    EXPECT_EQ(find_tag(bytes, "NEW", fresh + 1), std::string::npos);
    // The outer matrix is object 1 and the target, first met in slot 0, is object 2. Slot 1 then
    // holds just KEY and that number in 8 bytes.
    EXPECT_EQ(bytes.substr(key + 4, 8), std::string("\2\0\0\0\0\0\0\0", 8));  // the target's number
    EXPECT_NE(find_tag(bytes, "NUL", key), std::string::npos);

    tl_matrix* v;
    ASSERT_EQ(get(&v), 0);
    ASSERT_EQ(v->cu2, TL_POINTER);
    auto* t = static_cast<tl_matrix*>(slots(v)[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(slots(v)[1], t);
    EXPECT_EQ(slots(v)[2], nullptr);
    // One count for each of the two slots. The reader leaves no count of its own behind, and the
    // outer value comes back with 0.
    EXPECT_EQ(t->lc, 2);
    EXPECT_EQ(reals(t)[1], 8);
    EXPECT_EQ(v->lc, 0);
    tl_free_matrix(v);
    tl_free_matrix(p);
    EXPECT_EQ(tl_heap_count(), 0);
}

TEST_F(TlSerial, ASelfPointingMatrixReadsBackAsACycle)
{
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    slots(p)[0] = p;  // no count for the self-reference, so the test can free it
    ASSERT_EQ(put1(p), 0);
    // Cleared directly, because freeing p with the slot still set would release a count that was
    // never taken.
    slots(p)[0] = nullptr;
    tl_free_matrix(p);
    const std::string bytes = read_whole_file(path);
    const size_t key = find_tag(bytes, "KEY");
    ASSERT_NE(key, std::string::npos);
    // The reference is to the record that is still being written, so a value needs its number
    // before its elements are handled. The same goes for the reader, which meets KEY 1 inside
    // object 1.
    EXPECT_EQ(bytes.substr(key + 4, 8), std::string("\1\0\0\0\0\0\0\0", 8));

    tl_matrix* v;
    ASSERT_EQ(get(&v), 0);
    EXPECT_EQ(slots(v)[0], v);
    // The reader does count the self-reference. Clearing the slot by hand leaves that count at 1,
    // and tl_free_matrix frees the value all the same.
    EXPECT_EQ(v->lc, 1);
    slots(v)[0] = nullptr;
    tl_free_matrix(v);
    EXPECT_EQ(tl_heap_count(), 0);
}

TEST_F(TlSerial, FunctionsAreNotValues)
{
    tl_function* f = tl_fn_new(nullptr, "somefn", nullptr, 8);
    ASSERT_NE(f, nullptr);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    // Stored without tl_ptr_slot_set, so f gains no count; for the same reason the slot is nulled
    // by hand before p is freed.
    slots(p)[0] = f;
    ASSERT_EQ(put1(p), 0);
    tl_matrix* v;
    ASSERT_EQ(get(&v), 0);
    EXPECT_EQ(slots(v)[0], nullptr);  // written as "NUL"
    tl_free_matrix(v);
    slots(p)[0] = nullptr;
    tl_free_matrix(p);

    // There is no O_CREAT, so this relies on the file that put1 left. A function given as the
    // value itself yields an error code, whereas as a pointer element it silently becomes null.
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    EXPECT_EQ(tl_value_write(fd, f), TL_VS_FUNCTION);
    close(fd);
}

// Starts from one good file, a pointer matrix with both slots on one target, so that there is a
// NEW and a KEY record to damage. p and its target are freed before the loop, which lets each row
// demand a heap count of 0.
TEST_F(TlSerial, DamagedFilesGiveTheirCodesAndLeaveNothingBehind)
{
    tl_matrix* target = real_matrix(1, 1, 3);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 2);
    tl_ptr_slot_set(slots(p), 0, target);
    tl_ptr_slot_set(slots(p), 1, target);
    ASSERT_EQ(put1(p), 0);
    tl_free_matrix(p);
    const std::string good = read_whole_file(path);
    const size_t key = find_tag(good, "KEY");

    std::string unknown_key = good;
    // Low byte of the 8-byte number after the tag: the file now refers to object 9, while it
    // defines just 1 and 2.
    unknown_key[key + 4] = 9;
    std::string bad_ref = good;
    bad_ref.replace(key, 4, std::string("XYZ\0", 4));
    std::string version = good;
    // Byte 6 is the format version. Further down, byte 7 is the byte order, for which 1 and 2 are
    // accepted, and byte 12 is the version of the first OBJ record.
    version[6] = 2;
    std::string order = good;
    order[7] = 3;
    std::string obj_version = good;
    obj_version[12] = 2;
    std::string huge = good.substr(0, 8) + std::string("OBJ\0\1\1\0\1\0\0\0\0\0\0\0MAT\0\1R", 22) +
                       std::string("\xff\xff\xff\x7f\0\0\0\0\xff\xff\xff\x7f\0\0\0\0", 16);
    std::string big_dims = huge;
    // Both 8-byte dimension fields now read 16777216. Each fits an int32, but their product is 2
    // to the power 48, so this row gets past the row limit and reaches the element limit.
    big_dims.replace(30, 16, std::string("\x00\x00\x01\x00\0\0\0\0\x00\x00\x01\x00\0\0\0\0", 16));
    std::string twice = good;
    const size_t fresh = find_tag(good, "NEW");
    // NEW with its NUL takes 4 bytes and the start of the record 7, so this is the low byte of the
    // object number, changed from 2 to 1.
    twice[fresh + 4 + 7 + 0] = 1;  // the nested record claims number 1 again

    // -1 is kept for a file that ends before a header starts; a partial header already gives -610.
    // The last 10 bytes are the JBO tag and the trailer, so cutting them ends the file inside the
    // record and gives -691, while cutting just the 6-byte trailer gives -610.
    struct row {
        const char* what;
        std::string bytes;
        int32_t rc;
    } rows[] = {
        {"empty file", "", -1},
        {"short header", "MOTO", -610},
        {"wrong magic", std::string("MOTOQ\0\1\2", 8), -610},
        {"newer format", version, -3610},
        {"bad byte order", order, -610},
        {"newer record", obj_version, -3610},
        {"truncated", good.substr(0, good.size() - 10), -691},
        {"truncated in the data", good.substr(0, key + 6), -691},
        {"unknown number", unknown_key, -3999},
        {"unknown reference tag", bad_ref, -610},
        {"more rows than allowed", huge, -610},
        {"too many elements", big_dims, -3612},
        {"number given twice", twice, -610},
        {"missing trailer", good.substr(0, good.size() - 6), -610},
    };
    for (const row& w : rows) {
        // Starts as a non-null pointer, so the null check below shows that the reader itself
        // clears the result when it fails.
        tl_matrix* v = reinterpret_cast<tl_matrix*>(&v);
        EXPECT_EQ(get_bytes(w.bytes, &v), w.rc) << w.what;
        EXPECT_EQ(v, nullptr) << w.what;
        EXPECT_EQ(tl_heap_count(), 0) << w.what;
    }
}

TEST_F(TlSerial, TheOldFormatIsWrittenOnRequestAndRead)
{
    tl_matrix* target = real_matrix(1, 2, 4);
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 2);
    tl_ptr_slot_set(slots(p), 0, target);
    tl_ptr_slot_set(slots(p), 1, target);
    // The flag selects the format for writing. Reading goes by the header, which is why the flag
    // is off again before get.
    set_debug_flags[2] = 1;
    ASSERT_EQ(put1(p), 0);
    set_debug_flags[2] = 0;
    const std::string bytes = read_whole_file(path);
    // Version byte 0 marks the old format. Its record start has no version byte of its own and a
    // fixed-width name: 5 + 33 + 4 = 42 bytes.
    EXPECT_EQ(bytes.substr(0, 8), std::string("MOTOP\0\0\2", 8));
    // "OBJ", kind, a 33-byte name, the number as an int32.
    EXPECT_EQ(bytes.substr(8, 42), std::string("OBJ\0\1", 5) + std::string(33, '\0') + std::string("\1\0\0\0", 4));

    tl_matrix* v;
    ASSERT_EQ(get(&v), 0);
    ASSERT_EQ(v->cu2, TL_POINTER);
    EXPECT_EQ(slots(v)[0], slots(v)[1]);
    EXPECT_EQ(reals(static_cast<tl_matrix*>(slots(v)[0]))[1], 5);
    tl_free_matrix(v);

    // Names longer than the old format's field cannot be written.
    tl_set_name(target, std::string(40, 'n').c_str());
    // The long name is on the nested target, not on p, so the failure has to travel from the inner
    // record up to the caller.
    set_debug_flags[2] = 1;
    EXPECT_EQ(put1(p), -3999);
    tl_free_matrix(p);
}

// Files of a machine that puts the most significant byte first: every
// field is reversed on reading, the old format's object numbers included.
TEST_F(TlSerial, BigEndianFilesAreReversed)
{
    const std::string be_one = std::string("\x3f\xf0\0\0\0\0\0\0", 8);  // 1.0
    const std::string be_two = std::string("\x40\0\0\0\0\0\0\0", 8);    // 2.0
    // Both files describe the same value: a 1 x 2 pointer matrix whose slots share one 1 x 2 real
    // matrix holding 1 and 2. Header byte 7 is 1 for this byte order. The explicit lengths keep
    // the NULs inside the literals.
    const std::string f1 = std::string("MOTOP\0\1\1", 8) + std::string("OBJ\0\1\1\0", 7) +
                           std::string("\0\0\0\0\0\0\0\1", 8) + std::string("MAT\0\1P", 6) +
                           std::string("\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\2", 16) +
                           std::string("NEW\0OBJ\0\1\1\0", 11) + std::string("\0\0\0\0\0\0\0\2", 8) +
                           std::string("MAT\0\1R", 6) + std::string("\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\2", 16) +
                           be_one + be_two + std::string("TAM\0JBO\0", 8) + std::string("KEY\0", 4) +
                           std::string("\0\0\0\0\0\0\0\2", 8) + std::string("TAM\0JBO\0POTOM\0", 14);
    const std::string name33(33, '\0');
    // The old layout has no version byte after OBJ or MAT, and its object numbers and dimensions
    // take 4 bytes where the new one uses 8.
    const std::string f0 = std::string("MOTOP\0\0\1", 8) + std::string("OBJ\0\1", 5) + name33 +
                           std::string("\0\0\0\1", 4) + std::string("MAT\0P", 5) +
                           std::string("\0\0\0\1\0\0\0\2", 8) + std::string("NEW\0OBJ\0\1", 9) + name33 +
                           std::string("\0\0\0\2", 4) + std::string("MAT\0R", 5) +
                           std::string("\0\0\0\1\0\0\0\2", 8) + be_one + be_two + std::string("TAM\0JBO\0", 8) +
                           std::string("KEY\0\0\0\0\2", 8) + std::string("TAM\0JBO\0POTOM\0", 14);
    for (const std::string* bytes : {&f1, &f0}) {
        tl_matrix* v;
        ASSERT_EQ(get_bytes(*bytes, &v), 0);
        ASSERT_EQ(v->cu2, TL_POINTER);
        auto* t = static_cast<tl_matrix*>(slots(v)[0]);
        ASSERT_NE(t, nullptr);
        // Holds only if the number after KEY is reversed as well: the 8 bytes of f1 taken in
        // little-endian order would read as 2 shifted left by 56 bits, an object the file never
        // defines.
        EXPECT_EQ(slots(v)[1], t);
        EXPECT_EQ(reals(t)[0], 1.0);
        EXPECT_EQ(reals(t)[1], 2.0);
        tl_free_matrix(v);
    }
    EXPECT_EQ(tl_heap_count(), 0);
}

TEST_F(TlSerial, DeepChainsAreRefusedNotOverflowed)
{
    // A chain of pointer records nested deeper than the reader follows.
    std::string bytes = std::string("MOTOP\0\1\2", 8);
    // Has to stay above the reader's nesting limit, or the chain would read back as a valid value.
    const int depth = 2100;
    for (int i = 1; i <= depth; ++i) {
        bytes += std::string("OBJ\0\1\1\0", 7);
        int64_t n = i;
        // Copies the number in the host's own byte order, which agrees with the 2 in the header on
        // a little-endian machine.
        bytes.append(reinterpret_cast<const char*>(&n), 8);
        bytes += std::string("MAT\0\1P", 6) + std::string("\1\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0", 16);
        // The innermost slot is null and the loop below closes each record, so depth is the one
        // reason to refuse this file.
        bytes += i < depth ? std::string("NEW\0", 4) : std::string("NUL\0", 4);
    }
    for (int i = 0; i < depth; ++i) bytes += std::string("TAM\0JBO\0", 8);
    bytes += std::string("POTOM\0", 6);
    tl_matrix* v;
    EXPECT_EQ(get_bytes(bytes, &v), -610);
    // The records read before the refusal have to be released too.
    EXPECT_EQ(tl_heap_count(), 0);
}

}  // namespace

// Struct and class values, whose definitions come from the compiler.
#include "trelm/vm/tlv_instance.h"
#include "trelm/tl_source_fixture.h"

namespace {

// Builds on TlSource for define, which compiles the source lines of a test into a definition. Here
// get takes strict without a default, because the tests compare both settings.
class TlSerialDefs : public TlSource {
protected:
    void SetUp() override
    {
        TlSource::SetUp();
        tl_files_init();
        path = temp_path("defs.bin");
        unlink(path.c_str());
    }
    void TearDown() override
    {
        unlink(path.c_str());
        TlSource::TearDown();
    }
    int32_t put(const tl_matrix* v)
    {
        unlink(path.c_str());
        const int32_t h = tl_fopen(path.c_str(), "w", 0, 1);
        const int32_t rc = tl_fputmatrix(h, v);
        tl_fclose(h);
        return rc;
    }
    int32_t get(tl_matrix** out, int strict)
    {
        const int32_t h = tl_fopen(path.c_str(), "r", 0, 1);
        const int32_t rc = tl_fgetmatrix(h, out, strict);
        tl_fclose(h);
        return rc;
    }
    static void** slots(const tl_matrix* v) { return static_cast<void**>(v->data); }
    // Follows two levels: element 0 of arr is the instance, itself a matrix of pointers, and its
    // slot i is the member. Members sit in declaration order, and instances after the first are
    // not reached.
    static tl_matrix* member(const tl_matrix* arr, int32_t i)
    {
        return static_cast<tl_matrix*>(slots(static_cast<tl_matrix*>(slots(arr)[0]))[i]);
    }

    std::string path;
};

TEST_F(TlSerialDefs, AClassGainingAMemberReadsItsDefault)
{
    tl_function* def = define({"class Acct {", "real scalar balance", "}"});
    ASSERT_NE(def, nullptr);
    tl_matrix* a = tl_definition_array(def, 1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->cu2, TL_CLASS);
    tl_matrix* bal = tl_new_real(42);
    tl_ptr_slot_set(slots(static_cast<tl_matrix*>(slots(a)[0])), 0, bal);
    ASSERT_EQ(put(a), 0);
    const std::string bytes = read_whole_file(path);
    // The member names are saved along with the data, so a reader can tell when the compiled class
    // has changed since.
    EXPECT_NE(bytes.find(std::string("DEF\0", 4)), std::string::npos);
    EXPECT_NE(bytes.find("balance"), std::string::npos);
    tl_free_matrix(a);

    // Read back under the same definition, strictly.
    tl_matrix* same;
    ASSERT_EQ(get(&same, 1), 0);
    EXPECT_EQ(*static_cast<double*>(member(same, 0)->data), 42);
    tl_free_matrix(same);

    // The class is dropped and compiled again with one more member.
    tl_classes_unprepare_all();
    // The old definition has to be gone before define runs again; the ASSERT on tl_fn_find makes
    // sure that the lookup no longer finds it.
    tl_fn_destroy(tl_fn_find(nullptr, "Acct", ""));
    ASSERT_EQ(tl_fn_find(nullptr, "Acct", ""), nullptr);
    define({"class Acct {", "real scalar balance", "string scalar owner", "}"});
    tl_matrix* v;
    // Strict reading refuses a class whose member list differs. With strict 0 the saved balance
    // survives and the added member gets its default, here an empty string scalar.
    EXPECT_EQ(get(&v, 1), -610);
    EXPECT_EQ(v, nullptr);
    ASSERT_EQ(get(&v, 0), 0);
    ASSERT_EQ(v->cu2, TL_CLASS);
    EXPECT_EQ(*static_cast<double*>(member(v, 0)->data), 42);
    tl_matrix* owner = member(v, 1);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->cu2, TL_STRING);
    EXPECT_EQ(tl_str_len(slots(owner)[0]), 0);
    tl_free_matrix(v);
}

TEST_F(TlSerialDefs, StructsRoundTripAndSavedInstancesMustFitTheirMemberCount)
{
    tl_function* def = define({"struct Pt {", "real scalar x, y", "}"});
    ASSERT_NE(def, nullptr);
    tl_matrix* s = tl_definition_array(def, 1, 1);
    ASSERT_NE(s, nullptr);
    // Slot 1 is y, the second member declared; x keeps what tl_definition_array put there.
    tl_ptr_slot_set(slots(static_cast<tl_matrix*>(slots(s)[0])), 1, tl_new_real(-3));
    ASSERT_EQ(put(s), 0);
    tl_free_matrix(s);
    tl_matrix* v;
    ASSERT_EQ(get(&v, 1), 0);
    ASSERT_EQ(v->cu2, TL_STRUCT);
    EXPECT_EQ(*static_cast<double*>(member(v, 1)->data), -3);
    tl_free_matrix(v);

    // The saved instance claims one member where the list names two.
    std::string bytes = read_whole_file(path);
    // An instance is stored as a matrix of type P with one cell per member. The row count follows
    // the type letter directly, so inst + 6 is its low byte, changed here from 2 to 1.
    const size_t inst = bytes.find(std::string("MAT\0\1P", 6));
    ASSERT_NE(inst, std::string::npos);
    bytes[inst + 6] = 1;
    write_temp_file("defs.bin", bytes);
    EXPECT_EQ(get(&v, 0), -610);
    EXPECT_EQ(v, nullptr);
}

}  // namespace

#include "trelm/tl_view_fixture.h"

namespace {

// A view is written as the matrix it shows and reads back as a matrix.
TEST_F(TlSerialDefs, ViewsAreWrittenAsTheCellsTheyShow)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "x", "%9.0g"), 0);
    ASSERT_EQ(ds_add_var(ds.get(), 5, "s", "%9s"), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 3, 1), 0);
    // x becomes 1.5, 3 and 4.5; s becomes s1, an empty string and s3.
    for (uint32_t o = 1; o <= 3; ++o) {
        ds_set_num(ds.get(), 1, o, o * 1.5);
        ds_put_str(ds.get(), 2, o, o == 2 ? "" : ("s" + std::to_string(o)).c_str());
    }
    for (int16_t type : {TL_REAL, TL_STRING}) {
        // Shows two rows starting at observation 2. Variables count from 1, so x is 1 and s is 2.
        tl_matrix* v = range_view(type, {type == TL_REAL ? 1 : 2}, 2, 2);
        ASSERT_EQ(put(v), 0);
        tl_free_matrix(v);
        tl_matrix* m;
        ASSERT_EQ(get(&m, 0), 0);
        // A cu3 of 0 tells a matrix with its own cells from a view. The shape check below packs 2
        // rows and 1 column into 21.
        ASSERT_EQ(m->cu3, 0);
        ASSERT_EQ(m->cu2, type);
        ASSERT_EQ(m->u1 * 10 + m->u2, 21);
        if (type == TL_REAL) {
            EXPECT_EQ(static_cast<double*>(m->data)[0], 3.0);
            EXPECT_EQ(static_cast<double*>(m->data)[1], 4.5);
        } else {
            EXPECT_EQ(tl_str_len(slots(m)[0]), 0);
            EXPECT_EQ(std::string(tl_str_bytes(slots(m)[1])), "s3");
        }
        tl_free_matrix(m);
    }
    ds.reset();
}

}  // namespace
