// Fuzzes the conversions between code page 850 and UTF-8: every byte string
// is a code page 850 text that goes to UTF-8 and back unchanged; any byte
// string taken as UTF-8 either converts and comes back unchanged or is
// refused; the decoding of input lines and the judging of host names take
// any bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/cp850_codec.h"
#include "platform/host_name.h"
#include "platform/upper_case.h"
#include "platform/utf8_input.h"

namespace {

void CheckRoundTrip(const std::string& cp850) {
  const std::optional<std::string> utf8 = Cp850ToUtf8(cp850);
  FUZZ_CHECK(utf8.has_value(), "every code page 850 text has a UTF-8 form");
  const std::optional<std::string> back = Utf8ToCp850(*utf8);
  FUZZ_CHECK(back.has_value() && *back == cp850, "code page 850 comes back unchanged");
}

// Every byte of the code page, alone and all together, once per process.
bool CheckEveryByte() {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    CheckRoundTrip(one);
    const std::optional<std::string> utf8 = Cp850ToUtf8(one);
    if (byte >= 0x20 && byte != 0x7F) {
      FUZZ_CHECK(Cp850OfUtf8Char(*utf8) == static_cast<char>(byte),
                 "a typed character comes back as its byte");
    }
    all += one;
  }
  CheckRoundTrip(all);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool every_byte_checked = CheckEveryByte();
  (void)every_byte_checked;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip(bytes);
  if (const std::optional<std::string> cp850 = Utf8ToCp850(bytes)) {
    FUZZ_CHECK(Cp850ToUtf8(*cp850) == bytes, "valid UTF-8 comes back unchanged");
    FUZZ_CHECK(DecodeInputLine(bytes) == *cp850, "a decoded line agrees with the codec");
  }
  const Text line = DecodeInputLine(bytes);
  FUZZ_CHECK(line.size() <= bytes.size(), "decoding never lengthens a line");
  if (std::optional<Text> name = VisibleDosName(bytes)) {
    FUZZ_CHECK(IsVisibleDosName(*name), "a visible host name is a visible DOS name");
    FUZZ_CHECK(Cp850ToUtf8(*name) == bytes, "a visible name names its host file");
  }
  FUZZ_CHECK(UpperCase(bytes).size() == bytes.size(), "upper-casing keeps the length");
  return 0;
}
