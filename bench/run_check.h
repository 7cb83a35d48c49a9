// What a right run leaves behind: the files left in ROOT/REF and ROOT/DEL,
// and the lines that dupezap printed. Each check gives the empty text when
// all is right, else what is wrong, in a few words.
#pragma once

#include <string>

#include "bench/bench_names.h"

// The very names left in DEL: exactly the non-shared ones when the run
// `deletes` (case twins included), all of them otherwise.
std::string CheckNamesLeft(const std::string& root, const BenchNames& names, bool deletes);

// Every reference name still in REF, and nothing else.
std::string CheckReferenceIntact(const std::string& root, const BenchNames& names);

// dupezap's whole output: one deleted path per shared name (`shared` of them) and the count of
// deleted files when it `deletes`; otherwise one question per shared name and
// the line that says nothing was deleted. No error line in either.
std::string CheckOutput(const std::string& output, size_t shared, bool deletes);
