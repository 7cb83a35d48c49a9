// Texts as the program's logic handles them: byte strings, UTF-8 as the host
// writes names, paths, the command line and typed answers, compared byte for
// byte. A text may hold bytes that are not valid UTF-8 (a name from disk can
// hold anything); the console shows those as display_text.h says. The empty
// text ends only the services' running listing (FileSystem::ListFirst and
// ListNext); a listing object ends with no text at all (listing.h).
#pragma once

#include <string>

using Text = std::string;
