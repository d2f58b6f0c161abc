#pragma once

// The body of a withholding VAT return of version 16 for the gateway: its period and tax office, the capacity in
// which it is given, its preparer, the three lists of the annexes and the sellers' report, each of their non-blank
// rows, when any of the three grids has a row, the tax note's added VAT and the declaration's explanations. Codes
// go with the prefix "KDV2_", rates as fractions of one, shares as numbers, amounts as texts. The summary tables of
// the tax note are no part of it.

#include "declarations/framework/gateway/json_writer.h"

namespace tavelmor {

class TKDV2_BeyannamesiJsonHazirla : public TBeyannameJsonHazirla {
public:
    TKDV2_BeyannamesiJsonHazirla(DeclarationSource& form, const VersionDescriptor& descriptor);

protected:
    void BuildFamilyJson(QJsonObject& body) override;
    /// The gateway reads the return's body in ASCII.
    bool AsciiBody() const override { return true; }

private:
    QString Field(const char* control) const;
    Variant Cell(const char* grid, int row, const char* column) const;
    QString CellText(const char* grid, int row, const char* column) const;
    bool IsBlankRow(const char* grid, int row) const;
    /// The list of a grid's non-blank rows under `ekler`, which it makes; nothing for a grid without rows.
    void AddList(QJsonObject& body, const char* member, const char* grid,
                 const std::function<QJsonObject(int row)>& item) const;
};

} // namespace tavelmor
