#pragma once

// The request bodies of the e-declaration gateway: the declaration body, which each family writes, and the accrual
// body, the same for every family, which also serves the approval. They are built with Qt's JSON classes, so every
// text is escaped as JSON wants, and on the window's thread before the request starts.

#include "declarations/framework/version_descriptor.h"
#include "platform/decimal.h"
#include "platform/variant.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace tavelmor {

class DeclarationSource;
class TableModel;
struct TBeyannameBaseData;

/// Sets the member at a path of "."-separated names, making the objects on the way.
void SetJsonMember(QJsonObject& object, QStringView path, const QJsonValue& value);

class TBeyannameJsonHazirla {
public:
    /// A period of the form yyyy/mm or yyyy/mm-yyyy/mm.
    struct Donem {
        /// "UC_AYLIK" when the two ends differ, else "AYLIK".
        QString tip = "AYLIK";
        /// 0 when it is no number.
        int yil = 0;
        QString ay;
    };

    /// For the declaration of `form`, which the period getters and the rows read; the bodies take their declaration as
    /// given. `descriptor`, when given, is the version whose JSON rows the default body writes.
    explicit TBeyannameJsonHazirla(DeclarationSource* form, const VersionDescriptor* descriptor = nullptr);
    virtual ~TBeyannameJsonHazirla();

    /// The declaration body as the family writes it, compact; empty when it writes nothing. A copy is kept on disk
    /// under BEYANNAME/SAVEJSONFILE.
    QString BuildJsonBeyanname(const TBeyannameBaseData& pBeyannameBaseData);
    /// The identifier that the gateway gave the filed declaration and, when it is filed under a special approval, the
    /// approval's choices and details, read fresh from its record. Empty, after telling so, when the company's
    /// taxpayer type is not set. An explanation without its notification date is refused: the gateway would read
    /// a made-up date.
    QString BuildJsonTahakkuk(const TBeyannameBaseData& pBeyannameBaseData);

    virtual void SetForm(DeclarationSource* form);

    // For the family writers: the period of the window's declaration, and conversions of its values.

    int GetYil() const;
    int GetAy() const;
    /// "AYLIK" or "UC_AYLIK"; for provisional tax "gecici" or "geciciozel"; empty for another period kind.
    QString GetDonemTipi() const;

    static Donem DonemCoz(const QString& donem);
    /// The member name of an identity number: "VERGI_KIMLIK_NO" for 10 characters, "TC_KIMLIK_NO" for 11, else empty.
    static QString KimlikNoAlani(const QString& kimlikNo);
    /// "OCAK" to "ARALIK" for "1" to "12"; empty otherwise.
    static QString AyAdi(const QString& ay);
    /// The default for a null or empty value; else its text, trimmed.
    static QString VarToStrDef(const Variant& value, const QString& defaultValue);
    /// The default for a null, blank or unreadable value.
    static int VarToIntDef(const Variant& value, int defaultValue);
    static Decimal VarToFloatDef(const Variant& value, Decimal defaultValue);
    /// A rate given in percent as a fraction: 18 gives 0.18, and 17.6 the 0.18 of the whole per cent it rounds to.
    static Decimal VarToOranDef(const Variant& value, Decimal defaultValue);
    /// The shortest text of the amount, with "." and without grouping: 1500, 1234.5.
    static QString VarToJsonFloatStr(const Variant& value, Decimal defaultValue);
    /// "yyyy-mm-dd"; empty when the value holds no date.
    static QString VarToJsonDate(const Variant& value);
    /// A number written with "," or "." as its decimal separator, or a fraction "9/10"; the default for what is none,
    /// and for a fraction over 0.
    static Decimal JsonStrToFloat(const Variant& value, Decimal defaultValue);
    /// The names of the penalty procedures whose bits are set, in the order of the bits.
    static QJsonArray CezaIslemTuruListesi(int mask);
    /// Whether every cell of the record is null, empty or blank: a row that the body leaves out.
    static bool SatirBosMu(const TableModel& grid, int record);

protected:
    /// The period and the tax office of the window's declaration: `idariBilgiler`.
    QJsonObject IdariBilgiler() const;
    /// The capacity in which the declaration is given, `tip` the family's word for the window's choice: the surname
    /// (title) first, and the phone's two parts as they are.
    QJsonObject Sifat(const QString& tip) const;
    /// The preparer: the first name first, and a phone only with both its parts, without blanks.
    QJsonObject Duzenleyen() const;

    /// Writes the family's declaration body. The base writes the descriptor's JSON rows, or nothing without one.
    virtual void BuildFamilyJson(QJsonObject& body);
    /// Whether the family's gateway reads its body in ASCII: every other character, and "/", escaped ("\u015e").
    virtual bool AsciiBody() const { return false; }
    /// Writes rows of a descriptor into the body, in their order. A path's segments are separated by "."; one that
    /// ends in "[]" is an array with an object for each row of the grid of its `source`, which the rows below it fill
    /// from the grid's columns. Amounts and integers are numbers, dates "yyyy-mm-dd"; a row `IfChecked` is the member
    /// true when its box is ticked, and is left out otherwise.
    void WriteRows(const RowList<JsonRow>& rows, QJsonObject& body) const;

    DeclarationSource* fBynForm = nullptr;
    const VersionDescriptor* fDescriptor = nullptr;

private:
    const TBeyannameBaseData& FormData() const;
    /// A source's value for the declaration, or for a row of a grid.
    Variant SourceValue(const QString& source, const QString& grid, int row) const;
};

} // namespace tavelmor
