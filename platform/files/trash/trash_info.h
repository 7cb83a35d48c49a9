// What a freedesktop.org trash holds about one trashed file: the name it gets
// in the trash's files/ folder, and the text of its info/NAME.trashinfo.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// `bytes` with every byte escaped as %XX (upper-case hexadecimal) but the
// letters and digits of ASCII, "-_.!~*'()" and "/", as URLs escape paths:
// a name's own bytes, invalid UTF-8 included, survive any reader.
std::string PercentEncoded(std::string_view bytes);

// The `attempt`-th name (1, 2, ...) that the file `name` may take in the
// trash: the name itself, then "NAME.2", "NAME.3", ... The name is cut short
// where its info file's name would pass the 255 bytes that a name may have:
// never inside a well-formed UTF-8 character, anywhere among bytes that are
// none.
std::string TrashEntryName(std::string_view name, uint64_t attempt);

// The info file's name for the trashed file's `entry_name`.
std::string TrashInfoName(std::string_view entry_name);

// The info file's text: the [Trash Info] group, Path= with `encoded_path`
// (already percent-encoded) and DeletionDate= with `deletion_date`
// (YYYY-MM-DDThh:mm:ss, local time).
std::string TrashInfoText(std::string_view encoded_path, std::string_view deletion_date);
