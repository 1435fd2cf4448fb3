// Reverting a spectrum window to its measured values, and bringing a
// window's source file back into the imported store.
#pragma once

namespace sorvan {

// Makes the imported store hold window w's source, reading its file again
// (without a dialog) when another file or block list was read since. True
// when the store holds w's source afterwards. When the file cannot be read,
// the user is told once, naming it: message 8 when it is gone, the no-plain-
// file message for a folder or device, message 3 when it is there but not
// readable, or only what the reader already said. The store then counts as
// holding no file and the caller must stop: its values may belong to no
// window at all.
bool ReloadSourceData(int w);

// Throws away all processing of single-spectrum window w: default peak table,
// no labels, reset state, the whole spectrum as region, no background, the
// measured values again, and the spectrum's name as the caption (no fit's
// statistics). Other window kinds are left as they are; a source that cannot
// be read leaves the window's spectrum as it was.
void RevertSpectrum(int w);

}  // namespace sorvan
