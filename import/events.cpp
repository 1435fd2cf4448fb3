// The event handlers of this subsystem, entered into the event registry. The
// import has none of its own: its pages stand in dialogs/, and the reader
// that brings a window's source back (ReadSourceAgain) is set by the
// processing subsystem, whose revert and reload use it.
#include "core/events.h"

namespace sorvan {

void RegisterImportEvents() {}

}  // namespace sorvan
