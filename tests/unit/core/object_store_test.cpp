/*
 * Exercises the named-object store, where an object is reached by name and kind and is handled
 * through a pointer to its payload. A new object goes to the front of two orders, its hash bucket
 * and the list of its kind, and much of the checking is about which operations keep or change
 * those places. The store is global state, so the fixture empties it before and after a test.
 * Bucket order is observed through obj_find_any, obj_find_next and the printed store report, and
 * kind order through obj_next.
 */
#include "core/object_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "support/output_capture.h"

namespace {

// Frees whatever the store holds, so each test starts empty and nothing is
// left behind for the leak checker.
void empty_store()
{
    char name[OBJ_NAME_MAX + 1];
    // Asking from kind 0 gives the first kind that still has an object, and that whole kind is
    // then freed. The loop ends only because obj_free_type leaves nothing of the kind behind.
    int32_t kind = 0;
    while (obj_first_from_kind(0, name, &kind)) obj_free_type(kind);
}

// Names that share a bucket (0..1008) under the unsigned 32-bit hash; the
// second pair is long enough for the hash to wrap, and a 64-bit or signed
// hash would part them.
constexpr const char* COLLIDE_A = "vaaa";
constexpr const char* COLLIDE_B = "vbbr";
constexpr const char* WRAP_A = "lmsaobwftgdyho";
constexpr const char* WRAP_B = "maprrihpzb";

// Both ends of a test empty the store, so a test that stops early at a failed ASSERT does not
// leave its objects to the next one.
class ObjectStore : public ::testing::Test {
protected:
    void SetUp() override { empty_store(); }
    void TearDown() override
    {
        empty_store();
        // The hook is global and one test installs a lambda in it. Without this reset, later frees
        // would go on calling that lambda.
        obj_free_notify = nullptr;
    }

