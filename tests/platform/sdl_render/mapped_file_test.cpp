#include "platform/sdl/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace mb {
namespace {

std::string WriteFile(const std::string& name, const std::string& content) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(MappedFile, HoldsTheBytesOfTheFileOrNothing) {
    std::string bytes(70000, '\0');  // more than a page, with a zero byte inside
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    const std::string path = WriteFile("mapped_font.bin", bytes);
    MappedFile file(path.c_str());
    ASSERT_EQ(file.Size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), bytes);

    MappedFile moved = std::move(file);
    EXPECT_TRUE(file.Empty());
    EXPECT_EQ(file.Data(), nullptr);
    EXPECT_EQ(moved.Size(), bytes.size());
    EXPECT_EQ(moved.Data()[bytes.size() - 1], static_cast<unsigned char>(bytes.back()));

    const std::string empty = WriteFile("mapped_empty.bin", "");
    for (const std::string& p : {empty, ::testing::TempDir() + "no_such_font.ttf",
                                 std::filesystem::temp_directory_path().string()}) {
        MappedFile none(p.c_str());
        EXPECT_TRUE(none.Empty()) << p;
        EXPECT_EQ(none.Data(), nullptr) << p;
    }
}

}  // namespace
}  // namespace mb
