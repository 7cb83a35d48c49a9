// The options of the host's own kind ("--" words of the command line), as the
// typed values that the stages of a run read.
#pragma once

struct HostOptions {
  // --same-content: a file is a duplicate only when its reference copy is an
  // ordinary file of the same size and the same bytes.
  bool same_content = false;
  // --trash: duplicates go to the trash instead of being deleted for good.
  bool trash = false;
  // --recursive: the subdirectories of the deletion directory too, each
  // paired with the reference's subdirectory of the same name, at every
  // depth.
  bool recursive = false;
  // --null (with /Y or /L only): the standard output carries the host path of
  // each file listed or taken away, each followed by a NUL, and nothing else;
  // every text goes to the error stream.
  bool null_paths = false;
};
