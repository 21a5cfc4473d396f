// Picture headers built byte by byte for the tests: enough of a PNG or JPEG for a header reader,
// with no pixel data behind it.
#pragma once

#include <cstdint>
#include <string>

namespace mb::test {

inline void PutBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Signature and IHDR chunk (8-bit RGBA), CRC left zero.
inline std::string PngHeader(uint32_t width, uint32_t height) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    PutBigEndian(b, 13, 4);
    b += "IHDR";
    PutBigEndian(b, width, 4);
    PutBigEndian(b, height, 4);
    b += std::string("\x08\x06\x00\x00\x00", 5);
    PutBigEndian(b, 0, 4);
    return b;
}

// One marker segment: FF, marker, big-endian length (counting itself), payload.
inline std::string JpegSegment(uint8_t marker, const std::string& payload) {
    std::string b;
    b.push_back(static_cast<char>(0xff));
    b.push_back(static_cast<char>(marker));
    PutBigEndian(b, static_cast<uint32_t>(payload.size() + 2), 2);
    return b + payload;
}

inline std::string JpegFrame(uint8_t sofMarker, uint32_t width, uint32_t height) {
    std::string payload(1, '\x08');  // precision
    PutBigEndian(payload, height, 2);
    PutBigEndian(payload, width, 2);
    payload += std::string("\x01\x01\x11\x00", 4);  // one component
    return JpegSegment(sofMarker, payload);
}

inline const std::string JPEG_SOI("\xff\xd8", 2);
inline const std::string JPEG_APP0 =
    JpegSegment(0xe0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

// SOI, a JFIF APP0 segment, then a baseline frame header.
inline std::string JpegHeader(uint32_t width, uint32_t height) {
    return JPEG_SOI + JPEG_APP0 + JpegFrame(0xc0, width, height);
}

}  // namespace mb::test
