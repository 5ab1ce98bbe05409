// A test suite that drives the designer's windows in its own process under the test run's X
// display: wx starts once for the suite, and each test is skipped when there is no display.
#pragma once

#include <wx/init.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "vpx/registry/testing/registry_folder_test.h"

namespace vpx::app::testing {

class InProcessWxTest : public registry::testing::RegistryFolderTest {
  protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) {
            return;
        }
        static int argc = 1;
        static char name[] = "designer_app_gui_test";
        static char* argv[] = {name, nullptr};
        started_ = wxEntryStart(argc, argv);
    }
    static void TearDownTestSuite() {
        if (started_) {
            wxEntryCleanup();
            started_ = false;
        }
    }

    void SetUp() override {
        RegistryFolderTest::SetUp();
        if (!started_) {
            GTEST_SKIP() << "no X display (scripts/test starts one)";
        }
    }

    static bool Started() { return started_; }

  private:
    static inline bool started_ = false;
};

}  // namespace vpx::app::testing
