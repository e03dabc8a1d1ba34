/*
 * Checks a single stored locale name that a setter replaces whole or leaves untouched, and that
 * the settings read from the same storage. The system's own locale is checked for its form alone.
 */
#include "unicode/function_locale.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"

namespace {

TEST(FunctionLocale, StoresUpTo156Bytes)
{
    // The name is copied before the first change, because the last step writes it back for tests
    // that run later in the process.
    const std::string before = loc_functions_locale();
    EXPECT_EQ(loc_set_functions_locale("de_CH"), 0);
    EXPECT_STREQ(loc_functions_locale(), "de_CH");
    EXPECT_STREQ(set_locale_functions, "de_CH");  // one store with the settings

    const std::string longest(156, 'x');
    EXPECT_EQ(loc_set_functions_locale(longest.c_str()), 0);
    EXPECT_EQ(loc_functions_locale(), longest);

    // A known value goes in first, so the two refusals that follow can show that the old name
    // survives them.
    EXPECT_EQ(loc_set_functions_locale("fr_FR"), 0);
    EXPECT_EQ(loc_set_functions_locale(std::string(157, 'y').c_str()), -1);
    EXPECT_STREQ(loc_functions_locale(), "fr_FR");
    EXPECT_EQ(loc_set_functions_locale(nullptr), -1);
    EXPECT_STREQ(loc_functions_locale(), "fr_FR");

    EXPECT_EQ(loc_set_functions_locale(""), 0);
    EXPECT_STREQ(loc_functions_locale(), "");
    loc_set_functions_locale(before.c_str());
}

TEST(FunctionLocale, SystemLocaleIsAnIdentifier)
{
    const std::string id = loc_system_locale();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find('.'), std::string::npos);  // no encoding part
}

}  // namespace
