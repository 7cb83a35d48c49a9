// Where a benchmark driver's programs and trees live: the folder of the
// running program, the dupezap it measures, and a scratch folder of its own removed with all it
// holds.
#pragma once

#include <string>

// The folder that holds the running program (and the benchmark's tools).
std::string ProgramDirectory();

// The dupezap to measure: `named` when given, else $DUPEZAP when set, else
// the one built beside the benchmark's tools in `tools`.
std::string DupezapPath(const std::string& named, const std::string& tools);

// A new folder under `place` named `prefix` and six random characters,
// removed with all it holds when this goes; a failure to remove it is told
// on stderr after `program`'s name.
class ScratchDirectory {
 public:
  ScratchDirectory(const std::string& place, const std::string& prefix, std::string program);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string program_;
};
