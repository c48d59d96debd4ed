#pragma once
#include <string>
#include <string_view>

namespace vx {

/// Decodes a percent-encoded URL part (as found in query strings and referrers): "%41" becomes
/// "A" and '+' becomes a space. A '%' not followed by two hex digits is kept as it is.
std::string UrlUnescape(std::string_view text);

/// Percent-encodes a value for an address's query: every byte but the unreserved characters
/// (letters, digits and "-._~") becomes %XX, so a value can hold "&", "=", "#", "%" or any
/// bytes without adding parameters or changing the address.
std::string PercentEncode(std::string_view value);

}  // namespace vx
