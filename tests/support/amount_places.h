#pragma once

#include "platform/number_display.h"

namespace tavelmor {

/// A user who sees the amounts with that many decimals; serve it with `ScopedService<NumberDisplaySettings>`.
class AmountPlaces : public NumberDisplaySettings {
public:
    explicit AmountPlaces(short places) { display_.places[ndstTutar] = places; }
    NumberDisplay For(const QWidget*) override { return display_; }

private:
    NumberDisplay display_;
};

} // namespace tavelmor
