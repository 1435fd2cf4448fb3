// The Transmission menu (see shell/menu_transmission.h).
#include "shell/menu_transmission.h"

#include "core/model.h"
#include "dialogs/transmission_pages.h"
#include "fit/transmission_editor.h"

namespace sorvan {

void OnTransmissionReference(int command) { RunTransmissionReferenceCommand(command); }

void OnEditTransmission(int) { RunEditTransmissionCommand(); }

void OnTransmissionFromLines(int) { ShowReferenceIntensityPage(G.CurrentWindow); }

}  // namespace sorvan
