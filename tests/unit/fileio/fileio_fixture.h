// The data-command fixture with the dataset-file commands registered too.
#pragma once
#include "data_cmd/data_cmd_fixture.h"
#include "fileio/cmd/install.h"

class FileIoTest : public DataCmdTest {
protected:
    static void SetUpTestSuite()
    {
        DataCmdTest::SetUpTestSuite();
        static bool once = false;
        if (once) return;
        once = true;
        fileio_cmd_install();
    }
};
