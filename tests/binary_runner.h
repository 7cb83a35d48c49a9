// Runs the real dupezap binary as a child process, with its standard input
// fed from a text (or closed, or /dev/null) and its standard output and error
// captured, and tells how it ended.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct BinaryRun {
  std::string out;     // standard output, as written
  std::string err;     // standard error
  int exit_code = -1;  // when it exited
  int signal = 0;      // when it was killed by a signal
};

// Variables set in a child's environment, as (name, value).
using Environment = std::vector<std::pair<std::string, std::string>>;

struct BinaryOptions {
  std::string directory;             // working directory; empty: the test's
  std::optional<std::string> input;  // standard input; nothing: /dev/null
  std::string output_file;           // when set, standard output goes there
  bool as_ordinary_user = false;     // run as TheOrdinaryUser() (ordinary_user.h)
  Environment environment;           // set last (the locale is C.UTF-8 otherwise)
  // When set, the run is that of dupezap_walks with this walk of trees
  // ("one", "several", "several=N": main/walk_choice_main.cc).
  std::string walk;
};

// The path of the dupezap binary under test.
const std::string& DupezapPath();

// The path of dupezap_walks, dupezap with the walk of trees chosen by its
// first argument, from the same build.
const std::string& DupezapWalksPath();

// In a child process: becomes `binary` with these arguments, in the locale
// C.UTF-8 unless `environment` (set last) says otherwise (exit 127 when it
// cannot).
[[noreturn]] void ExecProgram(const std::string& binary, const std::vector<std::string>& arguments,
                              const Environment& environment = {});

// The same as TheOrdinaryUser() (ordinary_user.h) when the suite runs as
// root. The program is opened before root is left, so that it runs even from
// a folder that user cannot reach (a build under /root).
[[noreturn]] void ExecProgramAsOrdinaryUser(const std::string& binary,
                                            const std::vector<std::string>& arguments,
                                            const Environment& environment = {});

// In a child process: makes the open descriptor `fd` the descriptor
// `target` and closes `fd`; exits 125 when `fd` is not open.
void PlaceDescriptor(int fd, int target);

// The same with the dupezap binary under test.
[[noreturn]] void ExecDupezap(const std::vector<std::string>& arguments,
                              const Environment& environment = {});

// The lines of an output, without their line ends.
std::vector<std::string> Lines(const std::string& text);

BinaryRun RunDupezap(const std::vector<std::string>& arguments, const BinaryOptions& options = {});
