#pragma once

// The arithmetic of the VAT return's pages: the totals that follow from the grids' sums and the entered amounts, the
// amounts of the deliveries registered for export, and the result accounts. Every amount is held by the name of the
// field that shows it (a grid's sum that no field shows, by its column's name), and each step works from the rounded
// amounts of the steps before it, as the window shows them.

#include "platform/decimal.h"

#include <QString>

#include <map>

namespace tavelmor {

/// The amounts of a return by their fields' names; a name that is missing counts as 0.
class Kdv1Tutarlar {
public:
    explicit Kdv1Tutarlar(int decimals = 2) : decimals_(decimals) {}

    Decimal operator[](const QString& name) const;
    /// Rounded to the window's amount decimals.
    void Set(const QString& name, Decimal value);
    const std::map<QString, Decimal>& All() const { return values_; }

    /// Every computed amount, each after those it depends on: the base totals, the exemption totals and the
    /// consideration, the export amounts (non-deferrable VAT, the refund at export, the difference of the VAT borne),
    /// and the result accounts, which read the export amounts of this run.
    void Hesapla();
    /// From version 40 on the deductions are the other deductions and those carried from the previous period, which
    /// `Hesapla` works out first.
    void DigerIndirimlerle() { digerIndirimler_ = true; }

    // The steps, in the order `Hesapla` takes them.
    void IndirimleriHesapla();
    void MatrahToplamlariniHesapla();
    void IstisnaToplamlariniHesapla();
    void TeslimVeHizmetBedeliHesapla();
    void TecilEdilemeyenKDVHesapla();
    void IhracKaydiylaTeslimleriHesapla();
    void ToplamlariHesapla();

private:
    int decimals_;
    bool digerIndirimler_ = false;
    std::map<QString, Decimal> values_;
};

} // namespace tavelmor
