/*
 * Percent-encodes and decodes text byte by byte, whatever its character set. Decoding also reads
 * '+' as a space, while encoding writes a space as %20 and a plus as %2B, so encoded text decodes
 * back to the original.
 */
#include "engine/net/Url.h"

namespace vx {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
            continue;
        }
        // A '%' cut short or without two hex digits is kept as it stands; "%2F" gives 2 * 16 + 15
        // = 47, a slash.
        if (c == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::string PercentEncode(std::string_view value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        // Indexes with the unsigned byte, since a negative char would fall outside HEX: 0xE9 gives
        // 14 and 9, "%E9".
        out.push_back(HEX[u >> 4]);
        out.push_back(HEX[u & 15]);
    }
    return out;
}

}  // namespace vx
