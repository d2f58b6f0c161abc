#pragma once

#include "core/db/rows.h"

#include <QHash>

#include <array>

namespace tavelmor {

enum class InvoiceSide { Other = -1, Sales, Purchase };

/// What governs the commercial documents of one side. invoice_parameters.txt lists the fields:
/// `parameters["KDV_DH"]`, `parameters.Is("EFATUYGULANSIN")`.
class PARAM {
public:
    /// By name in any case; one that is not listed is an error. Null for a field that was not filled.
    const Variant& operator[](const QString& field) const;
    /// Whether it is "E", or true.
    bool Is(const QString& field) const;
    void Set(const QString& field, const Variant& value);

private:
    QHash<QString, Variant> values_;
};

struct FaturaParametreleri {
    PARAM sales;
    PARAM purchase;
};
/// -1 stands for the session's branch.
FaturaParametreleri GetFaturaParametreleri(int branch = -1);
/// Of purchase requests, purchase quotations, sales requests and sales quotations.
std::array<PARAM, 4> GetEkFaturaParametreleri();
/// From a side's parameter row and the other modules' parameters, which are read also when there is no such row.
PARAM FaturaParametreDoldur(const DbRow& row, InvoiceSide side);

} // namespace tavelmor
