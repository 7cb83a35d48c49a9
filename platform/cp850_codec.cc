#include "platform/cp850_codec.h"

#include <cerrno>
#include <iconv.h>

namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// One iconv conversion direction, opened on first use and kept for the
// thread's life.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (Usable()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::optional<std::string> Convert(std::string_view input) {
    if (!Usable()) return std::nullopt;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    size_t in_left = input.size();
    char* out = output.data();
    size_t out_left = output.size();
    if (iconv(handle_, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    if (iconv(handle_, nullptr, nullptr, &out, &out_left) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    output.resize(output.size() - out_left);
    return output;
  }

 private:
  bool Usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  iconv_t handle_;
};

}  // namespace

std::optional<std::string> Cp850ToUtf8(std::string_view cp850) {
  // Both encodings agree on ASCII, which most names are.
  if (IsAscii(cp850)) return std::string(cp850);
  thread_local Converter converter("UTF-8", "CP850");
  return converter.Convert(cp850);
}

std::optional<size_t> Utf8Size(std::string_view cp850) {
  if (IsAscii(cp850)) return cp850.size();
  const std::optional<std::string> utf8 = Cp850ToUtf8(cp850);
  if (!utf8) return std::nullopt;
  return utf8->size();
}

// glibc's converters drop the Unicode tag characters (U+E0000..U+E007F)
// without an error, so a name holding one would come out as another name.
// Only a text whose code page form gives it back exactly has that form.
std::optional<Text> Utf8ToCp850(std::string_view utf8) {
  if (IsAscii(utf8)) return Text(utf8);
  thread_local Converter converter("CP850", "UTF-8");
  std::optional<Text> cp850 = converter.Convert(utf8);
  if (!cp850 || Cp850ToUtf8(*cp850) != utf8) return std::nullopt;
  return cp850;
}
