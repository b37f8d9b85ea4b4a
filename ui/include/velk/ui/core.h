#pragma once
// The core of the form framework: everything but the data-aware controls and
// the picture box (velk/ui/ui.h adds those).
#include "velk/ui/application.h"
#include "velk/ui/bit_btn.h"
#include "velk/ui/component.h"
#include "velk/ui/control.h"
#include "velk/ui/events.h"
#include "velk/ui/font.h"
#include "velk/ui/form.h"
#include "velk/ui/layout.h"
#include "velk/ui/list_controls.h"
#include "velk/ui/menu.h"
#include "velk/ui/message_box.h"
#include "velk/ui/page_control.h"
#include "velk/ui/shell.h"
#include "velk/ui/std_controls.h"
#include "velk/ui/strings.h"
#include "velk/ui/timer.h"
