/*
 * Test base that gives each test its own fresh folder under /tmp and points VPX_REGISTRY_DIR at
 * it, removing both after the test.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// Gives each test a registry folder of its own.
class RegistryFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vpx-registry-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        setenv("VPX_REGISTRY_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VPX_REGISTRY_DIR");
        std::error_code ec;
        // A test may have taken permissions off the folder; adding them back lets remove_all
        // delete it, and errors are ignored.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};
