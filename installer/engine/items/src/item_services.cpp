/*
 * One process-wide ItemServices record, created empty on first use.
 */
#include "velk/installer/item_services.h"

namespace velk::installer {

ItemServices& Items() {
  static ItemServices services;
  return services;
}

}  // namespace velk::installer
