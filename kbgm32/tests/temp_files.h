// Files the tests write for the library to read, in a folder of their own for each test program
// run, so that parallel runs never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kbgm_test {

inline std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "kbgm32_test_" + std::to_string(getpid()) + "_" + name;
}

// Writes `bytes` to the test's file `name` and returns its path.
inline std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = TempPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        if (!bytes.empty()) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        }
        std::fclose(file);
    }
    return path;
}

}  // namespace kbgm_test
