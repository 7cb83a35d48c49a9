// The program's texts in the user's language, through gettext (the text
// domain dupezap). The French texts in the code are the source texts: every
// literal the program shows is written Tr("...") (TrPlural for the words
// after a count, TrIn for a text that needs a context to be translated, such
// as one letter) so that xgettext finds it, and each comes back unchanged
// wherever no catalogue applies: C, POSIX, C.UTF-8 and French. Every such
// text has its English form in po/en.po (a test checks it).
#pragma once

#include <libintl.h>

#include <cstdint>
#include <initializer_list>

#include "platform/shared/text.h"

inline constexpr char kTextDomain[] = "dupezap";

inline Text Tr(const char* french) { return dgettext(kTextDomain, french); }

// The words for `count` things: `french_one` and `french_many` are the same
// in French ("fichier(s)"), the catalogue's language has its own forms.
inline Text TrPlural(const char* french_one, const char* french_many, uint64_t count) {
  return dngettext(kTextDomain, french_one, french_many, static_cast<unsigned long>(count));
}

// The text in the sense that `context` gives it (msgctxt in the catalogue).
Text TrIn(const char* context, const char* french);

// A text marked for the catalogue where it stands (in a table), translated
// later with Tr on its value.
constexpr const char* TrNoop(const char* french) { return french; }

// `pattern` (a translated text) with each "%s" replaced by the next of
// `values`, taken as they are, and "%%" by "%": the words of a language can
// stand on either side of a path.
Text Filled(const Text& pattern, std::initializer_list<Text> values);

// Chooses the language of the texts as the user's locale says (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), with the catalogues next to the program
// (<program's folder>/../share/locale), in UTF-8. Called at the start of
// the program, before any text is shown.
void UseTheUsersLanguage();