    // The object's position in its bucket, read from the store report's map
    // (the fifth numeric column), by name and kind.
    std::map<std::pair<std::string, int>, int> bucket_positions()
    {
        output_capture cap(200);
        obj_store_check();
        std::map<std::pair<std::string, int>, int> pos;
        std::istringstream in(cap.text());
        std::string line;
        bool in_map = false;
        while (std::getline(in, line)) {
            if (line == "Map:") in_map = true;
            // Nothing before the "Map:" line is parsed, so the summary figures cannot be taken for
            // rows.
            if (!in_map) continue;
            unsigned long addr;
            int kind, attr, user, p;
            long len;
            char name[200];
            // All seven conversions must succeed, which drops the "Map:" line and the column
            // heading: "addr" starts with valid hex digits but then stops the scan after one
            // conversion. A row such as "9/  4  3  40  0  M" after its address gives kind 9,
            // attribute 4, user length 3, size 40, position 0 and the name M. The %199s leaves
            // room for the terminator in name.
            if (sscanf(line.c_str(), "%lx %d/%d %d %ld %d %199s", &addr, &kind, &attr, &user, &len, &p, name) == 7)
                pos[{name, kind}] = p;
        }
        return pos;
    }
};

// Makes an object with user length 0 for tests that care about identity and order rather than
// contents.
void* make(const char* name, int32_t kind, int64_t n = 8) { return obj_new(name, kind, 0, n); }

TEST_F(ObjectStore, NewObjectCarriesItsHeaderAndAlignedPayload)
{
    void* p = obj_new_attr("alpha", OBJ_SCALAR, 7, 3, 4, 24);
    ASSERT_NE(p, nullptr);
    // Callers cast the payload pointer to their own types, so it has to be aligned for 8-byte
    // values whatever the length of the name.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    EXPECT_STREQ(obj_name(p), "alpha");
    EXPECT_EQ(obj_kind_of(p), OBJ_SCALAR);
    EXPECT_EQ(obj_size(p), 24);
    EXPECT_EQ(obj_capacity(p), 24);
    EXPECT_EQ(obj_user_length(p), 7);
    EXPECT_EQ(obj_attr1(p), 3);
    EXPECT_EQ(obj_attr2(p), 4);

    void* q = obj_new("beta", OBJ_SCALAR, 0, 1);
    // Without explicit attributes both read as -1, which keeps "not given" apart from 0.
    EXPECT_EQ(obj_attr1(q), -1);
    EXPECT_EQ(obj_attr2(q), -1);

    // There is no terminating zero here, so the comparisons go by length and not as strings.
    const char data[5] = {'a', 'b', 'c', 'd', 'e'};
    void* c = obj_new_copy_attr("gamma", OBJ_GLOBAL_MACRO, 5, 9, 10, data, 5);
    EXPECT_EQ(memcmp(c, data, 5), 0);
    EXPECT_EQ(obj_attr1(c), 9);
    int32_t ul = 0;
    char buf[8] = {};
    // The fetch returns the payload pointer and also copies the contents out. With -1 as the last
    // argument all five bytes arrive in buf.
    EXPECT_EQ(obj_fetch("gamma", OBJ_GLOBAL_MACRO, &ul, buf, -1), c);
    EXPECT_EQ(ul, 5);
    EXPECT_EQ(memcmp(buf, data, 5), 0);
}

TEST_F(ObjectStore, LongestNameIsKeptWhole)
{
    std::string name(OBJ_NAME_MAX, 'n');
    void* p = make(name.c_str(), OBJ_GLOBAL_MACRO);
    EXPECT_EQ(obj_find_plain(name.c_str(), OBJ_GLOBAL_MACRO), p);
    // Finding the object is not proof enough: if storing and finding cut the name alike, the find
    // would still succeed. The stored name itself is compared for that reason.
    EXPECT_EQ(std::string(obj_name(p)), name);
}

TEST_F(ObjectStore, ZeroByteObjectIsCreatedFoundAndFreed)
{
    void* p = obj_new("empty", OBJ_VARLIST, 0, 0);
    // An object of no bytes still has a real address, so a null result from a find can go on
    // meaning "not there".
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(obj_size(p), 0);
    EXPECT_EQ(obj_find("empty", OBJ_VARLIST, nullptr), p);
    obj_free(p);
    EXPECT_EQ(obj_find("empty", OBJ_VARLIST, nullptr), nullptr);
    obj_free(nullptr);  // ignored
}

TEST_F(ObjectStore, NamesAreCaseSensitiveAndKindsIndependent)
{
    void* lower = make("x", OBJ_GLOBAL_MACRO);
    void* upper = make("X", OBJ_GLOBAL_MACRO);
    // Made last on purpose: the checks below rely on this scalar standing in front of the macro of
    // the same name.
    void* scalar = make("x", OBJ_SCALAR);
    EXPECT_EQ(obj_find("x", OBJ_GLOBAL_MACRO, nullptr), lower);
    EXPECT_EQ(obj_find("X", OBJ_GLOBAL_MACRO, nullptr), upper);
    EXPECT_EQ(obj_find("x", OBJ_SCALAR, nullptr), scalar);
    EXPECT_EQ(obj_find("x", OBJ_PROGRAM, nullptr), nullptr);
    // The newer object heads the bucket.
    EXPECT_EQ(obj_find_any("x"), scalar);
    // A kind of -1 accepts any kind. The search goes on behind the given object, so it passes from
    // the newer scalar to the older macro.
    EXPECT_EQ(obj_find_next(scalar, -1), lower);
    EXPECT_EQ(obj_find_next(scalar, OBJ_GLOBAL_MACRO), lower);
    EXPECT_EQ(obj_find_next(scalar, OBJ_PROGRAM), nullptr);
    EXPECT_EQ(obj_find_next(nullptr, -1), nullptr);
    obj_free(scalar);
    // With the front object gone, the older one of the same name comes into view again.
    EXPECT_EQ(obj_find_any("x"), lower);
}

TEST_F(ObjectStore, CollidingNamesShareABucketAndAreBothFound)
{
    for (auto [a, b] : {std::pair{COLLIDE_A, COLLIDE_B}, std::pair{WRAP_A, WRAP_B}}) {
        SCOPED_TRACE(a);
        empty_store();
        void* pa = make(a, OBJ_GLOBAL_MACRO);
        void* pb = make(b, OBJ_SCALAR);
        // Objects are added at the front of the bucket, so making a, b, b gives the order b macro,
        // b scalar, a macro. Those are positions 0, 1 and 2 in the report.
        void* pb2 = make(b, OBJ_GLOBAL_MACRO);
        EXPECT_EQ(obj_find(a, OBJ_GLOBAL_MACRO, nullptr), pa);
        EXPECT_EQ(obj_find(b, OBJ_SCALAR, nullptr), pb);
        EXPECT_EQ(obj_find(b, OBJ_GLOBAL_MACRO, nullptr), pb2);
        auto pos = bucket_positions();
        EXPECT_EQ((pos[{b, OBJ_GLOBAL_MACRO}]), 0);
        EXPECT_EQ((pos[{b, OBJ_SCALAR}]), 1);
        EXPECT_EQ((pos[{a, OBJ_GLOBAL_MACRO}]), 2);
        // Continuing a search passes other names in the bucket by.
        EXPECT_EQ(obj_find_next(pb2, -1), pb);
        // The object named a still stands behind this one in the bucket, so a null result shows
        // that names are compared and not just bucket membership.
        EXPECT_EQ(obj_find_next(pb, -1), nullptr);
        EXPECT_EQ(obj_find_next(pa, -1), nullptr);
    }
}

TEST_F(ObjectStore, EleventhHitMovesToBucketHead)
{
    void* older = make("x", OBJ_GLOBAL_MACRO);
    void* newer = make("x", OBJ_SCALAR);
    // obj_find_any returns the foremost object of the name, which makes it the probe for whether a
    // move took place.
    ASSERT_EQ(obj_find_any("x"), newer);
    // Ten counted hits, one short of the move.
    for (int i = 0; i < 10; ++i) obj_find("x", OBJ_GLOBAL_MACRO, nullptr);
    EXPECT_EQ(obj_find_any("x"), newer) << "ten hits leave the object in place";
    // Finds that do not count hits never move anything.
    for (int i = 0; i < 20; ++i) obj_find_plain("x", OBJ_GLOBAL_MACRO);
    EXPECT_EQ(obj_find_any("x"), newer);
    // If the twenty plain finds had been counted, the object would have moved before this call.
    obj_find("x", OBJ_GLOBAL_MACRO, nullptr);
    EXPECT_EQ(obj_find_any("x"), older) << "the 11th hit moves it to the front";

    // The head's counter restarts too: ten more hits of the other object do
    // not move it, the eleventh does.
    for (int i = 0; i < 11; ++i) obj_find("x", OBJ_GLOBAL_MACRO, nullptr);
    EXPECT_EQ(obj_find_any("x"), older);
    for (int i = 0; i < 10; ++i) obj_find("x", OBJ_SCALAR, nullptr);
    EXPECT_EQ(obj_find_any("x"), older);
    // Hit number eleven for the scalar, after the ten above left it in place.
    obj_find("x", OBJ_SCALAR, nullptr);
    EXPECT_EQ(obj_find_any("x"), newer);
}

// A remembered find gives what obj_find gives, its hits counted the same
// way, and finds afresh after any change that could make it wrong: a new
// object that shadows the name, a free, a rename, a retype, a resize.
TEST_F(ObjectStore, RememberedFindFollowsEveryChange)
{
    // One memo serves the whole test, so an answer kept too long would come out at the next lookup
    // after a change.
    obj_find_memo m;
    void* first = make("m", OBJ_GLOBAL_MACRO);
    void* other = make("m", OBJ_SCALAR);
    ASSERT_EQ(obj_find_memo_get(&m, "m", OBJ_GLOBAL_MACRO, nullptr), first);
    // Together with the lookup above this makes ten hits. Remembered answers have to be counted
    // too, or the bucket would be ordered differently from one searched with obj_find.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(obj_find_memo_get(&m, "m", OBJ_GLOBAL_MACRO, nullptr), first);
    EXPECT_EQ(obj_find_any("m"), other) << "ten hits leave it in place";
    obj_find_memo_get(&m, "m", OBJ_GLOBAL_MACRO, nullptr);
    EXPECT_EQ(obj_find_any("m"), first) << "the 11th moves it to the front, as obj_find does";
    EXPECT_EQ(obj_find_memo_get(&m, "m", OBJ_SCALAR, nullptr), other) << "another kind is found afresh";

    void* shadow = obj_new("m", OBJ_SCALAR, 0, 8);
    // The remembered object is still alive and still matches, yet a newer one now stands in front
    // of it. A memo that checked only its own object would give the wrong answer here.
    EXPECT_EQ(obj_find_memo_get(&m, "m", OBJ_SCALAR, nullptr), shadow);
    obj_free(shadow);
    // The memo last held the object just freed, so it must not hand out that pointer.
    EXPECT_EQ(obj_find_memo_get(&m, "m", OBJ_SCALAR, nullptr), other);
    obj_rename(other, "n");
    // The only scalar named "m" has become "n", so the lookup must miss instead of returning the
    // remembered pointer.
    EXPECT_EQ(obj_find_memo_get(&m, "m", OBJ_SCALAR, nullptr), nullptr);
    obj_retype(first, OBJ_SCALAR);
    EXPECT_EQ(obj_find_memo_get(&m, "m", OBJ_SCALAR, nullptr), first);
    // Growing from 8 to 100000 bytes may move the block, after which the old pointer must no
    // longer be used. The memo has to follow to the new address.
    void* moved = obj_resize(first, 100000, 100000);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(obj_find_memo_get(&m, "m", OBJ_SCALAR, nullptr), moved);
    // The macro was retyped to a scalar above, so nothing of this name is left under the macro
    // kind.
    EXPECT_EQ(obj_find_memo_get(&m, "m", OBJ_GLOBAL_MACRO, nullptr), nullptr);
}

// A refill leaves the store as freeing the object and making it again
// would: first in its bucket and its kind, its counter of hits at zero;
// only an object of the same room is refilled, only the only one of its
// kind by obj_refill_only.
TEST_F(ObjectStore, RefillRenewsAsANewObjectWould)
{
    // Four bytes are stored, three letters and the terminator, while the user length is 3. The two
    // lengths are independent.
    void* r = obj_new_copy("r", OBJ_GLOBAL_MACRO, 3, "abc", 4);
    void* later = make("r", OBJ_SCALAR);
    // Brings the counter to ten, so that one more counted hit would move the object if the refill
    // failed to clear it.
    for (int i = 0; i < 10; ++i) obj_find("r", OBJ_GLOBAL_MACRO, nullptr);
    ASSERT_EQ(obj_find_any("r"), later);
    // Six bytes do not match a block of four, so the refill is refused and the caller has to make
    // the object anew.
    EXPECT_FALSE(obj_refill(r, "abcde", 6, 5, -1, 7)) << "another room";
    ASSERT_TRUE(obj_refill(r, "xyz", 4, 3, -1, 7));
    // The refill alone brought the object in front of the newer scalar; no counted find came
    // between.
    EXPECT_EQ(obj_find_any("r"), r);
    EXPECT_STREQ(static_cast<const char*>(r), "xyz");
    EXPECT_EQ(obj_user_length(r), 3);
    EXPECT_EQ(obj_attr2(r), 7);
    // Its ten hits before are gone: once the other is first again, ten
    // more do not move it.
    for (int i = 0; i < 11; ++i) obj_find("r", OBJ_SCALAR, nullptr);
    ASSERT_EQ(obj_find_any("r"), later);
    for (int i = 0; i < 10; ++i) obj_find("r", OBJ_GLOBAL_MACRO, nullptr);
    EXPECT_EQ(obj_find_any("r"), later);

    // The one macro in the store is "r", so asking for "q" must not overwrite it under the wrong
    // name.
    EXPECT_EQ(obj_refill_only(OBJ_GLOBAL_MACRO, "q", "uvw", 4, 3, -1, 0), nullptr) << "another name";
    make("s", OBJ_GLOBAL_MACRO);
    EXPECT_EQ(obj_refill_only(OBJ_GLOBAL_MACRO, "r", "uvw", 4, 3, -1, 0), nullptr) << "not the only one";
    // Both refused calls must leave the old contents in place, since a caller falls back to
    // another way after a null result.
    EXPECT_STREQ(static_cast<const char*>(r), "xyz");
    obj_free(obj_find_plain("s", OBJ_GLOBAL_MACRO));
    EXPECT_EQ(obj_refill_only(OBJ_GLOBAL_MACRO, "r", "uvw", 4, 3, -1, 0), r);
    EXPECT_STREQ(static_cast<const char*>(r), "uvw");
}

TEST_F(ObjectStore, DuplicateNewShadowsUntilFreed)
{
    // The user lengths 1 and 2 tell the two objects apart, because obj_new adds a second object of
    // the same name and kind and does not replace the first.
    void* first = obj_new("d", OBJ_SCALAR, 1, 8);
    void* second = obj_new("d", OBJ_SCALAR, 2, 8);
    int32_t ul = 0;
    EXPECT_EQ(obj_find("d", OBJ_SCALAR, &ul), second);
    EXPECT_EQ(ul, 2);
    EXPECT_EQ(obj_find_next(second, OBJ_SCALAR), first);
    obj_free(second);
    // The first object was hidden, not destroyed, so freeing the newer one makes it the answer
    // again.
    EXPECT_EQ(obj_find("d", OBJ_SCALAR, &ul), first);
    EXPECT_EQ(ul, 1);
}

TEST_F(ObjectStore, ReplaceReusesOnlyWithinSlack)
{
    // The rows fit this rule: a block is reused when it holds n bytes and the excess is at most
    // the larger of 128 and min(n / 2, 1024). For n = 100, half is 50, so 128 applies and 228 is
    // the largest capacity kept. For n = 2000 the limit is 1000, and for n = 4000 the half, 2000,
    // is cut to 1024.
    struct Case {
        int64_t capacity;
        int64_t n;
        bool reused;
    };
    const Case cases[] = {
        {228, 100, true},     // slack 128
        {229, 100, false},    // one byte over
        {99, 100, false},     // grows
        {100, 100, true},
        {3000, 2000, true},   // slack min(1000, 1024)
        {3001, 2000, false},
        {5024, 4000, true},   // slack capped at 1024
        {5025, 4000, false},
        {128, 0, true},       // slack 128 even for nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " n " << c.n);
        void* old = obj_new("r", OBJ_MATRIX, 0, c.capacity);
        // Marks the old contents, so that reuse can be told from a fresh block by more than its
        // address.
        memset(old, 'q', static_cast<size_t>(c.capacity));
        void* p = obj_replace("r", OBJ_MATRIX, 42, 5, 6, c.n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(obj_user_length(p), 42);
        EXPECT_EQ(obj_attr1(p), 5);
        EXPECT_EQ(obj_attr2(p), 6);
        EXPECT_EQ(obj_size(p), c.n);
        if (c.reused) {
            EXPECT_EQ(p, old);
            // Reuse changes the size and leaves the capacity, so the block keeps its room for
            // later growth.
            EXPECT_EQ(obj_capacity(p), c.capacity);
            if (c.n > 0) {
                EXPECT_EQ(static_cast<char*>(p)[0], 'q') << "contents are kept";
            }
        } else {
            // A new block is made to measure. The address is not compared in this branch, since an
            // allocator may hand out a freed address again.
            EXPECT_EQ(obj_capacity(p), c.n);
        }
        // obj_new would have left the old object behind the new one, where this continued search
        // would find it.
        EXPECT_EQ(obj_find_next(p, OBJ_MATRIX), nullptr) << "the old block is gone";
        obj_free(p);
    }
    void* fresh = obj_replace("new", OBJ_MATRIX, 1, 2, 3, 16);
    // With nothing to replace, the call simply creates the object.
    EXPECT_EQ(obj_find_plain("new", OBJ_MATRIX), fresh);
}

TEST_F(ObjectStore, CopyDuplicatesSourceAndDropsMissingTarget)
{
    const char text[] = "hello";
    obj_new_copy_attr("src", OBJ_GLOBAL_MACRO, 5, 7, 8, text, 6);
    // The copy may cross kinds: a macro becomes a scalar here, taking the user length and both
    // attributes along. The last argument decides what happens to the target when the source is
    // missing.
    void* dst = obj_copy("dst", OBJ_SCALAR, "src", OBJ_GLOBAL_MACRO, 0);
    ASSERT_NE(dst, nullptr);
    EXPECT_STREQ(static_cast<char*>(dst), "hello");
    EXPECT_EQ(obj_user_length(dst), 5);
    EXPECT_EQ(obj_attr1(dst), 7);
    EXPECT_EQ(obj_attr2(dst), 8);
    EXPECT_EQ(obj_size(dst), 6);

    // Onto itself the object stays as it is, even when its block is roomy.
    void* roomy = obj_new("big", OBJ_MATRIX, 3, 4000);
    // Taking 4000 down to 3500 leaves 500 spare bytes, within the slack of 1024, so the block
    // stays and roomy remains a valid pointer. Size and capacity now differ.
    obj_replace("big", OBJ_MATRIX, 3, -1, -1, 3500);
    strcpy(static_cast<char*>(roomy), "kept");
    EXPECT_EQ(obj_copy("big", OBJ_MATRIX, "big", OBJ_MATRIX, 1), roomy);
    EXPECT_STREQ(static_cast<char*>(roomy), "kept");
    // The size is still 3500, so copying an object onto itself neither trims the block nor resets
    // the size to the capacity.
    EXPECT_EQ(obj_size(roomy), 3500);

    // A missing source leaves the target unless asked to drop it.
    EXPECT_EQ(obj_copy("dst", OBJ_SCALAR, "nosuch", OBJ_GLOBAL_MACRO, 0), nullptr);
    EXPECT_NE(obj_find_plain("dst", OBJ_SCALAR), nullptr);
    EXPECT_EQ(obj_copy("dst", OBJ_SCALAR, "nosuch", OBJ_GLOBAL_MACRO, 1), nullptr);
    EXPECT_EQ(obj_find_plain("dst", OBJ_SCALAR), nullptr);

    // A zero-byte source copies nothing and still makes the target.
    obj_new("none", OBJ_VARLIST, 0, 0);
    void* z = obj_copy("none2", OBJ_VARLIST, "none", OBJ_VARLIST, 0);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(obj_size(z), 0);
}

// Collects the names of one kind in list order, newest first unless something was moved. Every
// step continues from the payload returned before it, so the store must not change during the
// walk.
std::vector<std::string> kind_names(int32_t kind)
{
    std::vector<std::string> names;
    char name[OBJ_NAME_MAX + 1];
    int32_t ul = 0;
    for (void* p = obj_next(nullptr, name, kind, &ul); p; p = obj_next(p, name, kind, &ul)) names.push_back(name);
    return names;
}

using names = std::vector<std::string>;

TEST_F(ObjectStore, RenameRetypeAndRetypeAllKeepTheirOrders)
{
    void* a = make("a", OBJ_SCALAR);
    make("b", OBJ_SCALAR);
    make("c", OBJ_SCALAR);
    EXPECT_EQ(kind_names(OBJ_SCALAR), (names{"c", "b", "a"}));

    // Renaming has to take the object out of its old bucket and put it into that of the new name,
    // while its place among the scalars stays.
    obj_rename(a, "z");
    EXPECT_EQ(kind_names(OBJ_SCALAR), (names{"c", "b", "z"})) << "rename keeps the kind-list place";
    EXPECT_EQ(obj_find_plain("z", OBJ_SCALAR), a);
    EXPECT_EQ(obj_find_plain("a", OBJ_SCALAR), nullptr);

    // Retype keeps the bucket: the object stays behind a newer one of its name.
    void* x_old = make("x", OBJ_GLOBAL_MACRO);
    void* x_new = make("x", OBJ_MATRIX);
    // The two orders part here: the object goes to the front of its new kind's list, as a new one
    // would, but does not move in its bucket.
    obj_retype(x_old, OBJ_SCALAR);
    EXPECT_EQ(kind_names(OBJ_SCALAR), (names{"x", "c", "b", "z"}));
    EXPECT_TRUE(kind_names(OBJ_GLOBAL_MACRO).empty());
    EXPECT_EQ(obj_find_any("x"), x_new);
    EXPECT_EQ(obj_kind_of(x_old), OBJ_SCALAR);

    // Retype-all puts the moved list, in its order, in front of the target's.
    make("p", OBJ_CHAR);
    make("q", OBJ_CHAR);
    // The moved names x, c, b, z come before q, p although q and p are the newer objects, so after
    // this call the list is no longer in order of age.
    obj_retype_all(OBJ_SCALAR, OBJ_CHAR);
    EXPECT_EQ(kind_names(OBJ_CHAR), (names{"x", "c", "b", "z", "q", "p"}));
    EXPECT_TRUE(kind_names(OBJ_SCALAR).empty());
    // The lookup goes by kind as well as name, so the objects must carry the new kind themselves
    // and not merely hang in the new list.
    EXPECT_EQ(obj_find("c", OBJ_CHAR, nullptr) != nullptr, true);
    obj_retype_all(OBJ_SCALAR, OBJ_CHAR);  // empty source: nothing happens
    obj_retype_all(OBJ_CHAR, OBJ_CHAR);    // onto itself: nothing happens
    EXPECT_EQ(kind_names(OBJ_CHAR).size(), 6u);

    // The report finds the lists consistent after all that.
    output_capture cap;
    obj_store_check();
    // The report prints its findings as text, so the test for consistency is that neither of these
    // words turns up.
    EXPECT_EQ(cap.text().find("failure"), std::string::npos);
    EXPECT_EQ(cap.text().find("not equal"), std::string::npos);
}

// Growing moves the block (a large step forces a new one) while the
// object keeps its bucket and kind-list places and its contents.
TEST_F(ObjectStore, ResizeKeepsPlacesAndContents)
{
    make(COLLIDE_A, OBJ_VALUE_LABEL);
    // This object stands between the other two in the kind list and in front of COLLIDE_A in the
    // bucket. When its block moves, neighbours in both chains have to be pointed to the new
    // address.
    char* b = static_cast<char*>(make(COLLIDE_B, OBJ_VALUE_LABEL, 4));
    make("c", OBJ_VALUE_LABEL);
    memcpy(b, "abc", 4);
    char* grown = static_cast<char*>(obj_resize(b, 4, int64_t{1} << 24));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abc");
    // Size and capacity are separate arguments: 4 bytes in use within a block of 16777216. From
    // here on b must not be used.
    EXPECT_EQ(obj_size(grown), 4);
    EXPECT_EQ(obj_capacity(grown), int64_t{1} << 24);
    EXPECT_STREQ(obj_name(grown), COLLIDE_B);
    EXPECT_EQ(kind_names(OBJ_VALUE_LABEL), (names{"c", COLLIDE_B, COLLIDE_A}));
    EXPECT_EQ(obj_find_plain(COLLIDE_B, OBJ_VALUE_LABEL), grown);
    EXPECT_NE(obj_find_plain(COLLIDE_A, OBJ_VALUE_LABEL), nullptr);

    // A size within the capacity changes the size alone; a capacity below
    // the size is raised to it.
    EXPECT_EQ(obj_resize(grown, 100, obj_capacity(grown)), grown);
    EXPECT_EQ(obj_size(grown), 100);
    // Asks for capacity 0 with size 8, so the capacity becomes 8. The text "abc" with its
    // terminator lies within the bytes that are kept.
    char* cut = static_cast<char*>(obj_resize(grown, 8, 0));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(obj_capacity(cut), 8);
    EXPECT_STREQ(cut, "abc");
    // Beyond what may be asked for: refused, the object untouched.
    EXPECT_EQ(obj_resize(cut, 8, MEM_ALLOC_MAX + 1), nullptr);
    EXPECT_EQ(obj_find_plain(COLLIDE_B, OBJ_VALUE_LABEL), cut);
    EXPECT_EQ(obj_capacity(cut), 8);

    output_capture cap;
    obj_store_check();
    EXPECT_EQ(cap.text().find("failure"), std::string::npos);
    EXPECT_EQ(cap.text().find("not equal"), std::string::npos);
}

TEST_F(ObjectStore, WalksOverKinds)
{
    char name[OBJ_NAME_MAX + 1];
    int32_t out = -5;
    // Covers the empty store first, where both ways of walking must return null at once.
    EXPECT_EQ(obj_next(nullptr, name, -1, &out), nullptr) << "empty store";
    EXPECT_EQ(obj_first_from_kind(0, name, &out), nullptr);
    EXPECT_TRUE(kind_names(OBJ_SCALAR).empty());

    // Made out of kind order, so that the walk below cannot pass by returning plain creation
    // order.
    obj_new("m", OBJ_MATRIX, 11, 8);
    obj_new("g2", OBJ_GLOBAL_MACRO, 22, 8);
    obj_new("g1", OBJ_GLOBAL_MACRO, 33, 8);
    obj_new("l", OBJ_LOCAL_MACRO_BASE + 63, 44, 8);

    std::vector<std::pair<std::string, int>> all;
    // With kind -1 the last argument receives the kind of each object, whereas a walk of one kind
    // puts the user length there.
    for (void* p = obj_next(nullptr, name, -1, &out); p; p = obj_next(p, name, -1, &out)) all.emplace_back(name, out);
    std::vector<std::pair<std::string, int>> want = {
        {"g1", OBJ_GLOBAL_MACRO}, {"g2", OBJ_GLOBAL_MACRO}, {"m", OBJ_MATRIX}, {"l", OBJ_LOCAL_MACRO_BASE + 63}};
    EXPECT_EQ(all, want);

    void* p = obj_next(nullptr, name, OBJ_GLOBAL_MACRO, &out);
    EXPECT_STREQ(name, "g1");
    EXPECT_EQ(out, 33) << "a walk of one kind hands back the user length";
    p = obj_next(p, name, OBJ_GLOBAL_MACRO, &out);
    EXPECT_STREQ(name, "g2");
    EXPECT_EQ(obj_next(p, name, OBJ_GLOBAL_MACRO, &out), nullptr);

    // The search starts at the given kind and goes upwards. No varlist exists, so it lands on the
    // matrix and reports that kind.
    EXPECT_NE(obj_first_from_kind(OBJ_VARLIST, name, &out), nullptr);
    EXPECT_STREQ(name, "m");
    EXPECT_EQ(out, OBJ_MATRIX);
    // One above the highest kind in use, so nothing remains to be found.
    EXPECT_EQ(obj_first_from_kind(OBJ_LOCAL_MACRO_BASE + 64, name, &out), nullptr);

    obj_free_type(OBJ_GLOBAL_MACRO);
    EXPECT_TRUE(kind_names(OBJ_GLOBAL_MACRO).empty());
    EXPECT_EQ(obj_find_plain("g1", OBJ_GLOBAL_MACRO), nullptr);
    int64_t cap = 0, size = 0;
    obj_totals(&cap, &size);
    // Left over are "m" and "l" with 8 bytes each, so the bulk free has taken both macros out of
    // the totals as well.
    EXPECT_EQ(cap, 16);
    EXPECT_EQ(size, 16);
}

TEST_F(ObjectStore, TotalsCountCapacityAndSize)
{
    obj_new("a", OBJ_MATRIX, 0, 300);
    obj_new("b", OBJ_SCALAR, 0, 8);
    // 300 bytes exceed 200 by 100, within the slack of 128, so the block is kept. Capacity counts
    // 300 + 8 = 308 and size counts 200 + 8 = 208.
    obj_replace("a", OBJ_MATRIX, 0, -1, -1, 200);
    int64_t cap = 0, size = 0;
    obj_totals(&cap, &size);
    EXPECT_EQ(cap, 308);
    EXPECT_EQ(size, 208);
    // Either result may be declined with a null pointer.
    obj_totals(nullptr, nullptr);
}

TEST_F(ObjectStore, FreeNotifiesTheLineReader)
{
    // Static because the lambda captures nothing and could not reach an ordinary local.
    static void* seen = nullptr;
    obj_free_notify = [](void* payload) {
        seen = payload;
        // Still readable while the hook runs.
        EXPECT_STREQ(obj_name(payload), "prog");
    };
    void* p = make("prog", OBJ_PROGRAM);
    obj_free(p);
    // The hook got the very pointer the caller held. It is only compared here and not read, as the
    // object is gone by now.
    EXPECT_EQ(seen, p);
}

TEST_F(ObjectStore, OutOfMemoryMessageNamesTheKind)
{
    struct Case {
        int32_t kind;
        const char* name;
        const char* text;
    };
    // Local macro names are stored with a leading underscore that the message drops. Result kinds
    // wrap the name, as in "scalar r(N)". The kinds 5179 and 5242 are the two ends of a range of
    // 64 that prints "local macro". Where a kind has no word of its own, the two blanks around the
    // empty word remain, as for kind 8.
    const Case cases[] = {
        {1, "lbl", "insufficient memory for value label lbl\n"},
        {7, "myprog", "insufficient memory for program myprog\n"},
        {10, "M", "insufficient memory for matrix M\n"},
        {18, "pf", "insufficient memory for tracking the postfile pf\n"},
        {37, "i", "insufficient memory for program index i\n"},
        {62 + 16 * 301 + 300, "h", "insufficient memory for held estimates h\n"},
        {5179, "_x", "insufficient memory for local macro x\n"},
        {5242, "_x", "insufficient memory for local macro x\n"},
        {20, "N", "insufficient memory for scalar r(N)\n"},
        {24, "V", "insufficient memory for matrix r(V)\n"},
        {26, "cmd", "insufficient memory for local macro e(cmd)\n"},
        {30, "s1", "insufficient memory for local macro s(s1)\n"},
        {5243, "k", "insufficient memory for scalar return(k)\n"},
        {5307, "k", "insufficient memory for local macro return(k)\n"},
        {5690, "k", "insufficient memory for matrix return(k)\n"},
        {8, "n", "insufficient memory for  n\n"},
        {32, "n", "insufficient memory for  n\n"},
        {5691, "n", "insufficient memory for  n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        output_capture cap;
        // Set after the capture has started. A message written at any lower level would be
        // suppressed and the captured text would be empty.
        out_threshold = OUT_ERROR;  // shown only at the error level
        obj_nomem_msg(c.name, c.kind);
        EXPECT_EQ(cap.text(), c.text);
    }
    output_capture cap;
    // The kind works out to 5761 + 49 + 550 = 6360, the last of the 6361 kinds that the store
    // report counts.
    obj_nomem_msg("t", 5761 + 49 + 50 * 11);
    EXPECT_EQ(cap.text(), "insufficient memory for varlist \n") << "the varlist tables print no name";
}

TEST_F(ObjectStore, ReportCountsAndMaps)
{
    obj_new("a", OBJ_SCALAR, 1, 8);
    obj_new("b", OBJ_SCALAR, 2, 16);
    obj_new_attr("M", OBJ_MATRIX, 3, 4, -1, 40);
    output_capture cap(200);
    obj_store_check();
    std::string t = cap.text();
    // rfind with position 0 tests for a prefix. The figures follow from the three objects: 8 + 16
    // + 40 = 64 bytes, 3 of 1009 buckets used with one object each, and 2 of 6361 kinds with 3 / 2
    // = 1.5 objects on average.
    EXPECT_EQ(t.rfind("n1=3 total1=64\nn2=3 total2=64\nchecking name back pointers\nchecking type back pointers\n"
                      "Queue summary:\n      used = 3/1009 =  0.0030\n      min length = 1\n      max length = 1\n"
                      "      avg length =         1\nType summary:\n      used = 2/6361 =  0.0003\n"
                      "      min length = 1\n      max length = 2\n      avg length =       1.5\nMap:\n",
                      0),
              0u)
        << t;
    EXPECT_NE(t.find("    addr  typ/usb  user     len  pos              name"), std::string::npos);
    // The row is matched from the kind onwards, because the address before it differs from run to
    // run.
    EXPECT_NE(t.find("    9/  4     3      40    0              M\n"), std::string::npos) << t;
    EXPECT_NE(t.find("   15/ -1     2      16    0              b\n"), std::string::npos) << t;
    // Kinds in ascending order, the newest object of a kind first.
    EXPECT_LT(t.find(" b\n"), t.find(" a\n"));
    EXPECT_LT(t.find(" M\n"), t.find(" b\n"));
}

}  // namespace
