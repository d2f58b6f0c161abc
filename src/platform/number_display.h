#pragma once

#include <array>

class QWidget;

namespace tavelmor {

/// What a number stands for, which decides the decimals it is shown with.
enum TNDSType {
    ndstNone,
    ndstMiktar,      ///< Quantity.
    ndstOran,        ///< Rate.
    ndstTutar,       ///< Amount.
    ndstDovTutar,    ///< Amount in a foreign currency.
    ndstFirmaDovTut, ///< Amount in the company's currency.
    ndstFiyat,       ///< Price.
    ndstKur,         ///< Exchange rate.
    ndstDovFiyat,    ///< Price in a foreign currency.
};

enum TNDSOndalikTipi {
    notTamGoster,     ///< All decimals are shown.
    notSifirGosterme, ///< Trailing zeros are dropped.
};

/// Decimal places, indexed by `TNDSType`.
using TNDSVal = std::array<short, 9>;

/// How a user wants numbers shown in a program.
struct NumberDisplay {
    TNDSVal places = {2, 2, 2, 2, 2, 2, 2, 4, 2};
    TNDSOndalikTipi kind = notTamGoster;
};

/// The service that knows the settings of the program in whose window a control lies.
struct NumberDisplaySettings {
    virtual ~NumberDisplaySettings() = default;
    /// Without a control: those of the running program.
    virtual NumberDisplay For(const QWidget* control) = 0;
};

} // namespace tavelmor
