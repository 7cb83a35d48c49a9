// Reading every entry of a host directory in one go, host failures turned
// into DosError.
#pragma once

#include <functional>

#include "platform/host_directory.h"
#include "platform/host_errors.h"

void ReadAllEntries(HostDirectory& directory, HostErrorMapping mapping,
                    const std::function<void(const HostEntry&)>& visit);

// Throws the DosError that `mapping` gives for a nonzero `error`.
void ThrowOnHostError(int error, HostErrorMapping mapping);
