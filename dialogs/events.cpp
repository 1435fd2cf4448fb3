// The event handlers of this subsystem, entered into the event registry.
#include "core/events.h"
#include "dialogs/background_polynomial_page.h"
#include "dialogs/block_choice_page.h"
#include "dialogs/element_table_page.h"
#include "dialogs/fit_background_page.h"
#include "dialogs/fit_finished_page.h"
#include "dialogs/fit_table_columns_page.h"
#include "dialogs/import_header_pages.h"
#include "dialogs/line_identification_page.h"
#include "dialogs/option_list_page.h"
#include "dialogs/quantification_page.h"
#include "dialogs/spectrum_choice_page.h"
#include "dialogs/style_pages.h"
#include "dialogs/transmission_pages.h"
#include "dialogs/window_choice_page.h"
#include "dialogs/window_texts_page.h"
#include "fit/window_fit.h"
#include "import/import_pages.h"
#include "pagekit/page.h"
#include "processing/poly_background.h"
#include "processing/transmission.h"

namespace sorvan {

void RegisterDialogEvents() {
  RegisterPageEvents();
  RegisterWindowChoiceEvents();
  RegisterSpectrumChoiceEvents();
  RegisterBlockChoiceEvents();
  RegisterImportHeaderEvents();
  RegisterFitFinishedPageEvents();
  RegisterBackgroundPolynomialPageEvents();
  RegisterFitBackgroundPageEvents();
  RegisterLineIdentificationEvents();
  RegisterOptionListPageEvents();
  RegisterStylePageEvents();
  RegisterQuantificationPageEvents();
  RegisterElementTablePageEvents();
  RegisterWindowTextsPageEvents();
  RegisterTransmissionPageEvents();
  RegisterFitTableColumnsPageEvents();
  // The fit finished page, shown by the fits.
  FitPageHooks().fitFinishedPage = ShowFitFinishedPage;
  // The pages that the background procedures and the fitted background's
  // set-up show.
  BackgroundPageHooks().polynomialPage = ShowBackgroundPolynomialPage;
  FitPageHooks().fitBackgroundPage = ShowFitBackgroundPage;
  // The pages of the transmission function's editor and its determination
  // from reference lines.
  TransmissionPageHooks().coefficientPage = ShowTransmissionCoefficientPage;
  TransmissionPageHooks().referenceIntensityPage = ShowReferenceIntensityPage;
  // The pages the import readers and the placing of their spectra ask on.
  ImportPages& importPages = ImportPageHooks();
  importPages.excitationEnergyPage = ShowExcitationEnergyPage;
  importPages.headerPage = ShowImportHeaderPage;
  importPages.parametersPage = ShowImportParametersPage;
  importPages.blockChoicePage = ShowBlockChoicePage;
  importPages.spectrumChoicePage = ShowSpectrumChoicePage;
}

}  // namespace sorvan
