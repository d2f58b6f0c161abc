#pragma once

#include "declarations/framework/declaration_data.h"
#include "platform/variant.h"

#include <functional>
#include <optional>

namespace tavelmor {

/// What a declaration's file and body are written from: the window of a declaration (`TFrmBeyannameBase`), or a
/// stand-in of a test. Fields and cells are found by the names that the version's descriptor gives.
class DeclarationSource {
public:
    virtual ~DeclarationSource() = default;

    virtual const TBeyannameBaseData& BeyannameBaseData() const = 0;
    /// The version the declaration is written in: the one it was last saved into, else its own.
    virtual QString GetSurum() const = 0;
    /// The window's caption before its number was put in front: the declaration's name in messages.
    virtual QString GetOrginalCaption() const = 0;

    /// A field by its control's name; null for a name the window lacks. An edit gives its text, a check box true or
    /// false, a list or a radio group the value of its choice.
    virtual Variant FieldValue(const QString& control) const = 0;
    /// The rows of a grid; 0 for a name the window lacks.
    virtual int GridRowCount(const QString& grid) const = 0;
    /// A cell by its grid, its row from 0 and its column's name; null when empty.
    virtual Variant CellValue(const QString& grid, int row, const QString& column) const = 0;

    /// Writes a cell, as code writes it: the grid's rules run for the change. Does nothing for a name the window lacks,
    /// and nothing in a source that is no window.
    virtual void SetCellValue(const QString& grid, int row, const QString& column, const Variant& value);

    /// Leads the user to a control: turns to its page and focuses it, and in a grid the row from 0. Does nothing for a
    /// name the window lacks, and nothing in a source that is no window.
    virtual void FocusControl(const QString& control, int row);
    /// Leads the user to a cell: as `FocusControl` to the grid's row from 0, and there to the column by its name.
    virtual void FocusCell(const QString& grid, int row, const QString& column);

    /// A field as the user finds it, in words for a message that asks him to mend its text (see `FieldPlace`); empty
    /// for a name the window lacks, and in a source that is no window.
    virtual QString FieldPlace(const QString& control) const;

    /// The window's own checks. The first broken one leads the user to its field and raises; false stops quietly.
    virtual bool ValidateFormData() = 0;
    /// Shows the message as an error, then stops the running operation without a second message.
    [[noreturn]] virtual void RaiseBeyanErr(const Caption& message) = 0;
};

/// The value that a row of a version's table names as its source: "=" and a fixed text; a fact of the declaration
/// ("$kodVer", "$vdKodu", "$yil", "$ay", "$dilim", "$baslangic", "$bitis"); a column of the grid's row when a grid is
/// given, else a field. `ownFact` answers first, for the facts that a file words its own way, and nothing for the
/// others. A fact that neither knows raises `EDescriptorKey`: the version's table is wrong.
Variant RowSourceValue(const DeclarationSource& form, const QString& source, const QString& grid, int row,
                       const std::function<std::optional<Variant>(QStringView fact)>& ownFact);

/// The part of a period range "YYYY/MM-YYYY/MM" (or with "." for "/") that a caller wants; all four run together.
enum class DonemParcasi { Hepsi, Yil1, Ay1, Yil2, Ay2 };
/// A part that is no number is empty; with `errorMessage` a range of the wrong form stops the operation with the
/// form's message, through the source's `RaiseBeyanErr`.
QString ParseDonemFormat(DeclarationSource& form, const QString& text, DonemParcasi wanted, bool errorMessage);

} // namespace tavelmor
