#pragma once

#include "ui/controls/controls.h"
#include "ui/grid/string_grid.h"

namespace tavelmor {

/// The first and the last day of the fiscal year that the card's `year` stands for on the day `today`.
std::pair<QDate, QDate> FiscalYearAround(int year, int firstMonth, QDate today);

/// An account's monthly totals in one year or in all, and the way to its sub-ledger.
class AccountBalancePanel : public TFrame {
public:
    AccountBalancePanel();

    void ShowAccount(const QString& account);

private:
    void FillYears();
    void ShowTotals();
    void btnmuavinClick();

    QString account_;
    TKovComboBox& cbYillar = Add<TKovComboBox>("cbYillar", {.Width = 14});
    TKovBitButton& btnmuavin = Add<TKovBitButton>("btnmuavin", "Muavin Raporu", nbtnReport);
    TStrGrid& sgToplamlar = Add<TStrGrid>("sgToplamlar");
};

} // namespace tavelmor
