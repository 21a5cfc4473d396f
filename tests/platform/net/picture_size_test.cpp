/*
 * Feeds hand-built PNG and JPEG headers to ReadPictureSize and CheckPicture. The first gets bare
 * bytes and answers with a size or nothing; the second gets a whole WebResponse and turns a
 * success into an error when the body is no acceptable picture. The larger tests are tables of
 * named rows, and c.what in a message tells which row failed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "picture_bytes.h"
#include "platform/net/web_client.h"

namespace mb {
namespace {

using test::JPEG_APP0;
using test::JPEG_SOI;
using test::JpegFrame;
using test::JpegHeader;
using test::JpegSegment;
using test::PngHeader;
using namespace std::string_literals;

TEST(PictureSize, ReadsPngAndJpegHeaders) {
    struct Case {
        const char* what;
        std::string bytes;
        int width, height;
    };
    // Table segments that a reader has to step over by their length field: payloads of 65 and 30
    // bytes give lengths of 67 and 32, since the length counts its own two bytes.
    const std::string dqt = JpegSegment(0xdb, std::string(65, '\x01'));
    const std::string dht = JpegSegment(0xc4, std::string(30, '\x02'));  // C4 is not a frame
    // Past the 1x1 row the two sides differ, so swapping them fails; JPEG stores the height first.
    // 70000 is 0x11170 and 513 is 0x0201, so dropped or reordered bytes show up too.
    const Case cases[] = {
        {"png 1x1", PngHeader(1, 1), 1, 1},
        {"png multi-byte sides", PngHeader(70000, 300), 70000, 300},
        {"png with trailing data", PngHeader(3, 2) + std::string(100, 'x'), 3, 2},
        {"jpeg baseline", JpegHeader(640, 480), 640, 480},
        {"jpeg progressive after tables", JPEG_SOI + dqt + dht + JpegFrame(0xc2, 17, 513), 17, 513},
        {"jpeg fill bytes before marker", JPEG_SOI + "\xff\xff" + JpegFrame(0xc1, 5, 6), 5, 6},
        {"jpeg restart marker has no length", JPEG_SOI + "\xff\xd0" + JpegFrame(0xc0, 8, 9), 8, 9},
    };
    for (const Case& c : cases) {
        const std::optional<PictureSize> size = ReadPictureSize(c.bytes);
        ASSERT_TRUE(size.has_value()) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
}

TEST(PictureSize, RejectsBytesWithoutAReadableHeader) {
    std::string notIhdr = PngHeader(4, 4);
    notIhdr.replace(12, 4, "IDAT");
    std::string wrongLength = PngHeader(4, 4);
    wrongLength[15] = 12;
    // Drops the last byte of the frame segment. Both sides are still there, so only the segment's
    // length, 11 with 10 bytes left, gives the cut away.
    std::string truncatedFrame = JpegHeader(4, 4);
    truncatedFrame.pop_back();
    // Literals with zero bytes carry the s suffix, as a plain literal would end at the first zero.
    // The PNG cut at 28 bytes still holds both sides (offsets 16 to 23) but lacks the last byte of
    // the IHDR data.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "<html>not found</html>"},
        {"gif", "GIF89a\x04\x00\x04\x00"s},
        {"png signature only", PngHeader(4, 4).substr(0, 8)},
        {"png cut inside IHDR", PngHeader(4, 4).substr(0, 28)},
        {"png first chunk not IHDR", notIhdr},
        {"png IHDR of wrong length", wrongLength},
        {"png side above 2^31-1", PngHeader(0x80000000u, 4)},
        {"jpeg SOI only", JPEG_SOI},
        {"jpeg image data before any frame", JPEG_SOI + JPEG_APP0 + "\xff\xda\x00\x02"s},
        {"jpeg end before any frame", JPEG_SOI + "\xff\xd9"},
        {"jpeg frame cut short", truncatedFrame},
        {"jpeg segment longer than the data", JPEG_SOI + "\xff\xe0\x7f\xff"s + "JFIF"},
        {"jpeg junk between segments", JPEG_SOI + JPEG_APP0 + "junk" + JpegFrame(0xc0, 4, 4)},
        {"jpeg frame segment too short for sides", JPEG_SOI + JpegSegment(0xc0, "\x08\x00"s)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadPictureSize(c.bytes).has_value()) << c.what;
    }
}

TEST(CheckPicture, AcceptsOnlyReadablePicturesWithinTheSideLimit) {
    // The limit is inclusive: with 64 passed below, a side of 64 is accepted and one of 65
    // refused, tested on width and height separately.
    const struct {
        const char* what;
        std::string bytes;
        WebResult expected;
    } cases[] = {
        {"at the limit", PngHeader(64, 64), WebResult::Success},
        {"jpeg within", JpegHeader(10, 64), WebResult::Success},
        {"too wide", PngHeader(65, 1), WebResult::DataProcessingError},
        {"too tall", JpegHeader(1, 65), WebResult::DataProcessingError},
        {"zero width", PngHeader(0, 5), WebResult::DataProcessingError},
        {"jpeg height given later (0)", JpegHeader(5, 0), WebResult::DataProcessingError},
        {"garbage", "\x00\x01garbage"s, WebResult::DataProcessingError},
    };
    for (const auto& c : cases) {
        WebResponse r;
        r.result = WebResult::Success;
        r.picture = true;
        r.body = c.bytes;
        CheckPicture(r, 64);
        EXPECT_EQ(r.result, c.expected) << c.what;
        if (c.expected == WebResult::Success) {
            EXPECT_GT(r.pictureWidth, 0) << c.what;
            EXPECT_TRUE(r.error.empty()) << c.what;
        } else {
            EXPECT_EQ(r.pictureWidth, 0) << c.what;
            EXPECT_FALSE(r.error.empty()) << c.what;
        }
    }
}

TEST(CheckPicture, LeavesTextAndFailedResponsesAlone) {
    WebResponse text;
    text.result = WebResult::Success;
    text.body = "a;b;c";
    CheckPicture(text, 64);
    EXPECT_EQ(text.result, WebResult::Success);

    // Marked as a picture but already failed: the earlier result and its message must survive, or
    // a 404 would be reported as bad image data.
    WebResponse missing;
    missing.result = WebResult::ProtocolError;
    missing.picture = true;
    missing.body = "not found";
    missing.error = "HTTP 404";
    CheckPicture(missing, 64);
    EXPECT_EQ(missing.result, WebResult::ProtocolError);
    EXPECT_EQ(missing.error, "HTTP 404");
}

}  // namespace
}  // namespace mb
