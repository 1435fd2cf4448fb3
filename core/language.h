// The language file: every text the program shows, five language slots each.
#pragma once

#include <string>

#include "platform/files.h"

namespace sorvan {

// A language file that was read, but not whole in its layout: a text cut at
// a comma, a group with a line missing or one too many, a file that ends
// before its last text. what() says where, in the words of the language
// chosen, for the message that names the file; the texts outside the fault
// were read.
class LanguageFileFault : public plat::FileError {
 public:
  using plat::FileError::FileError;
};

// Reads `LanguageFilePath` and keeps, for each text, the field of slot
// `LanguageIndex` (0..4). The file is one text field a line (a comma also
// ends a field); each group follows a separator line that names it
// ("----- MenuTexts 1 to 110 -----"). The layout is told by the separators:
// each group is read from its own separator, so a fault stays in its group,
// and the group sizes between them tell the layout with room
// (core/language_sizes.h) from the layout before the groups had room (89,
// 17, 129, 20 and 220 texts). A file whose separators name no group is told
// by its field count. A comma cuts its text there and the rest of its line
// is dropped, so that no later text moves; lines after the last text are
// ignored. With an index above 4 the file is read and no text changes.
// Nothing is cleared first: a text changes only when its field is read. A
// missing file throws plat::FileError and changes nothing; a fault keeps the
// texts read and throws LanguageFileFault once the whole file is read.
void ReadLanguageFile();

}  // namespace sorvan
