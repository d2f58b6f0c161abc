#pragma once

// How many decimals a user sees, for any thread. A window's own come from `GetControlNDSVal`.

#include "platform/number_display.h"

namespace tavelmor {

/// The special parameters ONDALIK/MIKTAR, ORAN, TUTAR, DOVTUTAR, FIRMADOVTUT, FIYAT, KUR and DOVFIYAT give the places,
/// and ONDALIK/SIFIRGOSTERME drops trailing zeros. The section "ONDALIK_<user>" goes before that, and within each a
/// name such as "TUTAR_12_4", for one program, before the plain one.
NumberDisplay GetNumberDisplay(int user, int module, int program);

/// `GetNDSVal()[ndstTutar]`: the session's user in the running program.
TNDSVal GetNDSVal();
TNDSVal GetNDSVal(int user, int module, int program);
TNDSOndalikTipi GetNDSOndalikTipi(int user, int module, int program);
/// Those of the program in whose window the control lies.
TNDSVal GetControlNDSVal(const QWidget* control);
TNDSOndalikTipi GetControlNDSOndalikTipi(const QWidget* control);

} // namespace tavelmor
