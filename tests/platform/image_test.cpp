// Reading picture files: a good picture, and damaged, foreign or oversized files that must be
// refused cleanly.
#include "platform/image.h"

#include "platform/canvas.h"

#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {
// Gives each picture test a temporary folder and helpers that move raw bytes to and from files in
// it. The test draws a canvas, saves it as a PNG and reads it back, then cuts that file's own
// bytes into damaged variants and adds foreign and oversized ones. Each variant is written out and
// passed to readImage, which must refuse it and leave the output empty.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<TestDir>("image");
        dir_ = temp_->path();
    }
    void TearDown() override { temp_.reset(); }
    std::string write(const char *name, const std::string &bytes) const {
        const fs::path p = dir_ / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a reader.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string read(const std::string &path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::unique_ptr<TestDir> temp_;
    fs::path dir_;
};
} // namespace

TEST_F(ImageFiles, GoodAndDamagedPictures) {
    platform::RasterCanvas canvas(30, 20);
    canvas.foreColor(RGBColor{0, 0, 0xFFFF});
    canvas.paintRect(Rect{0, 0, 10, 10});
    const std::string good = (dir_ / "good.png").string();
    ASSERT_TRUE(canvas.savePng(good));
    platform::ImagePixels image;
    ASSERT_TRUE(platform::readImage(good, image));
    EXPECT_EQ(image.width, 30);
    EXPECT_EQ(image.height, 20);
    EXPECT_TRUE(platform::imageDrawable(&image));
    // Pixel (5, 5) lies inside the 10 by 10 square painted blue, so colour has to survive the
    // round trip as well as size.
    EXPECT_EQ(image.at(5, 5).blue, 0xFFFF);
    EXPECT_EQ(image.at(5, 5).red, 0);

    const std::string png = read(good);
    // Makes sure the prefixes below are real cuts: a PNG signature is 8 bytes and the IHDR chunk
    // after it 25, so header-only.png keeps 33.
    ASSERT_GT(png.size(), 60u);
    std::string junk;
    // The multiplier is odd, so the bytes run through all 256 values and are the same on every
    // run.
    for (int k = 0; k < 3000; ++k)
        junk += static_cast<char>((k * 197 + 11) & 0xFF);
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"signature-only.png", png.substr(0, 8)},
        {"header-only.png", png.substr(0, 33)},
        {"truncated.png", png.substr(0, png.size() / 2)},
        {"junk.png", junk},
        {"text.jpg", "not a picture at all\n"},
        // A header that promises more pixels on a side than a canvas can address.
        {"wide.ppm", "P6 40000 2 255\n" + std::string(12, '\0')},
        // A header that promises a huge picture and holds no pixels.
        {"huge.ppm", "P6 30000 30000 255\n"},
    };
    for (const Case &c : cases) {
        platform::ImagePixels out;
        out.width = 7; // stale contents must be cleared
        EXPECT_FALSE(platform::readImage(write(c.name, c.bytes), out)) << c.name;
        EXPECT_EQ(out.width, 0) << c.name;
        EXPECT_EQ(out.height, 0) << c.name;
        EXPECT_TRUE(out.pixels.empty()) << c.name;
        EXPECT_FALSE(platform::imageDrawable(&out)) << c.name;
    }
    platform::ImagePixels out;
    EXPECT_FALSE(platform::readImage(dir_.string(), out)); // a folder
    EXPECT_FALSE(platform::imageDrawable(nullptr));
}
