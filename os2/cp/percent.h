// Percent-encoding of paths, as URIs and the trash's information files
// write them.
#ifndef OS2_CP_PERCENT_H
#define OS2_CP_PERCENT_H

#include <string>
#include <string_view>

namespace os2 {

// Every byte but letters, digits, "-_.!~*'()" and "/" becomes "%XX".
std::string PercentEncode(std::string_view s);

// The bytes that "%XX" escapes stand for; false for a "%" without two hex
// digits after it, or an escaped NUL.
[[nodiscard]] bool PercentDecode(std::string_view s, std::string& out);

}  // namespace os2

#endif
