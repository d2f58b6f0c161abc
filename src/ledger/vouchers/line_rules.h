#pragma once

// What voucher entry asks of a line's account, codes, description and VAT.

#include "ledger/posting/voucher.h"

#include <vector>

namespace tavelmor {

/// What the chart says about the account of a line.
struct LineAccount {
    bool exists = false;
    bool isDetail = false;
    QString name;
    /// The parameters demand a reference code for accounts of its type.
    bool needsReference = false;
    bool takesQuantity = true;
    /// 0 for the local one.
    int currency = 0;
    bool followsCurrentAccounts = false;
    bool isInflationDifference = false;

    static LineAccount Read(const QString& code);
};

bool ReferenceExists(const QString& code);
/// A project that takes lines: a heading of other projects takes none, as a group account takes none.
bool ProjectExists(const QString& code);

/// Whether a line in that currency also has its amount as one in the company's currency.
bool FirmaDovizUygulanirMi(int currency);
/// Whether an opening voucher has its amounts in the company's currency typed.
bool OpeningTakesCompanyCurrency();
/// Whether the lines of the IFRS voucher are all in the company's currency.
bool UfrsFisDovizKontrol(const VoucherKey& key);

/// The standard description that "A0" to "A9" stands for.
std::optional<QString> StandardDescription(const QString& typed);

/// A whole number from 1 to 99, in digits only.
std::optional<int> ParseVatRate(const QString& text);

/// "F18" in a description says that the amount includes VAT at that rate; "K18" asks for the VAT of the line before.
struct VatShortcut {
    enum Kind { Invoice, VatLine } kind;
    int rate;

    static std::optional<VatShortcut> Parse(const QString& typed);
};

/// The part of `gross` that is not VAT.
Decimal VatBase(Decimal gross, int rate, int places);

/// The VAT that was split off a voucher's lines, for its first five rates.
class VatByRate {
public:
    struct Slot {
        int rate;
        Decimal amount;
    };

    void Add(int rate, Decimal amount);
    const std::vector<Slot>& Slots() const;

private:
    std::vector<Slot> slots_;
};

} // namespace tavelmor
