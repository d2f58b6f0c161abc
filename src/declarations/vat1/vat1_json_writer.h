#pragma once

// The body of a VAT return for the gateway, from version 44 on. Its lists are a table: each names the section of the
// body it goes under, its key, its grid, the row kinds it leaves out and the members of a row with their forms, so
// that a later version is the table of the one before with a list or a member added. What no list can say (the
// administrative part, the capacity and the preparer, the export deliveries with their two amounts, the payment
// method of the restructuring law, the results and the correction flag) is the writer's own.
//
// Amounts go as texts ("1500", "12.5"), rates as fractions of one (0.2), codes with the prefix "KDV1_", dates as
// "yyyy-mm-dd". A row whose cells are all empty is left out of its list; a grid without rows writes no list.

#include "declarations/framework/gateway/json_writer.h"

namespace tavelmor {

/// How a member of a row is made from its cell.
enum class Kdv1JsonBicim : std::uint8_t {
    Tutar,        // an amount, as text; "0" for an empty cell
    Oran,         // a rate in per cent as a fraction of one, a number
    Kod,          // "KDV1_" and the cell's trimmed text
    Metin,        // the cell's trimmed text
    Tarih,        // "yyyy-mm-dd"; "" for an empty cell
    TamSayi,      // a whole number; 0 for an empty cell
    Miktar,       // a decimal number
    Kesir,        // a share "9/10" as a number
    AyAdi,        // "OCAK" to "ARALIK" for the month 1 to 12
    FaturaTuru,   // "KDV1_" and the place, from 1, of the invoice's kind among the kinds of an invoice; KDV1_0 for none
    Kimlik,       // an object of the number and its kind, by its length: 10 digits a tax number, 11 a citizen's
    KimlikTuru,   // "TC_KIMLIK_NO", "VERGI_KIMLIK_NO" or "PASAPORT_NO" for the identity kind 1, 2 or 3
    Donem,        // a period range "2024/01-2024/03" as its four parts run together
    DonemNesnesi, // an object of a period range's kind ("AYLIK", "UC_AYLIK"), its first year and month
    BildirimTuru, // the kind of notification of a special base, when it is one of the two
};

/// One member of a row: its dotted path within the row's object, its column and its form.
struct Kdv1JsonUye {
    QString path;
    QString column;
    Kdv1JsonBicim bicim = Kdv1JsonBicim::Metin;
    /// Left out when the cell is empty (for a date, when its text is blank).
    bool doluIse = false;
    /// Written only when the row's `kosulSutun` holds one of `kosulDegerleri` (trimmed), or, with `kosulDegil`, none
    /// of them. Empty: always.
    QString kosulSutun;
    QStringList kosulDegerleri;
    bool kosulDegil = false;

    const QString& Key() const { return path; }
};

/// One list of the body.
struct Kdv1JsonListe {
    /// The section of the body that holds it ("ekler", "indirimler", "istisnalar", "matrah") and its key there.
    QString bolum;
    QString anahtar;
    QString grid;
    RowList<Kdv1JsonUye> uyeler;
    /// The rows whose `turSutun` holds one of these codes (trimmed) are left out; their list stays.
    QString turSutun;
    QStringList disarida;

    /// "ekler.kismiTevkifat": two lists share a key in different sections.
    QString Key() const { return bolum + '.' + anahtar; }
};
using Kdv1JsonListeleri = RowList<Kdv1JsonListe>;

/// The lists of version 44, in the order of the body.
Kdv1JsonListeleri Kdv1_44JsonListeleri();
/// Version 44's, with the kind of deduction of each row of this period's deductible VAT by rate.
Kdv1JsonListeleri Kdv1_45JsonListeleri();
/// The lists of a version that is sent, by its text. Raises `EDescriptorKey` for a version that has none.
Kdv1JsonListeleri Kdv1SurumJsonListeleri(const QString& surum);

class TKDV1_BeyannamesiJsonHazirla : public TBeyannameJsonHazirla {
public:
    /// With the lists of the descriptor's version.
    TKDV1_BeyannamesiJsonHazirla(DeclarationSource& form, const VersionDescriptor& descriptor);
    TKDV1_BeyannamesiJsonHazirla(DeclarationSource& form, const VersionDescriptor& descriptor,
                                 Kdv1JsonListeleri listeler);

protected:
    void BuildFamilyJson(QJsonObject& body) override;

private:
    QString Field(const char* control) const;
    Variant Cell(const QString& grid, int row, const QString& column) const;
    bool IsBlankRow(const QString& grid, int row) const;
    void WriteList(QJsonObject& body, const Kdv1JsonListe& liste) const;
    QJsonValue MemberValue(const QString& grid, int row, const Kdv1JsonUye& uye) const;
    void BuildIhracKaydiylaTeslimler(QJsonObject& body) const;

    Kdv1JsonListeleri listeler_;
};

} // namespace tavelmor
