// What the dataset-store tests share: datasets freed when their pointer
// goes, the long-string store made ready, the memory ceiling put back, and
// printed text made easy to search.
#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/strl.h"

inline constexpr uint64_t MiB = 1024 * 1024;

struct ds_deleter {
    void operator()(dsadf* ds) const { ds_free(ds); }
};
using ds_ptr = std::unique_ptr<dsadf, ds_deleter>;

// A created, not yet started dataset with segments of segsize.
inline ds_ptr new_dataset(bool current, bool noisy, uint64_t segsize = MiB)
{
    ds_ptr ds(ds_new(current, noisy));
    if (ds) ds_tune_set_u64(ds.get(), &ds->tune.seg.seg_size_suggested, segsize);
    return ds;
}

// A quiet created dataset with 1m segments and no spare, so that many can
// be started cheaply.
inline ds_ptr small_dataset(bool current)
{
    ds_ptr ds = new_dataset(current, false);
    if (ds) ds->tune.seg.preallocate = 0;
    return ds;
}

// The store itself is started once for the process; a test that shuts it
// down leaves the next one to start it again.
inline ::testing::AssertionResult strl_store_started()
{
    if (!strl_igso_empty) {
        if (const int rc = strl_store_init()) return ::testing::AssertionFailure() << "strl_store_init gave " << rc;
    }
    return ::testing::AssertionSuccess();
}

// The store with a fresh pool and the shared empty value, as every test of
// cells and long strings expects it.
inline ::testing::AssertionResult long_strings_ready()
{
    if (::testing::AssertionResult started = strl_store_started(); !started) return started;
    if (const int rc = strl_pool_init(1)) return ::testing::AssertionFailure() << "strl_pool_init gave " << rc;
    if (const int rc = strl_empty_init()) return ::testing::AssertionFailure() << "strl_empty_init gave " << rc;
    return ::testing::AssertionSuccess();
}

// ds becomes a new current dataset with 1m segments, tuned by tune and
// started.
inline ::testing::AssertionResult start_current_dataset(ds_ptr& ds, bool noisy,
                                                        const std::function<void(dsadf*)>& tune = nullptr)
{
    ds = new_dataset(true, noisy);
    if (!ds) return ::testing::AssertionFailure() << "no dataset was created";
    if (tune) tune(ds.get());
    if (const int32_t rc = ds_start(ds.get())) return ::testing::AssertionFailure() << "ds_start gave " << rc;
    return ::testing::AssertionSuccess();
}

// What a test needs before it makes a current dataset of its own: the
// long-string store ready and none left current by the test before.
inline ::testing::AssertionResult ready_for_current_dataset()
{
    if (::testing::AssertionResult ready = long_strings_ready(); !ready) return ready;
    if (ds_current) return ::testing::AssertionFailure() << "a previous test left a current dataset";
    return ::testing::AssertionSuccess();
}

// The usual start of a test on a current dataset: ready for one, then ds a
// quiet new one, tuned by tune and started.
inline ::testing::AssertionResult start_fresh_current_dataset(ds_ptr& ds,
                                                              const std::function<void(dsadf*)>& tune = nullptr)
{
    if (::testing::AssertionResult ready = ready_for_current_dataset(); !ready) return ready;
    return start_current_dataset(ds, false, tune);
}

// Puts the memory ceiling back as it was when the guard was made; the
// second form sets a ceiling for the guard's life.
class max_memory_guard {
public:
    max_memory_guard() = default;
    explicit max_memory_guard(uint64_t ceiling) { max_memory = ceiling; }
    ~max_memory_guard() { max_memory = saved_; }
    max_memory_guard(const max_memory_guard&) = delete;
    max_memory_guard& operator=(const max_memory_guard&) = delete;

private:
    uint64_t saved_ = max_memory;
};

// Tests on a current dataset: none may be left by the test before, the
// long-string store is ready, and ds goes after the test.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ready_for_current_dataset()); }
    void TearDown() override { ds.reset(); }

    ::testing::AssertionResult start_current(bool noisy, const std::function<void(dsadf*)>& tune = nullptr)
    {
        return start_current_dataset(ds, noisy, tune);
    }

    ds_ptr ds;
};

inline bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The printed text with every run of blanks and newlines made one blank, so
// that paragraphs can be searched whatever their line breaks.
inline std::string flat(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Whether the printed text holds words, line breaks aside; the flattened
// text is shown when it does not.
inline ::testing::AssertionResult says(const std::string& printed, const std::string& words)
{
    const std::string text = flat(printed);
    if (text.find(words) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not found in: " << text;
}

// The printed text as its lines, without their newlines.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}
