// The three engines as a GoogleTest parameter.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "vpx/odbc/dialect.h"

namespace vpx::odbc::test {

// Each dialect gets its name as a test-name suffix; PassThrough is not in VPX_ALL_ENGINES and
// drops through the switch.
inline std::string EngineTestName(const ::testing::TestParamInfo<Dialect>& info) {
    switch (info.param) {
        case Dialect::Oracle:
            return "Oracle";
        case Dialect::SqlServer:
            return "SqlServer";
        case Dialect::Access:
            return "Access";
        case Dialect::PassThrough:
            break;
    }
    return "PassThrough";
}

// A single macro argument gives the three engines and the name generator to
// INSTANTIATE_TEST_SUITE_P.
#define VPX_ALL_ENGINES \
    ::testing::Values(Dialect::Oracle, Dialect::SqlServer, Dialect::Access), EngineTestName

}  // namespace vpx::odbc::test
