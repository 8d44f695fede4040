// Qt's own texts (the standard buttons of message boxes, the file chooser) in
// the interface's language, from Qt's translation files (Debian
// qt6-translations-l10n).
#pragma once

#include <string>

namespace platform {

// Replaces the Qt translation in use by the one for `locale` ("ru"); an empty
// locale or "en" goes back to Qt's built-in English. False when the files for
// the locale are not installed (Qt's texts then stay English).
bool UseQtTranslations(const std::string& locale);

} // namespace platform
