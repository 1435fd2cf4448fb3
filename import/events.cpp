// The event handlers of this subsystem, entered into the event registry. The
// import has none of its own: its pages stand in dialogs/, which sets them
// into ImportPageHooks (import/import_pages.h) at start-up, and the parts of
// a project load that other subsystems carry out are set by those
// (ProjectLoadHooks, import/project_load_steps.h).
#include "core/events.h"

namespace sorvan {

void RegisterImportEvents() {}

}  // namespace sorvan
