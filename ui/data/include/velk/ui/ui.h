#pragma once
// The whole form framework: the core, the data-aware controls and the picture box.
#include "velk/ui/core.h"
#include "velk/ui/data_source.h"
#include "velk/ui/db_controls.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/image.h"
