// A GoogleTest fixture whose every test has a registry folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "vpx/registry/testing/temp_dir.h"

namespace vpx::registry::testing {

class RegistryFolderTest : public ::testing::Test {
  protected:
    ScopedRegistryFolder folder_;
    const std::filesystem::path dir_ = folder_.path();  // the registry store's folder
};

}  // namespace vpx::registry::testing
