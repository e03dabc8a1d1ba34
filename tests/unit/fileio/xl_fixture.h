// Workbooks for the spreadsheet layer's tests: books made through the
// layer and released after each test, and a scratch folder for files.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileio/xl/xl_book.h"
#include "fileio_fixture.h"

class XlTest : public FileIoTest {
protected:
    void SetUp() override
    {
        FileIoTest::SetUp();
        std::string tmpl = ::testing::TempDir() + "orvel_xl_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        for (int32_t h = 0; h < XLS_BOOK_SLOTS; ++h) xls_book_release(h);
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir_;
        FileIoTest::TearDown();
    }
    // A new book (xlsx unless told otherwise) with one sheet "S".
    int32_t book_with_sheet(bool xlsx = true)
    {
        const int32_t h = xls_book_create(xlsx ? 1 : 0);
        EXPECT_GE(h, 0);
        EXPECT_EQ(xls_sheet_add(h, "S"), 0);
        return h;
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // Saves book h as name and loads it into a new .xlsx book.
    int32_t save_and_reload(int32_t h, const std::string& name)
    {
        int32_t biff5 = -1;
        EXPECT_EQ(xls_book_save(h, path(name).c_str(), &biff5), 0);
        const int32_t h2 = xls_book_create(1);
        EXPECT_EQ(xls_book_load(h2, path(name).c_str()), 0) << xls_book(h2)->error_message();
        return h2;
    }
    std::string dir_;
};
