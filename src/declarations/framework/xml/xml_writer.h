#pragma once

// The base of every version's writer of the authority's XML file. `Process` checks the declaration, fills the
// document and saves it where the user says; a version writer creates its document and fills it, from the rows of
// its descriptor (`WriteRows`) and from code where no row can say it.

#include "declarations/framework/version_descriptor.h"
#include "declarations/framework/xml/declaration_head.h"
#include "platform/decimal.h"
#include "platform/variant.h"

#include <QDate>
#include <QString>

#include <memory>

namespace tavelmor {

class DeclarationSource;
struct TBeyannameBaseData;

class TBeyannameXmlHazirla {
public:
    /// For the declaration of `form`; `descriptor`, when given, is the version whose rows the default fill writes.
    explicit TBeyannameXmlHazirla(DeclarationSource& form, const VersionDescriptor* descriptor = nullptr);
    virtual ~TBeyannameXmlHazirla();
    TBeyannameXmlHazirla(const TBeyannameXmlHazirla&) = delete;
    TBeyannameXmlHazirla& operator=(const TBeyannameXmlHazirla&) = delete;

    /// Writes the file: checks the declaration, and stops quietly when a check refused (it has told why); fills the
    /// document; asks where to save it, and saves it in ISO-8859-9, or writes nothing when the user cancels. Any other
    /// failure is told as the failure of this declaration's file, and stops the operation.
    void Process();
    /// The file as it would be saved, without asking: the checks, the fill and the bytes. Null when a check refused
    /// quietly; raises what the checks or the fill raise.
    std::optional<QByteArray> Build();

    /// The name proposed for the file, without ".xml"; set by the fill.
    QString FileName() const { return FXmlName; }

    // The value formats of the file.

    /// "1234.5", "1500.0", "0.0", "-12.75": no grouping, the database's decimal separator, at least one decimal.
    static QString FloatToXmlStr(Decimal value);
    /// An amount as the screen shows it ("1.234,56"); what cannot be read counts 0.
    static QString TextToXmlTutar(const QString& text);
    /// A number, a typed text, empty or null (0), in the fixed form ("1500.0") or the general one ("1500", "82.5",
    /// always with "." for the decimals).
    static QString VariantToXmlTutar(const Variant& value, XmlTutarBicimi bicim = XmlTutarBicimi::Fixed);
    /// "ddmmyyyy".
    static QString XmlTarihFormat(QDate date);

    // What a version's checks read of the declaration.

    DeclarationSource& Source() const { return form_; }
    const VersionDescriptor* Descriptor() const { return descriptor_; }
    int GetYil() const;
    int GetAy() const;
    /// "aylik", "3aylik"; for provisional tax "gecici", "geciciozel"; empty for another period kind.
    QString GetDonemTipi() const;
    /// Whether the date lies in the period that starts at the declaration's first month: that month, or for a
    /// quarterly declaration that month and the two after it. False for provisional tax.
    bool IsTarihInDonem(QDate date) const;

protected:
    /// Creates the document and sets `FTarget`; the base makes the root `beyanname` of the common head.
    virtual void CreateXmlDocument();
    /// The checks: the window's own (`ValidateFormData` of the window), then the check rows of the descriptor; a
    /// version adds what no row can say.
    virtual bool ValidateFormData();
    /// The fill. The base sets the encoding and writes the descriptor's rows, if any; a version calls it first.
    virtual void SetEncoding();
    /// "kendisi" or "diger" for `hsv`'s `sifat`; empty in the base.
    virtual QString GetHsvSifat();
    /// A fact of a source ("$name") that the family's file words its own way; none in the base, where an unknown
    /// fact raises.
    virtual std::optional<Variant> GetFact(QStringView fact);
    /// A fact of a row of a grid's list, asked before `GetFact`: what a file words from the row itself, such as its
    /// place in the grid. None in the base.
    virtual std::optional<Variant> GetRowFact(QStringView fact, const QString& grid, int row);

    DeclarationSource& Form() const { return form_; }
    const TBeyannameBaseData& Data() const;
    /// The root of the document.
    TXMLBeyanname_type Root() const;

    /// The provisional-tax period 1 to 3, else `otherwise`.
    int GetDonem(int otherwise) const;
    QString GetFormCaption() const;
    /// Whether the window's "nothing to declare" box is ticked.
    bool GetFormComboIndex() const;
    /// Tax office, identity number, version code, first day of the first month and its year, "-", last day of the
    /// last month and its year: "034251_1234567890_XXX_1_01022025-28022025". February ends on the 28th.
    QString GetDosyaAdi(const QString& kodVer, const QString& kimlikNo) const;

    /// A text of the taxpayer's block `genel/mukellef` as it was written, touching nothing; empty when it was not.
    QString WrittenMukellef(const QString& child) const;
    /// Writes rows of a descriptor into the document, in their order (see `FileRow`).
    void WriteRows(const RowList<XmlRow>& rows);

    std::unique_ptr<XmlDocument> FTarget;
    QString FParaBirim;
    QString FXmlName;
    QString FDescription;

private:
    /// A source's value for the declaration, or for a row of a grid.
    Variant SourceValue(const QString& source, const QString& grid, int row);
    /// `source` is where the text was typed (empty: nowhere), for the refusal of one that the file cannot hold.
    void WriteRow(XmlNode& base, const QString& path, const Variant& value, const XmlRow& row, const QString& source);
    /// The field or cell of a source that `WriteRow` was given, as the user finds it; the element's name is all there
    /// is for a text that no field holds.
    QString TypedPlace(const QString& source) const;
    /// The document's bytes. A text that the file cannot hold is refused, and the user is taken to where it is typed.
    QByteArray Bytes() const;
    /// The title of a grid of the descriptor, and of one of its columns, as the user reads them; the name where the
    /// descriptor has none.
    QString GridCaption(const QString& grid) const;
    QString ColumnCaption(const QString& grid, const QString& column) const;
    void Save();

    DeclarationSource& form_;
    const VersionDescriptor* descriptor_;
};

} // namespace tavelmor
