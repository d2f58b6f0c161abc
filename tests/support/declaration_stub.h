#pragma once

#include "declarations/framework/declaration_source.h"
#include "platform/errors.h"

#include <QMap>
#include <QStringList>

#include <optional>

namespace tavelmor {

/// A declaration's window as its writers read it: the data, fields and grids by name, and what its checks told.
class StubDeclaration : public DeclarationSource {
public:
    TBeyannameBaseData data;
    QMap<QString, Variant> fields;
    QMap<QString, QList<QMap<QString, Variant>>> grids;
    /// What the window's own checks do: nothing, refuse quietly, or raise this warning.
    bool refuses = false;
    std::optional<Message> warning;
    /// The messages told through `RaiseBeyanErr`, and the control led to last ("name:row", a cell "grid:row:column").
    QStringList errors;
    QString focused;
    QString caption;

    /// A declaration of one month: its kind, version, the month of a year, and the tax office it is given to.
    void ForMonth(TBeyannameTipi tipi, const QString& surum, int year, int month, const QString& office)
    {
        data.BeyannameTipi = tipi;
        data.Surum = surum;
        data.BasYil = data.BitYil = year;
        data.BasAy = data.BitAy = month;
        data.VergiDairesiNo = office;
    }

    const TBeyannameBaseData& BeyannameBaseData() const override { return data; }
    QString GetSurum() const override { return data.YeniSurum.isEmpty() ? data.Surum : data.YeniSurum; }
    QString GetOrginalCaption() const override { return caption; }
    Variant FieldValue(const QString& control) const override { return fields.value(control); }
    int GridRowCount(const QString& grid) const override { return int(grids.value(grid).size()); }
    Variant CellValue(const QString& grid, int row, const QString& column) const override
    {
        return grids.value(grid).value(row).value(column);
    }
    void SetCellValue(const QString& grid, int row, const QString& column, const Variant& value) override
    {
        if (grids.contains(grid) && row >= 0 && row < grids[grid].size())
            grids[grid][row][column] = value;
    }
    bool ValidateFormData() override
    {
        if (warning)
            RaiseWarning(*warning);
        return !refuses;
    }
    void RaiseBeyanErr(const Caption& message) override
    {
        errors << message.Text();
        Abort();
    }
    void FocusControl(const QString& control, int row) override { focused = QString("%1:%2").arg(control).arg(row); }
    void FocusCell(const QString& grid, int row, const QString& column) override
    {
        focused = QString("%1:%2:%3").arg(grid).arg(row).arg(column);
    }
};

} // namespace tavelmor
