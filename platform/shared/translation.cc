#include "platform/shared/translation.h"

#include <unistd.h>

#include <clocale>
#include <string_view>

namespace {

// C.UTF-8 is the C locale in UTF-8, no language: as in C, where glibc does
// not read it, the LANGUAGE list does not apply.
bool IsNoLanguage(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// The catalogues' folder as installed beside the program (the build puts the
// built ones in the same place beside the built program), or the installed
// folder when the program cannot tell where it is.
Text CatalogueFolder() {
  char program[4096];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof program) return DUPEZAP_LOCALE_DIR;
  const std::string_view path(program, static_cast<size_t>(length));
  return Text(path.substr(0, path.rfind('/') + 1)) + DUPEZAP_LOCALE_FROM_PROGRAM;
}

}  // namespace

Text TrIn(const char* context, const char* french) {
  const Text key = Text(context) + '\004' + french;
  const char* translated = dgettext(kTextDomain, key.c_str());
  return translated == key.c_str() ? Text(french) : Text(translated);
}

Text Filled(const Text& pattern, std::initializer_list<Text> values) {
  Text filled;
  const Text* next = values.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == '%') {
        filled += '%';
        ++i;
        continue;
      }
      if (pattern[i + 1] == 's' && next != values.end()) {
        filled += *next++;
        ++i;
        continue;
      }
    }
    filled += pattern[i];
  }
  return filled;
}

void UseTheUsersLanguage() {
  const char* messages = std::setlocale(LC_MESSAGES, "");
  if (messages && IsNoLanguage(messages)) std::setlocale(LC_MESSAGES, "C");
  bindtextdomain(kTextDomain, CatalogueFolder().c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}
