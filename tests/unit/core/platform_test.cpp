// The operating-system helpers: version comparison on a planted kernel
// release, the user's folders under a planted home and XDG variables, the
// read-only test, font lookup and the numeric helpers.
#include "core/platform.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/object_store.h"
#include "core/user_files.h"
#include "support/temp_files.h"

// Fontconfig loses a block of its own while it parses its configuration
// files; the leak checker is told to look past the library's allocations.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Sets (or, with null, unsets) environment variables for one test and puts
// the old values back.
class env_guard {
public:
    void set(const char* name, const char* value)
    {
        const char* old = getenv(name);
        // The old value is copied into a string because setenv or unsetenv may invalidate the
        // pointer getenv returned.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~env_guard()
    {
        // Undoing in reverse matters when one name was set more than once: the oldest saved value
        // is put back last, so the variable ends as it was before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(OsVersion, ComparesMajorThenMinor)
{
    struct os_case {
        const char* release;
        int major, minor;
        bool expected;
    };
    // The parts compare as whole numbers, so 10.10 is later than 10.9, which a comparison as text
    // or as a decimal fraction would get wrong. Anything after the numbers, such as "-18-amd64",
    // has no effect.
    const os_case cases[] = {
        {"10.9", 10, 9, true},
        {"10.10", 10, 9, true},
        {"10.8", 10, 9, false},
        {"11.0", 10, 9, true},  // a later major number wins whatever its minor
        {"9.12", 10, 0, false},
        {"6.1.0-18-amd64", 6, 1, true},
        {"6.1.0-18-amd64", 6, 2, false},
        {"5.15.0", 6, 0, false},
    };
    for (const os_case& c : cases) {
        util_os_plant_release(c.release);
        EXPECT_EQ(util_os_at_least(c.major, c.minor), c.expected)
            << c.release << " at least " << c.major << "." << c.minor;
    }
    // A null release ends the planting, so later tests see the running kernel again.
    util_os_plant_release(nullptr);
}

TEST(OsVersion, ReadsTheReleaseNumbers)
{
    struct parse_case {
        const char* release;
        int major, minor, third;
    };
    // Missing numbers read as 0, a fourth number is ignored, and letters end the parse, so
    // "4.19rc" gives 4, 19, 0. Even an empty release counts as success.
    const parse_case cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},
        {"5.15.133.1-microsoft", 5, 15, 133},
        {"6", 6, 0, 0},
        {"4.19rc", 4, 19, 0},
        {"", 0, 0, 0},
    };
    for (const parse_case& c : cases) {
        util_os_plant_release(c.release);
        // Starting from -1 shows that the call really writes a 0 for a missing number instead of
        // leaving the variable alone.
        int major = -1, minor = -1, third = -1;
        EXPECT_EQ(util_os_version(&major, &minor, &third), 1);
        EXPECT_EQ(major, c.major) << c.release;
        EXPECT_EQ(minor, c.minor) << c.release;
        EXPECT_EQ(third, c.third) << c.release;
        // A caller may pass null for the numbers it does not want.
        EXPECT_EQ(util_os_version(nullptr, &minor, nullptr), 1);
    }
    util_os_plant_release(nullptr);
    int major = 0;
    util_os_version(&major, nullptr, nullptr);
    EXPECT_GT(major, 0) << "the running kernel has a release number";
}

TEST(NumericHelpers, ScaleRound)
{
    struct scale_case {
        double a, b, c, expected;
        int truncated;
    };
    // The expected value is a * b / c + 0.5, left for the caller to truncate: 3 * 7 / 2 is 10.5,
    // which becomes 11.0 and truncates to 11, while 1 / 3 becomes about 0.83 and truncates to 0.
    const scale_case cases[] = {
        {3, 7, 2, 11.0, 11},
        {1, 1, 3, 1.0 / 3 + 0.5, 0},
        {2, 1, 3, 2.0 / 3 + 0.5, 1},
        {0, 5, 5, 0.5, 0},
        {-1, 1, 2, 0.0, 0},
    };
    for (const scale_case& c : cases) {
        const double got = util_scale_round(c.a, c.b, c.c);
        EXPECT_NEAR(got, c.expected, 1e-12) << c.a << "," << c.b << "," << c.c;
        EXPECT_EQ(static_cast<int>(got), c.truncated) << c.a << "," << c.b << "," << c.c;
    }
}

TEST(NumericHelpers, SnapZero)
{
    struct snap_case {
        double value, reference, expected;
    };
    // A value becomes zero only when its size is below 1e-15 and the reference is above 1e-15;
    // both bounds are strict.
    const snap_case cases[] = {
        {1e-16, 1.0, 0.0},   {-1e-16, 2.0, 0.0},
        {1e-15, 1.0, 1e-15},  // the bound itself is kept
        {1e-16, 1e-15, 1e-16},  // a reference at the bound does not snap
        {1e-16, 0.0, 1e-16},  {0.5, 1.0, 0.5},
    };
    for (const snap_case& c : cases) {
        double value = c.value;
        util_snap_zero(value, c.reference);
        EXPECT_EQ(value, c.expected) << c.value << " against " << c.reference;
    }
}

TEST(NumericHelpers, DropScratchFreesAndNamesTheCause)
{
    // The scratch matrices must go in both rounds; only the return code differs, 1 when a break is
    // pending and 950 otherwise.
    for (int brk : {0, 1}) {
        ASSERT_NE(obj_new("__000001", OBJ_SCRATCH_MATRIX, 0, 16), nullptr);
        ASSERT_NE(obj_new("__000002", OBJ_SCRATCH_MATRIX, 0, 16), nullptr);
        ASSERT_NE(obj_new("kept", OBJ_SCALAR, 0, 8), nullptr);
        break_flag = brk;
        EXPECT_EQ(util_drop_scratch_rc(), brk ? 1 : 950);
        // The flag is global, so it is cleared before anything else can take it for a real break.
        break_flag = 0;
        EXPECT_EQ(obj_find_next(nullptr, OBJ_SCRATCH_MATRIX), nullptr);
        void* kept = obj_find_plain("kept", OBJ_SCALAR);
        EXPECT_NE(kept, nullptr);
        // The scalar must survive the drop, and is freed here so that the next round can create
        // the same name afresh.
        obj_free(kept);
    }
}

class Folders : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the environment is put back before the scratch
    // folder object goes.
    scratch_dir root{"platform"};
    env_guard env;
    std::string home;

