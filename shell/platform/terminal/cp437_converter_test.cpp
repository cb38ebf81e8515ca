// Code page 437's upper half against the C library's own converter, whose header is a system
// header: only the platform layer includes those.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstddef>

#include "cp437.h"

namespace shell::cp437 {
namespace {

// The upper half is what the system's own converter gives; the lower half differs on purpose.
TEST(Cp437Test, UpperHalfMatchesSystemConverter) {
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "no CP437 converter installed";
    for (int byte = 128; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = 4;
        ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
        char32_t expected = out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
        EXPECT_EQ(glyph(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
    }
    iconv_close(cd);
}

}  // namespace
}  // namespace shell::cp437
