// The event handlers of this subsystem, entered into the event registry,
// and the words of the numbered messages for what the platform refuses.
#include "core/events.h"

#include "core/messages.h"
#include "core/model.h"
#include "platform/dialogs.h"

namespace sorvan {

void RegisterCoreEvents() {
  // A file whose name holds a backslash, or that is no plain file: the
  // message says why, naming it as this system writes it.
  plat::SetUnusableNameHook(ShowUnusableFileMessage);
}

}  // namespace sorvan
