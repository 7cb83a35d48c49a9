/*
 * Folds through UpperCase, so both share one set of case rules.
 */
#include "platform/case_fold.h"

#include "platform/upper_case.h"

Text FoldCase(const Text& name) { return UpperCase(name); }
