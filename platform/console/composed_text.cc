/*
 * Composes a text stretch by stretch: u8_check finds the first bad byte, the valid text before it
 * is normalized alone, and the loop resumes after that byte.
 */
#include "platform/console/composed_text.h"

#include <uninorm.h>
#include <unistr.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Appends the NFC form of `valid`, which is well-formed UTF-8.
void AppendComposed(std::string& out, std::string_view valid) {
  // ASCII is already NFC. An empty stretch, as between two bad bytes, also ends here.
  if (IsAscii(valid)) {
    out += valid;
    return;
  }
  std::size_t length = 0;
  // The library allocates the result with malloc, hence std::free.
  std::unique_ptr<uint8_t, decltype(&std::free)> composed(
      u8_normalize(UNINORM_NFC, reinterpret_cast<const uint8_t*>(valid.data()), valid.size(),
                   nullptr, &length),
      &std::free);
  if (!composed) throw std::bad_alloc();  // valid UTF-8: only memory can run out
  out.append(reinterpret_cast<const char*>(composed.get()), length);
}

}  // namespace

std::string Composed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto* start = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* bad = u8_check(start, text.size());
    const std::size_t valid = bad ? static_cast<std::size_t>(bad - start) : text.size();
    AppendComposed(out, text.substr(0, valid));
    if (valid == text.size()) break;
    // For "cut\xC3", `valid` is 3: "cut" is appended, then \xC3 as it stands, and nothing is left.
    out += text[valid];
    text.remove_prefix(valid + 1);
  }
  return out;
}
