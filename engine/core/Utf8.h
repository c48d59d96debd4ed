#pragma once
#include <string>
#include <string_view>

namespace vx {

/// `text` with every byte that does not belong to a well-formed UTF-8 sequence (a stray
/// continuation byte, a cut or overlong sequence, a surrogate, a value past U+10FFFF) replaced
/// by U+FFFD, so that text from outside can be shown, logged or answered as valid UTF-8.
std::string ValidUtf8(std::string_view text);

/// At most the first `limit` bytes of `text`, cut at a character boundary; when that is not all
/// of it, followed by " ... (N bytes)" with the whole length. For logging answers from servers,
/// which may be large.
std::string Excerpt(std::string_view text, size_t limit = 200);

}  // namespace vx
