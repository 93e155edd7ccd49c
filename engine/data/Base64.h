#pragma once
// Base64 in the standard alphabet (A-Z a-z 0-9 + /), as property lists and
// particle files carry bytes in text. One reading for every reader: blanks
// (space, tab, line breaks) are skipped anywhere, the '=' padding may only end
// the text, and anything else makes the whole text invalid.

#include <string>
#include <string_view>

namespace engine {

// Appends the decoded bytes to `bytes`. False when `text` is not base64: a
// character outside the alphabet, or a digit after the padding.
bool decodeBase64(std::string_view text, std::string& bytes);

// Appends `bytes` in base64, padded with '=' to a multiple of four digits.
void appendBase64(std::string& out, std::string_view bytes);

} // namespace engine
