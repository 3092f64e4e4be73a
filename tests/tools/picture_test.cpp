// SPDX-License-Identifier: GPL-3.0-or-later
// restool picture: the surface's readers give the same pixels and colours as
// ImageMagick's own reading of the same files.

#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.h"

namespace {

// Runs the restool binary's picture command on 8-bit BMP and PCX files and decodes the PNG it
// writes to RGB bytes with libpng. It compares those bytes with ImageMagick's raw RGB reading of
// the same input. Checked-in pictures carry their reference .rgb file beside them. When convert is
// installed, more pictures of several sizes are generated and their references are made on the
// spot, including an uncompressed PCX. The remaining tests check exit codes and messages for
// unreadable input, folders, pipes and an unknown PCX encoding.
const std::string kRestool = RESTOOL_PATH;
const std::string kData = TOOLS_TEST_DATA "/";

// Runs a command through the shell with stderr discarded and returns its exit code, or -1 when the
// process did not exit normally (for example, killed by a signal), so tests can compare the result
// with 0, 1 or 2 directly.
int Shell(const std::string& command) {
    int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The shell's command -v succeeds only when convert is on PATH; the generated-picture tests skip
// without it.
bool HaveConvert() { return Shell("command -v convert >/dev/null") == 0; }

// The picture of a PNG file as red, green, blue bytes, rows top first.
std::vector<uint8_t> PngRgb(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // The format is set after begin has read the header, so libpng converts palette, grey or alpha
    // input to plain 3-byte RGB. A row stride of 0 means tightly packed rows: a 13x7 picture gives
    // 273 bytes. Any failure returns an empty vector.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    return rgb;
}

// Converts a picture with restool and compares it with the reference pixels.
void ExpectSamePicture(const std::string& picture, const std::vector<uint8_t>& reference) {
    test::TempDir dir;
    // Paths are single-quoted for the shell. A non-zero exit stops the test at once, so a missing
    // out.png is never decoded.
    ASSERT_EQ(Shell(kRestool + " picture '" + picture + "' '" + dir.File("out.png") + "'"), 0) << picture;
    std::vector<uint8_t> ours = PngRgb(dir.File("out.png"));
    ASSERT_FALSE(ours.empty());
    // The comparison is byte for byte. A different width or height changes the vector's length, so
    // size and every pixel's colour must both match.
    EXPECT_EQ(ours, reference) << picture;
}

class CheckedInPictureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CheckedInPictureTest, MatchesImageMagicksReading) {
    // The .rgb files are ImageMagick's reading of the pictures beside them.
    std::string picture = kData + GetParam();
    // The reference is read raw with no header, so its length must equal width times height times
    // 3 of restool's output.
    ExpectSamePicture(picture, test::ReadBytes(picture + ".rgb"));
}

INSTANTIATE_TEST_SUITE_P(Files, CheckedInPictureTest,
                         ::testing::Values("plasma13x7.bmp", "plasma13x7.pcx", "plasma33x9.bmp", "plasma33x9.pcx"),
                         [](const auto& info) {
                             // gtest names allow only letters, digits and underscores, so
                             // plasma13x7.bmp becomes plasma13x7_bmp.
                             std::string name = info.param;
                             for (char& c : name) c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// ImageMagick writes an 8-bit bitmap with a full colour table only for pictures
// of more than 16 colours, so every size here has room for them.
struct MadeCase {
    // An ImageMagick -size geometry, width x height.
    const char* size;
    // Passed to -seed so the plasma fractal, and with it the test, is the same on every run.
    const char* seed;
};

class ImageMagickPictureTest : public ::testing::TestWithParam<MadeCase> {};

TEST_P(ImageMagickPictureTest, MatchesImageMagicksReading) {
    if (!HaveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed; the checked-in pictures cover this";
    test::TempDir dir;
    std::string bmp = dir.File("made.bmp");
    std::string pcx = dir.File("made.pcx");
    // Makes a reproducible plasma picture reduced to at most 256 colours and writes it as an
    // uncompressed palette bitmap in ImageMagick's BMP3 format.
    ASSERT_EQ(Shell(std::string("convert -seed ") + GetParam().seed + " -size " + GetParam().size +
                  " plasma:fractal -colors 256 -type Palette -compress none BMP3:" + bmp),
              0);
    // The default conversion, compared with the uncompressed PCX written next.
    ASSERT_EQ(Shell("convert " + bmp + " " + pcx), 0);
    // With -compress none ImageMagick writes an uncompressed PCX (encoding 0).
    std::string rawPcx = dir.File("raw.pcx");
    ASSERT_EQ(Shell("convert " + bmp + " -compress none " + rawPcx), 0);
    for (const std::string& picture : {bmp, pcx, rawPcx}) {
        std::string reference = picture + ".rgb";
        // Each file's reference is ImageMagick's own decoding of that same file, as headerless
        // 8-bit RGB.
        ASSERT_EQ(Shell("convert " + picture + " -depth 8 rgb:" + reference), 0);
        ExpectSamePicture(picture, test::ReadBytes(reference));
    }
}

// The sizes include odd widths such as 13 and 101, whose BMP and PCX rows carry padding, and a
// three-row strip. Names come out as Size17x17 and so on.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageMagickPictureTest,
                         ::testing::Values(MadeCase{"17x17", "1"}, MadeCase{"13x7", "2"}, MadeCase{"64x48", "3"},
                                           MadeCase{"101x3", "4"}, MadeCase{"640x480", "5"}),
                         [](const auto& info) { return std::string("Size") + info.param.size; });

TEST(RestoolPictureTest, RefusesOtherPicturesWithAMessage) {
    test::TempDir dir;
    // Two thousand bytes of 'x' under a .bmp name: the extension alone must not make restool
    // accept a file.
    test::WriteBytes(dir.File("text.bmp"), std::vector<uint8_t>(2000, 'x'));
    std::string out = dir.File("out.png");
    std::string err = dir.File("err.txt");
    // Calls system directly rather than Shell so that stderr goes to a file for the message check.
    int status = std::system((kRestool + " picture " + dir.File("text.bmp") + " " + out + " 2>" + err).c_str());
    // Exit 1 marks an unreadable picture; a wrong argument count below gives 2.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string message;
    std::getline(std::ifstream(err), message);
    EXPECT_NE(message.find("cannot read as an 8-bit BMP or PCX picture"), std::string::npos) << message;
    // No output file may be left behind after a failure.
    EXPECT_FALSE(std::ifstream(out).good());
    // A missing input gives the same code 1 as a damaged one.
    EXPECT_EQ(Shell(kRestool + " picture " + dir.File("missing.pcx") + " " + out), 1);
    EXPECT_EQ(Shell(kRestool + " picture only-one-argument"), 2);
}

TEST(RestoolPictureTest, FolderOrPipeIsRefusedLikeAMissingFile) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("folder.pcx"));
    // A named pipe with no writer can block a reader, so timeout 60 bounds each run. A timed-out
    // run exits with timeout's own status rather than 1, so it fails the expectation.
    ASSERT_EQ(::mkfifo(dir.File("pipe.bmp").c_str(), 0644), 0);
    for (const char* name : {"folder.pcx", "pipe.bmp"}) {
        EXPECT_EQ(Shell("timeout 60 " + kRestool + " picture " + dir.File(name) + " " + dir.File("out.png")), 1) << name;
    }
}

TEST(RestoolPictureTest, UnknownPcxEncodingIsNamedInTheMessage) {
    test::TempDir dir;
    std::vector<uint8_t> pcx = test::ReadBytes(kData + "plasma13x7.pcx");
    // The PCX header is 128 bytes, so this ensures byte 2 exists inside a full header.
    ASSERT_GT(pcx.size(), 128u);
    // Byte 2 of a PCX header is the encoding field. The value 3 is neither 0 (uncompressed) nor 1
    // (run-length), so restool must refuse it and name the encoding.
    pcx[2] = 3;
    test::WriteBytes(dir.File("odd.pcx"), pcx);
    std::string err = dir.File("err.txt");
    int status = std::system((kRestool + " picture " + dir.File("odd.pcx") + " " + dir.File("out.png") + " 2>" + err).c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string message;
    std::getline(std::ifstream(err), message);
    EXPECT_NE(message.find("PCX encoding"), std::string::npos) << message;
}

}  // namespace
