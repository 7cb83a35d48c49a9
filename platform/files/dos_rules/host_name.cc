/*
 * Judges a name by its first byte; an empty name is not visible.
 */
#include "platform/files/dos_rules/host_name.h"

bool IsVisibleName(std::string_view name) { return !name.empty() && name.front() != '.'; }
