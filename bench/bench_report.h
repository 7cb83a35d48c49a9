// The benchmark's figures and what it prints of them: per file system, the
// table of medians and peaks of the four programs with dupezap's ratios to
// the other three, the growth from 100,000 to 1,000,000 files, and the
// targets.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "bench/samples.h"

// The large level, 1,000,000 files per directory: the table's growth
// t(1M)/t(100k) is taken against it, and the driver runs it (and any larger
// size) fewer times, without checking dupezap's output there.
constexpr size_t kLargeFiles = 1000000;

// kChecked: the minimal program making the calls of dupezap's checks too.
enum class Program { kDupezap, kMinimal, kChecked, kPipeline };
constexpr Program kPrograms[] = {Program::kDupezap, Program::kMinimal, Program::kChecked,
                                 Program::kPipeline};
const char* ProgramName(Program program);

// The timed runs of the four programs in one mode at one size on one file
// system.
struct Measurement {
  std::string file_system;                // what the table calls it: "tmpfs", "disk"
  std::string mode;                       // "/Y" or "prompt"
  size_t files = 0;                       // N, files in each directory
  Samples samples[std::size(kPrograms)];  // by Program
  std::string failure;                    // why dupezap was not (fully) measured
  bool too_slow = false;                  // a run of dupezap timed out, here or before

  Samples& of(Program program) { return samples[static_cast<int>(program)]; }
  const Samples& of(Program program) const { return samples[static_cast<int>(program)]; }
};

// Prints, for each file system, one line per program and measurement, then
// t(1M)/t(100k) of each program per mode.
void PrintTable(const std::vector<Measurement>& measurements);

// Prints PASS, FAIL or SKIP for each target at 100,000 files on each file
// system (prompt mode only reported); true when nothing failed.
bool CheckBar(const std::vector<Measurement>& measurements);
