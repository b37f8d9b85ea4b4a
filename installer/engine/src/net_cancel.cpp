/*
 * Defines one process-wide volatile flag that starts false and is set elsewhere.
 */
#include "velk/installer/net_cancel.h"

namespace velk::installer {

volatile bool NetCancelRequested = false;

}  // namespace velk::installer
