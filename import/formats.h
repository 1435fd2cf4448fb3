// The import formats: each file format has an even code c (ImportFormat);
// c + 1 marks the re-reading of a window's source without a dialog. Each
// format's row stands in its reader's own file, beside the reader: its code,
// its menu command and item, its reader and how a window's source in it is
// read again. import/formats.cpp holds the one table of pointers to the rows;
// the import commands, the menu bar and a project load take every format
// from it.
#pragma once
#include <span>
#include <string>

#include "core/model_codes.h"

namespace sorvan {

// Where a format's menu item stands: File > Import, or the Transmission menu
// (the parameter file of a transmission function read as a spectrum).
enum class ImportItemPlace : unsigned char { ImportPopup, TransmissionMenu };
// The group of language texts that holds the item's text.
enum class ImportItemGroup : unsigned char { MenuTexts, LabelTexts };

struct ImportMenuItem {
  ImportItemPlace place = ImportItemPlace::ImportPopup;
  ImportItemGroup group = ImportItemGroup::LabelTexts;
  int text = 0;                  // index in its group
  bool separatorBefore = false;  // a separator line above the item
};

struct ImportFormatInfo {
  int code = 0;
  const char* name = "";
  int command = 0;  // the menu command that imports this format
  // A name a file of this format has: its usual extension, the first file of
  // a numbered set, an INF file that names its ASC file. The fuzzing of the
  // imports writes its input under it.
  const char* typicalFileName = "spectrum.dat";
  ImportMenuItem item;
  // What reading a window's source in this format again needs besides its
  // reader (ReadSourceAgain). Before the reader, for window w; nullptr when
  // nothing is needed:
  void (*prepareReread)(int w) = nullptr;
  // A depth profile: the ImportMode the reader leaves for one, the number of
  // its regions the reader found, and the reader of the regions that
  // ChosenDepthBlocks names (BlockCount set). nullptr: the format has none.
  const char* depthProfileMode = nullptr;
  int (*depthProfileRegions)() = nullptr;
  void (*readDepthProfileRegions)(int w) = nullptr;
  // The reader: for w = 0 with ImportFormat[0] = code a new file, asked for
  // by the import command `command`; for w with ImportFormat[w] = code + 1
  // the window's source again without a dialog (`command` 0). nullptr while
  // the format has no reader.
  void (*reader)(int w, int command) = nullptr;
};

// A row's reader for a format whose reader needs no command.
template <void (*Read)(int w)>
void ReaderWithoutCommand(int w, int /*command*/) {
  Read(w);
}

// Every format's row, in the order of the menu items.
std::span<const ImportFormatInfo* const> ImportFormats();
// The entry of a format code (even or odd); nullptr for an unknown code.
const ImportFormatInfo* FindImportFormat(int code);
// The largest ImportFormat value a window may hold: the re-reading mark of
// the highest format code in the table.
int HighestImportFormatValue();
// The entry whose menu command is `command`; nullptr for another command.
const ImportFormatInfo* FindImportCommand(int command);
// The format whose depth profile the store holds (ImportMode its depth-profile
// mode); nullptr when it holds none.
const ImportFormatInfo* DepthProfileFormatRead();

// Runs the reader of `code` (even or odd) for window w, started by the import
// command `command` (0: none, as when a window's source is read again); false
// when the format has no reader.
bool RunImportReader(int code, int w, int command = 0);

// Reads the source of window w again (ImportFormat[w] = code + 1, no dialog,
// nothing placed); for a depth profile also the regions that the window's
// block list names. False when the format has no reader.
bool ReadSourceAgain(int code, int w);

// The two-character block numbers of a block list ("character 2k" starts
// block k, k = 1..count) into ChosenDepthBlocks[1..count]: the regions of a
// depth profile that a window's source names (SourceBlockList).
void DecodeBlockList(const std::string& list, int count);

}  // namespace sorvan
