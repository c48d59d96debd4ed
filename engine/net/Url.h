#pragma once
#include <string>
#include <string_view>

namespace vx {

/// Decodes a percent-encoded URL part (as found in query strings and referrers): "%41" becomes
/// "A" and '+' becomes a space. A '%' not followed by two hex digits is kept as it is.
std::string UrlUnescape(std::string_view text);

/// Percent-encodes only what would make an address invalid or change more than its query:
/// spaces, control characters, '#', non-ASCII bytes and the characters an address may not hold
/// ("<>\"\\^`{|}"). Everything else, "=", "&" and "%" included, passes as it is.
std::string EscapeUnsafeUrlChars(std::string_view text);

}  // namespace vx
