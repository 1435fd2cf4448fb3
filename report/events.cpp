// The event handlers of this subsystem, entered into the event registry.
#include "core/events.h"
#include "fiterrors/pages/error_pages.h"
#include "report/export_table.h"
#include "report/fit_report.h"
#include "report/fit_tables.h"
#include "report/print_pages.h"

namespace sorvan {

void RegisterReportEvents() {
  RegisterPrintPageEvents();
  RegisterExportPageEvents();
  // The print and export buttons of the error pages.
  ErrorReportHooks().print = PrintFitErrorReport;
  ErrorReportHooks().exportTable = [](int w) { ExportFitTableWithColumnsPage(true, w); };
}

}  // namespace sorvan
