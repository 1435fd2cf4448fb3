// The pages an import asks on (see import_pages.h).
#include "import/import_pages.h"

namespace sorvan {

ImportPages& ImportPageHooks() {
  static ImportPages pages;
  return pages;
}

}  // namespace sorvan
