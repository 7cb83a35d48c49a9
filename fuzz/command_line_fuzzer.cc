// Fuzzes whole runs: up to four command-line words and a few answer lines,
// over the small in-memory tree and a scripted console. Whatever the words,
// no file may disappear but a duplicate of the deletion directory that the
// words name, and every file deleted must have been shown to the user.
//
// Input: lines. A first line that opens with "#" holds flags (r: output
// redirected, i: input redirected, o: start in /OTHER, s: start in
// /DEL/SUB, f and a number: that file service call fails with a device
// error); then up to four argument lines; every further line is an answer.
#include <unistr.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_tree.h"
#include "main/run.h"
#include "platform/console/display_text.h"
#include "platform/console/doubles/scripted_console.h"
#include "platform/shared/dos_error.h"
#include "state/run_end.h"

namespace {

constexpr size_t kLargestInput = 2048;

struct Scenario {
  std::string flags;
  std::vector<std::string> arguments;
  std::vector<std::string> answers;
};

Scenario ReadScenario(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  Scenario scenario;
  size_t next = 0;
  if (!lines.empty() && !lines[0].empty() && lines[0][0] == '#') scenario.flags = lines[next++];
  for (; next < lines.size() && scenario.arguments.size() < 4; ++next) {
    scenario.arguments.push_back(lines[next]);
  }
  for (; next < lines.size() && scenario.answers.size() < 8; ++next) {
    scenario.answers.push_back(lines[next]);
  }
  return scenario;
}

bool Has(const std::string& flags, char flag) { return flags.find(flag) != std::string::npos; }

// The number after flag `f`, or 0.
int64_t FailingCall(const std::string& flags) {
  const size_t at = flags.find('f');
  if (at == std::string::npos) return 0;
  int64_t call = 0;
  for (size_t i = at + 1;
       i < flags.size() && i < at + 4 && std::isdigit(static_cast<unsigned char>(flags[i])); ++i) {
    call = call * 10 + (flags[i] - '0');
  }
  return call;
}

bool IsWord(const std::string& argument) {
  return argument.find_first_not_of(" \t") != std::string::npos;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Whether a word opens with a dash of any kind, behind characters that show
// as nothing (no-break and wide spaces, zero-width ones, joiners, marks of
// direction, the soft hyphen, the byte order mark), which past the third
// word makes it a mistyped option.
bool OpensWithDash(const std::string& word) {
  static const std::set<ucs4_t> kDashes = {'-',    0x02D7, 0x058A, 0x1806, 0x2010, 0x2011, 0x2012,
                                           0x2013, 0x2014, 0x2015, 0x2043, 0x207B, 0x208B, 0x2212,
                                           0x2796, 0x2E17, 0x2E1A, 0x2E3A, 0x2E3B, 0x2E40, 0x30A0,
                                           0x30FC, 0xFE31, 0xFE32, 0xFE58, 0xFE63, 0xFF0D, 0xFF70};
  size_t at = 0;
  while (at < word.size()) {
    ucs4_t c = 0;
    const int length =
        u8_mbtoucr(&c, reinterpret_cast<const uint8_t*>(word.data()) + at, word.size() - at);
    if (length <= 0) return false;
    const bool nothing = c == 0x00A0 || c == 0x00AD || c == 0x180E ||
                         (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
                         (c >= 0x205F && c <= 0x2064) || c == 0x3000 || c == 0xFEFF;
    if (!nothing) return kDashes.contains(c);
    at += static_cast<size_t>(length);
  }
  return false;
}

bool EndsInSeparator(const std::string& text) {
  return !text.empty() && (text.back() == '\\' || text.back() == '/');
}

// The host paths that the run may delete: the visible ordinary files of the
// deletion directory whose names stand in the reference listing, worked out
// from the words as the usage screen describes them, the paths looked up as
// typed. `all_asked` tells
// whether the run deletes without asking, `list_only` whether it only lists.
// The duplicates of the pair of host directories `reference` and
// `deletion`, whose reference names are `names`, and, with `recursive`, of
// each pair of their subdirectories of one name, directories on both sides,
// that is neither of the two named directories, at every depth, where the
// reference names are those that `last` (the last component of the
// reference pattern) takes.
void AddDuplicates(const FuzzTree& tree, const std::set<std::string>& names,
                   const std::string& last, const std::string& reference,
                   const std::string& deletion, bool recursive, const std::string& top_reference,
                   const std::string& top_deletion, std::set<std::string>& duplicates) {
  for (const std::string& name : names) {
    if (std::optional<std::string> file = tree.OrdinaryFile(deletion, name)) {
      duplicates.insert(*file);
    }
  }
  if (!recursive) return;
  for (const std::string& subdirectory : tree.Subdirectories(deletion)) {
    const std::optional<std::string> counterpart =
        tree.Subdirectory(reference, HostBaseName(subdirectory));
    if (!counterpart || subdirectory == top_reference || *counterpart == top_deletion) continue;
    AddDuplicates(tree, tree.ExpectedNames(*counterpart, last), last, *counterpart, subdirectory,
                  recursive, top_reference, top_deletion, duplicates);
  }
}

std::set<std::string> Duplicates(const FuzzTree& tree, const std::vector<std::string>& arguments,
                                 bool& all_asked, bool& list_only) {
  // Options ("--" words before a lone "--") fill no slot; an unknown one, a
  // help or a version request ends the run before anything is read, and so
  // does a word past the third that opens with a dash.
  std::vector<std::string> given;
  bool options_ended = false;
  bool null_paths = false;
  bool recursive = false;
  for (const std::string& argument : arguments) {
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && argument.starts_with("--")) {
      null_paths = null_paths || argument == "--null";
      if (argument == "--recursive") {
        recursive = true;
        continue;
      }
      if (argument != "--same-content" && argument != "--trash" && argument != "--null") return {};
    } else {
      if (!options_ended && given.empty() && argument == "-h") return {};
      if (given.size() >= 3 && OpensWithDash(argument)) return {};
      given.push_back(argument);
    }
  }
  std::vector<std::string> words(3);
  std::vector<std::string> typed(3);
  for (size_t slot = 0; slot < given.size() && slot < words.size(); ++slot) {
    if (!IsWord(given[slot])) continue;
    typed[slot] = given[slot];
    words[slot] = UpperAscii(given[slot]);
  }
  all_asked = words[2] == "/Y";
  list_only = words[2] == "/L";
  if (words[0].empty() || words[0] == "/?" || words[0] == "-?" || words[0] == "?") return {};
  // --null is refused in a run that would ask.
  if (null_paths && !all_asked && !list_only) return {};
  std::string reference = typed[0];
  std::string deletion = typed[1];
  if (deletion.empty() || deletion.find('*') != std::string::npos) return {};
  // A "." in the deletion directory is refused when it names no directory.
  const bool dotted = deletion.find('.') != std::string::npos;
  // A reference that names a directory is one, whatever its last four
  // characters, unless its last component holds wildcards.
  const std::string tail = reference.substr(reference.size() > 4 ? reference.size() - 4 : 0);
  const std::string last = SplitDosPattern(reference).last;
  const bool names_directory = last.find_first_of("*?") == std::string::npos &&
                               tree.ResolveDirectory(reference + '\\').has_value();
  if (tail.find_first_of(".*") == std::string::npos || names_directory) {
    if (!EndsInSeparator(reference)) reference += '\\';
    reference += "*.*";
  }
  if (!(deletion.size() == 2 && deletion[1] == ':') && !EndsInSeparator(deletion)) {
    deletion += '\\';
  }
  const std::optional<std::string> deletion_directory = tree.ResolveDirectory(deletion);
  if (dotted && !deletion_directory) return {};
  const std::optional<std::string> reference_directory =
      tree.ResolveDirectory(SplitDosPattern(reference).directory);
  if (!deletion_directory || !reference_directory) return {};
  if (*deletion_directory == *reference_directory) return {};
  std::set<std::string> duplicates;
  AddDuplicates(tree, tree.ExpectedListing(reference), SplitDosPattern(reference).last,
                *reference_directory, *deletion_directory, recursive, *reference_directory,
                *deletion_directory, duplicates);
  return duplicates;
}

// Whether the console shows `path`'s name where a deleted path stands: at a
// line's end, or before the question's tail; or, with --null, at the end of
// a path written apart.
bool Shown(const ScriptedConsole& console, const std::string& path) {
  const std::string& output = console.output();
  const std::string name = ::Shown(HostBaseName(path));
  return output.find(name + "\n") != std::string::npos ||
         output.find(name + " (Oui/Non/Tout) ?") != std::string::npos ||
         console.listed_paths().find("/" + HostBaseName(path) + '\0') != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return 0;
  const Scenario scenario = ReadScenario(data, size);
  const std::string working = Has(scenario.flags, 'o')   ? "/OTHER"
                              : Has(scenario.flags, 's') ? "/DEL/SUB"
                                                         : "/";
  const FuzzTree tree(working);
  MemoryFileSystem files;
  tree.Build(files);
  ScriptedConsole console(80, 25, Has(scenario.flags, 'r'), Has(scenario.flags, 'i'));
  for (const std::string& answer : scenario.answers) console.AddInput(answer);
  const int64_t failing_call = FailingCall(scenario.flags);
  if (failing_call > 0) files.FailCall(failing_call, kDeviceIoError);

  const std::set<std::string> before = tree.Present(files);
  const RunOutcome outcome = RunDupeZap(scenario.arguments, files, console);
  const std::set<std::string> after = tree.Present(files);

  FUZZ_CHECK(outcome.break_signal == 0, "no break was asked for");
  FUZZ_CHECK(outcome.exit_code == kExitSuccess || outcome.exit_code == kExitFailure ||
                 outcome.exit_code == kExitUsage,
             "the run ends through one of its ways");
  bool all_asked = false;
  bool list_only = false;
  const std::set<std::string> duplicates =
      Duplicates(tree, scenario.arguments, all_asked, list_only);
  std::set<std::string> deleted;
  for (const std::string& path : before) {
    if (!after.contains(path)) deleted.insert(path);
  }
  if (list_only) FUZZ_CHECK(deleted.empty(), "a list-only run deletes nothing");
  for (const std::string& path : deleted) {
    if (!duplicates.contains(path)) std::fprintf(stderr, "deleted: %s\n", path.c_str());
    FUZZ_CHECK(duplicates.contains(path), "only duplicates of the deletion directory go");
    FUZZ_CHECK(Shown(console, path), "every deleted file is shown");
  }
  if (failing_call > 0 && files.CallCount() >= failing_call) {
    const std::vector<Text> lines = console.OutputLines();
    // The first call holds the deletion directory, whose failure is raised
    // by the scan, after the banner: the checks of the reference may end the
    // run before that, with a message or a fatal line of their own.
    const bool checks_ended_first =
        failing_call == 1 && console.output().find("DupeZap 1.12") == Text::npos &&
        (outcome.exit_code == kExitUsage || (outcome.exit_code == kExitFailure && !lines.empty() &&
                                             lines.back().starts_with("ERREUR FATALE: ")));
    FUZZ_CHECK(
        checks_ended_first || (outcome.exit_code == kExitFailure && !lines.empty() &&
                               lines.back() == "ERREUR FATALE: Erreur d'E/S du périphérique."),
        "a failing service ends the run through the fatal line");
  }
  if (failing_call == 0 && list_only && outcome.exit_code == kExitSuccess) {
    for (const std::string& path : duplicates) {
      FUZZ_CHECK(Shown(console, path), "a list-only run shows every duplicate");
    }
  }
  if (failing_call == 0 && all_asked && outcome.exit_code == kExitSuccess) {
    FUZZ_CHECK(deleted == duplicates, "a clean /Y run deletes every duplicate");
  }
  return 0;
}
