// The one record of state that the main program and its procedures share
// for the whole run. Every field starts empty or zero.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/shared/text.h"

struct RunState {
  Text DelPrefix;   // turns a bare name of the deletion listing into a path
  Text RefPattern;  // lists the reference names
  Text DelPattern;  // lists the whole deletion directory
  // The same two patterns spelt as typed, which the directories and the
  // reference names are looked up by; the upper-cased ones above are shown.
  Text TypedRefPattern;
  Text TypedDelPattern;
  std::array<Text, 3> Params;       // slots 1 to 3 as printed; slot 3 is the option slot
  std::array<Text, 3> TypedParams;  // the same slots as typed: the argument's own bytes
  Text CurrentName;                 // the full path of the duplicate in hand
  int64_t DeletedCount = 0;         // files deleted and gone
  int64_t ErrorCount = 0;           // deletions after which the file was still listed
  int64_t ListedCount = 0;          // duplicates shown by a list-only run
  int64_t DifferentCount = 0;       // kept: contents not those of the reference copy
  int64_t UncomparedCount = 0;      // kept: contents that could not be read
  int64_t UnwalkedCount = 0;        // subdirectories left unread or unlocked
  int64_t UncertainCount = 0;       // kept: maybe its reference copy seen in another view
  Text Answer;                      // the answer's first character, or a blank
};

// Slot 3 holds exactly "/Y" (typed in either case): delete without asking.
inline bool DeletesWithoutAsking(const RunState& state) { return state.Params[2] == "/Y"; }

// Slot 3 holds exactly "/L" (typed in either case): show each duplicate that
// a run with /Y would delete, and delete nothing.
inline bool ListsOnly(const RunState& state) { return state.Params[2] == "/L"; }

// The bare name of the duplicate in hand: CurrentName behind DelPrefix.
inline std::string_view CurrentBareName(const RunState& state) {
  return std::string_view(state.CurrentName).substr(state.DelPrefix.size());
}
