/*
 * Compiles locales with localedef on first request, and hands out the variables that select them,
 * as a list or as shell text.
 */
#include "tests/made_locale.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "tests/temp_tree.h"

Environment InLocale(const std::string& locale) {
  static TempTree folder;
  static std::map<std::string, bool> made;
  static std::mutex guard;
  // Held while localedef runs, so a second caller waits for the finished locale.
  const std::lock_guard<std::mutex> lock(guard);
  if (!made[locale]) {
    // "en_US.UTF-8" splits at the dot into -i en_US and -f UTF-8.
    const size_t dot = locale.find('.');
    const std::string command = "localedef -i " + locale.substr(0, dot) + " -f " +
                                locale.substr(dot + 1) + " " + folder.Path(locale) +
                                " >/dev/null 2>&1";
    // localedef warns (exit 1) about what its sources leave out; the locale
    // is made all the same, so its exit code says nothing.
    [[maybe_unused]] const int warned = std::system(command.c_str());
    made[locale] = true;
  }
  return {{"LOCPATH", folder.root()}, {"LC_ALL", locale}};
}

Environment InEnglish() {
  Environment environment = InLocale("en_US.UTF-8");
  environment.emplace_back("LANGUAGE", "");
  return environment;
}

std::string ExportCommand(const Environment& environment) {
  std::string command = "export";
  for (const auto& [name, value] : environment) {
    command += " " + name + "='";
    // No quote can stand inside single quotes, so each one closes the string, adds \' and reopens
    // it: a'b becomes 'a'\''b'.
    for (char c : value) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "'";
  }
  return command;
}