    void SetUp() override
    {
        home = root.path() + "/home/ab";
        ASSERT_EQ(std::system(("mkdir -p '" + home + "'").c_str()), 0);
        env.set("HOME", home.c_str());
        // Settings of the person running the tests would otherwise redirect the lookups away from
        // the planted home.
        for (const char* v : {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) env.set(v, nullptr);
    }
    // A failure comes back as text such as "rc 1", so it shows up in the same string comparison as
    // a wrong path.
    std::string find(uint32_t type, int abbreviate)
    {
        char buf[4096];
        const int rc = util_find_folder(buf, sizeof buf, type, abbreviate);
        return rc ? "rc " + std::to_string(rc) : std::string(buf);
    }
    void make(const std::string& path) { ASSERT_EQ(std::system(("mkdir -p '" + path + "'").c_str()), 0); }
};

TEST_F(Folders, DocumentsUnderHome)
{
    EXPECT_EQ(find(FOLDER_DOCS, 0), home + "/Documents") << "a missing folder has no slash";
    make(home + "/Documents");
    EXPECT_EQ(find(FOLDER_DOCS, 0), home + "/Documents/");
    EXPECT_EQ(find(FOLDER_DOCS, 1), "~/Documents/");
    char buf[4096];
    ASSERT_TRUE(util_docs_folder(buf, sizeof buf));
    EXPECT_EQ(std::string(buf), home + "/Documents/");
    EXPECT_FALSE(util_docs_folder(buf, 8)) << "a path that does not fit";
}

TEST_F(Folders, DocumentsFromTheUserDirsFile)
{
    const std::string config = root.path() + "/config";
    make(config);
    make(home + "/Papers");
    env.set("XDG_CONFIG_HOME", config.c_str());
    struct dirs_case {
        const char* file;
        std::string expected;
    };
    // Only a quoted value that is absolute or starts with $HOME is taken; otherwise the lookup
    // falls back to Documents under the home. That folder is not created here, so it is expected
    // without a slash. The shared path also lacks one, which relies on /srv/shared docs not
    // existing on the test machine.
    const dirs_case cases[] = {
        {"# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
         home + "/Papers/"},
        {"XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n", "/srv/shared docs"},
        {"XDG_DOCUMENTS_DIR=$HOME/Papers\n", home + "/Documents"},  // unquoted: ignored
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", home + "/Documents"},
    };
    for (const dirs_case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the lookup reads it.
        std::ofstream(config + "/user-dirs.dirs") << c.file;
        EXPECT_EQ(find(FOLDER_DOCS, 0), c.expected) << c.file;
    }
    // The variable itself comes before the file.
    env.set("XDG_DOCUMENTS_DIR", (home + "/Papers").c_str());
    std::ofstream(config + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/elsewhere\"\n";
    EXPECT_EQ(find(FOLDER_DOCS, 1), "~/Papers/");
}

TEST_F(Folders, ApplicationDataAndTheUsersDataFolderAgree)
{
    make(home + "/.local/share");
    EXPECT_EQ(find(FOLDER_ASUP, 0), home + "/.local/share/");
    char buf[4096];
    // This helper shortens the home to "~" and creates the folder, so the checks below use the
    // full path to look for it on disk.
    util_app_support_dir(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), "~/.local/share/orvel");
    struct stat st {};
    EXPECT_EQ(stat((home + "/.local/share/orvel").c_str(), &st), 0) << "created when missing";
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(user_folder("XDG_DATA_HOME", ".local/share"), home + "/.local/share/orvel");

    // A data folder outside the home keeps its full path; one whose name
    // only starts like the home folder is not abbreviated.
    for (const std::string& data : {root.path() + "/data", home + "c/share"}) {
        // The second folder is ".../home/abc/share" beside the home ".../home/ab"; comparing the
        // leading characters alone would turn it into "~c/share".
        env.set("XDG_DATA_HOME", data.c_str());
        util_app_support_dir(buf, sizeof buf);
        EXPECT_EQ(std::string(buf), data + "/orvel");
        EXPECT_EQ(user_folder("XDG_DATA_HOME", ".local/share"), std::string(buf));
        EXPECT_EQ(stat(buf, &st), 0) << buf;
    }
}

TEST(Bundle, IsTheExecutablesFolder)
{
    const std::string& folder = util_bundle_folder();
    // Two characters and the ending NUL need three bytes, which guarantees that the two-byte
    // buffer below is too small.
    ASSERT_GE(folder.size(), 2u);
    EXPECT_EQ(folder.back(), '/');
    // This ties the test to its program being named unit_core; under another name the check fails.
    EXPECT_EQ(access((folder + "unit_core").c_str(), X_OK), 0) << folder;
    char buf[4096];
    ASSERT_EQ(util_bundle_folder_path(buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), folder);
    EXPECT_EQ(util_bundle_folder_path(buf, 2), 1) << "a destination too small";
}

TEST(Readonly, OnlyExistingFilesThatCannotBeWritten)
{
    const std::string path = write_temp_file("platform_ro.txt", "x");
    EXPECT_FALSE(util_file_readonly(path.c_str()));
    // An absent file cannot be opened for writing either, yet it must not be reported as
    // read-only.
    EXPECT_FALSE(util_file_readonly(temp_path("platform_absent.txt").c_str()));
    if (geteuid() != 0) {  // the superuser opens any file for writing
        ASSERT_EQ(chmod(path.c_str(), 0400), 0);
        EXPECT_TRUE(util_file_readonly(path.c_str()));
    }
    chmod(path.c_str(), 0600);
    unlink(path.c_str());
}

TEST(Fonts, FindsInstalledFontsByNameOnly)
{
    char buf[4096];
    // Fontconfig's own matching offers the closest font for an unknown name, so this checks that
    // such a substitute is not accepted.
    EXPECT_FALSE(util_font_file_path("No Such Font Orvel", buf, sizeof buf));
    EXPECT_FALSE(util_font_file_path("", buf, sizeof buf));

    // Any installed family will do.
    std::string family;
    // An empty pattern matches every installed font, and the object set limits the answer to
    // family names.
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    FcChar8* value = nullptr;
    if (fs && fs->nfont > 0 && FcPatternGetString(fs->fonts[0], FC_FAMILY, 0, &value) == FcResultMatch)
        family = reinterpret_cast<const char*>(value);
    // The family text belongs to the font set, so it had to be copied into the string before this
    // point.
    if (fs) FcFontSetDestroy(fs);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    if (family.empty()) GTEST_SKIP() << "no fonts installed";

    ASSERT_TRUE(util_font_file_path(family.c_str(), buf, sizeof buf)) << family;
    EXPECT_EQ(access(buf, R_OK), 0) << buf;
    EXPECT_FALSE(util_font_file_path(family.c_str(), buf, 4)) << "a destination too small";
}

}  // namespace
