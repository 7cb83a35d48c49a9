// The freedesktop.org trash (Trash specification 1.0) over the host: which
// trash the files of a held directory go to, made as needed, and the move of
// one file into it, its info file first.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"
#include "platform/files/host/host_directory.h"
#include "platform/files/resolved_directory.h"

class HostTrash : public HeldTrash {
 public:
  HostTrash(std::unique_ptr<HostDirectory> files, std::unique_ptr<HostDirectory> info,
            Text location, std::string path_prefix)
      : files_(std::move(files)),
        info_(std::move(info)),
        location_(std::move(location)),
        path_prefix_(std::move(path_prefix)) {}

  const Text& location() const override { return location_; }
  HostDirectory& files() { return *files_; }
  HostDirectory& info() { return *info_; }
  // What each Path= starts with: the directory's path, percent-encoded,
  // absolute for the home trash and relative to the top directory for the
  // trash of a mount, with a closing "/"; empty for the top directory itself.
  const std::string& path_prefix() const { return path_prefix_; }

 private:
  std::unique_ptr<HostDirectory> files_;
  std::unique_ptr<HostDirectory> info_;
  Text location_;
  std::string path_prefix_;
};

// The trash for the files of `directory`. A trash that cannot be found or made:
// DosError kTrashFailure with its detail.
std::shared_ptr<HostTrash> OpenTrashFor(Host& host, ResolvedDirectory& directory);

// Moves entry `name` of `directory` into `trash` under the first free name: the
// info file made exclusively and written whole, then the entry renamed from the
// held directory without replacing anything; when the rename fails the info
// file is removed again. The entry gone meanwhile: DosError kFileNotFound; any
// other refusal: kTrashFailure with its detail.
void MoveIntoTrash(Host& host, HostTrash& trash, ResolvedDirectory& directory,
                   std::string_view name);
