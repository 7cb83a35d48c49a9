// Finding entries of a host directory, by reading it whole or by asking for
// one entry's status; host failures are turned into DosError.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/host/host_directory.h"
#include "platform/files/host/host_errors.h"
#include "platform/shared/text.h"

// The host names in `directory` that agree with `name` ignoring letter case
// (FoldCase), in byte order.
std::vector<std::string> NamesIgnoringCase(HostDirectory& directory, const Text& name,
                                           HostErrorMapping mapping);

// The host name that `name` stands for in `directory`: the entry of exactly
// that name when there is one, whatever it is; otherwise the one entry that
// agrees with it ignoring letter case. Nothing when no entry agrees, or
// several do and none exactly: the name is no guess.
std::optional<std::string> EntryNamed(HostDirectory& directory, const Text& name,
                                      HostErrorMapping mapping);

// The status of entry `name` itself (a link is not followed); nothing when
// there is no such entry. Other failures throw DosError through `mapping`.
std::optional<HostFileStatus> StatIfPresent(HostDirectory& directory, std::string_view name,
                                            HostErrorMapping mapping);

// Whether entry `host_name` is an ordinary file, a link not followed; a
// missing entry is not. Other failures throw DosError as a listing does. It
// sorts the names of a listing: a status the host holds will do, since
// every name is checked again before anything is done with it.
bool IsOrdinaryFileEntry(HostDirectory& directory, std::string_view host_name);

// Throws the DosError that `mapping` gives for a nonzero `error`; a call
// that a break cut short (EINTR) throws the BreakRequest instead.
void ThrowOnHostError(int error, HostErrorMapping mapping);
