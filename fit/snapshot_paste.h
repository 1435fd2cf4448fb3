// Pasting the snapshot file (processing/snapshot.h) into a new window. The
// paste stands beside the fit because a snapshot of a fitted window brings its
// fit, which the paste evaluates again.
#pragma once

namespace sorvan {

// The whole paste: the lowest free window (message 1 when none), the
// snapshot read into it, columns stored, the window opened and a stored fit
// evaluated again without iterating; the new window becomes current. Returns
// the window, or 0 when nothing was pasted.
int PasteSpectrumSnapshot();

}  // namespace sorvan
