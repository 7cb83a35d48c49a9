#include "platform/case_fold.h"

#include "platform/upper_case.h"

Text FoldCase(const Text& name) { return UpperCase(name); }

bool SameNameIgnoringCase(const Text& a, const Text& b) {
  return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}
