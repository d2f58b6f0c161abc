#pragma once

// What nearly every window needs. See docs/guide/controls.md.

#include "platform/widgets/layout.h"
#include "platform/widgets/menu.h"
#include "ui/controls/buttons.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/db_edit.h"
#include "ui/controls/edit.h"
#include "ui/controls/link_label.h"
#include "ui/controls/lookup_button.h"
#include "ui/controls/period_edits.h"
#include "ui/controls/radio_group.h"
