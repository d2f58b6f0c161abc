#pragma once

#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

#include <array>

namespace tavelmor {

/// The VAT of a voucher by rate. Its owner keeps it, writes the captions, and shows it on demand.
class TTavKDVForm : public TKovForm {
public:
    static constexpr int kRateCount = 5;

    explicit TTavKDVForm(const ProgramContext& context = {});

    /// "1. %" to "5. %", and "0" everywhere.
    void Reset();

    /// "oran1" to "oran5", and "tutar1" to "tutar5".
    std::array<TLabel*, kRateCount> oran{};
    std::array<TLabel*, kRateCount> tutar{};
    TLabel& toplamtutar = Add<TLabel>("toplamtutar");

private:
    TKovBitButton& tamambtn = Add<TKovBitButton>("tamambtn", 402, nbtnOk);
};

} // namespace tavelmor
