#pragma once

// The rows that a spreadsheet import hands to a window. A row class names its columns:
//
//     struct TSampleExcelData : TFormExcelData {
//         QString Kod;
//         Decimal Tutar;
//         static ImportColumns Columns()
//         {
//             using Row = TSampleExcelData;
//             return {{"FKod", &Row::Kod, 503, "HES_KOD"}, {"FTutar", &Row::Tutar, 632, "TUTAR", OptionalColumn}};
//         }
//     };

#include "platform/class_name.h"
#include "platform/event.h"
#include "platform/table/list_source.h"

#include <QJsonObject>

#include <functional>
#include <memory>
#include <vector>

namespace tavelmor {

class Control;
class TBaseExcel;

enum TImportDataStatus { dsInitial, dsFail, dsSuccess, dsImporting, dsImportSuccess, dsImportFail, dsIgnore };
enum TKovFieldPropertiesCalendarType { nfcdDate, nfcdDateTime };
enum ImportColumnUse { RequiredColumn, OptionalColumn, HiddenColumn };

/// One column of an import, and the member of the row that holds its value.
struct TKovFieldProperties {
    template <class Member, class Row>
    TKovFieldProperties(QString name, Member Row::*member, const Caption& title, QString control = {},
                        ImportColumnUse use = RequiredColumn, TNDSType kind = ndstNone)
        : TKovFieldProperties(
              std::move(name), CellTypeOf<Member>(),
              [member](const TBaseExcel& row) { return Variant(static_cast<const Row&>(row).*member); },
              [member](TBaseExcel& row, const Variant& value) {
                  static_cast<Row&>(row).*member = FromVariant<Member>(value);
              },
              title, std::move(control), use, kind)
    {
    }
    /// A column whose value the row keeps in a way of its own, as a row class made from a table does.
    TKovFieldProperties(QString name, CellType type, std::function<Variant(const TBaseExcel&)> get,
                        std::function<void(TBaseExcel&, const Variant&)> set, const Caption& title,
                        QString control = {}, ImportColumnUse use = RequiredColumn, TNDSType kind = ndstNone)
        : Name(std::move(name)),
          Title(title.Text()),
          TitleDilKodu(title.Source().number),
          TitleDilModul(title.Source().module),
          Optional(use != RequiredColumn),
          Hidden(use == HiddenColumn),
          RefControlName(std::move(control)),
          NDSType(kind),
          Type(type),
          Get(std::move(get)),
          Set(std::move(set))
    {
    }

    QString Name;
    QString Title;
    int TitleDilKodu;
    int TitleDilModul;
    bool Optional;
    /// Not offered at all.
    bool Hidden;
    /// The window's control that takes the value; a column without one is not in `JsonData`.
    QString RefControlName;
    tavelmor::Control* Control = nullptr;
    /// The heading under which an optional column is matched, in place of its title.
    QString MatchingName;
    /// The column takes part in the running import.
    bool InculededField = true;
    QString ControlPropName;
    TKovFieldPropertiesCalendarType CalendarType = nfcdDate;
    TNDSType NDSType;
    /// `Auto` for a text.
    CellType Type;
    std::function<Variant(const TBaseExcel&)> Get;
    std::function<void(TBaseExcel&, const Variant&)> Set;
};

using ImportColumns = std::vector<TKovFieldProperties>;

/// What the rows of one import share.
struct ImportLayout : std::enable_shared_from_this<ImportLayout> {
    template <class Row>
    static std::shared_ptr<ImportLayout> Of()
    {
        auto layout = std::make_shared<ImportLayout>();
        layout->Columns = Row::Columns();
        layout->RowClass = ClassNameOf(typeid(Row));
        layout->make_ = [] { return std::make_unique<Row>(); };
        return layout;
    }

    /// In `dsInitial`, with the next running number.
    std::unique_ptr<TBaseExcel> NewRow();

    ImportColumns Columns;
    /// What templates are kept under.
    QString RowClass;
    /// How the wizard keeps its list of failed rows.
    Event<TBaseExcel&> OnStatusChanged;

private:
    std::function<std::unique_ptr<TBaseExcel>()> make_;
    int rowsMade_ = 0;
};

class TBaseExcel {
public:
    virtual ~TBaseExcel();

    TImportDataStatus Status() const;
    /// The row's text becomes `message`, or else that of the status.
    void SetStatus(TImportDataStatus status, const Caption& message = {});
    bool CanImport() const;
    static Message GetDurumMessage(TImportDataStatus status);

    QString StatusMessage;
    /// Counts from 1.
    int ListIndex = 0;
    /// Where the row stood among the rows of its sheet under the heading, counting from 0, blank rows included: for a
    /// window that matches the rows to its own by their places, which a blank row or a row deleted before the import
    /// does not move. -1 for a row that was typed or pasted.
    int SheetRow = -1;
    bool Ignore = false;
    /// Columns that are no members, such as user-defined fields: {"Controls": [{"RefControlName", "RefControlValue",
    /// "TypeKind", ...}]}.
    QJsonObject ExJSon;

protected:
    std::shared_ptr<ImportLayout> layout_;

private:
    friend struct ImportLayout;
    TImportDataStatus status_ = dsFail;
};

class TFormExcelData : public TBaseExcel {
public:
    /// The included columns that have a control, as `TBasisKovForm::SetControlValues` takes them.
    QString JsonData() const;
};

using ImportRows = std::vector<std::unique_ptr<TBaseExcel>>;

} // namespace tavelmor
