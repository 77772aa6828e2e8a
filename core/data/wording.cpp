/*
 * Quotes names for Spanish messages, decoding Windows-1252 bytes to UTF-8 first, and writes
 * ordinals as 1ª.
 */
#include "data/wording.h"

#include "data/windows1252.h"

namespace tarvelo {

std::string Quoted(std::string_view windows1252) { return QuotedUtf8(Windows1252ToUtf8(windows1252)); }

std::string QuotedUtf8(std::string_view utf8) { return "«" + std::string(utf8) + "»"; }

std::string Ordinal(int k) { return std::to_string(k) + "ª"; }

}  // namespace tarvelo
