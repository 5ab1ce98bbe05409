#include "vpx/app/open_request.h"

#include <gtest/gtest.h>

namespace vpx::app {
namespace {

TEST(OpenRequest, PathsGoAndComeBackWhole) {
    for (const char* path : {"/home/a/Bank Demo.sdg", "/tmp/say \"hi\".sdg", "/x/\"", "/x/)]",
                             "/x/[open(\"y\")].sdg"}) {
        const std::string request = OpenRequest(path);
        EXPECT_EQ(ParseOpenRequest(request), path) << request;
    }
    EXPECT_EQ(OpenRequest("/a.sdg"), "[open(\"/a.sdg\")]") << "the shell's own command text";
}

TEST(OpenRequest, AnythingElseIsNoRequest) {
    const std::string requests[] = {"",
                                    "[open(\"\")]",
                                    "[print(\"/a.sdg\")]",
                                    "[open(\"/a\"b.sdg\")]",
                                    "[open(\"/a.sdg\")",
                                    "open(\"/a.sdg\")]",
                                    std::string("[open(\"/a\0b\")]", 14),
                                    "[open(\"" + std::string(MaxOpenRequest, 'a') + "\")]"};
    for (const std::string& request : requests) {
        EXPECT_FALSE(ParseOpenRequest(request).has_value()) << request;
    }
}

}  // namespace
}  // namespace vpx::app
