/*
 * Keeps the opening lines of carried-forward VAT: what is left of a purchase invoice line, entered
 * by hand or taken from the invoice, in TBLYKDV_FATURA_DEVIR. A line is built by InvoiceLineOf
 * from the invoice tables or by FindCarriedForwardOpening from the stored row, and
 * SaveCarriedForwardOpening checks it before writing. Invoices may belong to another company, so
 * the functions that read them go through RequireCompany, which raises a warning until
 * ProveOtherCompany has succeeded for the same session company and user. That proof is kept in a
 * set shared by the whole program under a mutex. Stored lines are those of the session's business
 * unit and branch.
 */
#include "ledger/vatlists/carried_forward_openings.h"

#include "core/db/sql.h"
#include "core/lib/other_company_rights.h"
#include "core/lib/sql_text.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/vatlists/carried_forward_vat.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QMutex>
#include <QSet>

namespace tavelmor {

namespace msg {
constexpr Message SirketBulunamadi{14752};
constexpr Message SirketSifresiGerekli{14753};
constexpr Message FaturaKalemiBulunamadi{14754};
constexpr Message AlisFaturaNumarasiniYazin{14755};
constexpr Message CariKodunuYazin{14756};
constexpr Message CariKoduBulunamadi{14757};
constexpr Message KalemMiktariniYazin{14758};
constexpr Message KalanMiktarEksi{14759};
constexpr Message KalanMiktarFazla{14760};
constexpr Message DevirDegistirilemedi{14761};
constexpr Message DevirSilinemedi{14762};
constexpr Message DevirSatiriZatenKayitli{14912};
} // namespace msg

namespace {

/// The key of a line, of the session's business unit and branch.
const char* kKey = R"(SERBEST = :serbest AND FISNO = :fisno AND CARI_KOD = :cari AND KALEM_SIRA_NO = :sira
                      AND ISLETME_KODU = :isletme AND SUBE_KODU = :sube)";

// Binds the six names in kKey, so find, update and delete address a row in the same way; the
// insert takes its key columns from here too. Business unit and branch come from the session, not
// from the line. The company is no part of the key, so a row found may hold a company other than
// the session's.
Params KeyOf(bool serbest, const QString& fisNo, const QString& cariKod, int kalemSiraNo)
{
    // E and H are the yes and no of this table; FindCarriedForwardOpening reads back anything but
    // E as false.
    return {{"serbest", serbest ? "E" : "H"},
            {"fisno", fisNo},
            {"cari", cariKod},
            {"sira", kalemSiraNo},
            {"isletme", Session().Isletme_Kodu},
            {"sube", Session().GetSubeKodu()}};
}

// The values that insert and update share. The used quantity and the amount come from methods of
// the line and are stored beside their sources; FindCarriedForwardOpening does not read them back.
// The names must stay distinct from those of KeyOf, as both lists are joined for one statement.
Params ValuesOf(const CarriedForwardOpening& line)
{
    // Blank text is stored as null, so "  " and "" end up alike; other text is stored as it is,
    // with its outer spaces.
    const auto text = [](const QString& value) { return value.trimmed().isEmpty() ? Variant() : Variant(value); };
    return {{"tarih", line.tarih},
            {"miktar", line.faturaMiktar},
            {"kullanilan", line.KullanilanMiktar()},
            {"kalan", line.kalanMiktar},
            {"oran", line.kdvOrani},
            {"fiyat", line.vudFiyat},
            {"tutar", line.VudTutar()},
            {"ggb", text(line.ggbNo)},
            {"fason", line.fason ? "E" : "H"},
            {"urun", text(line.fasonUrunKodu)},
            {"resmi", text(line.resmiBelgeNo)}};
}

} // namespace

// Compares the trimmed capitals of the name, so " abc " is looked up as ABC. It tells only that
// the company exists, not that the user may read it.
bool CompanyKnown(const QString& sirket)
{
    return Exists("SELECT 1 FROM " + GetDBTableName("KOVREL", "SIRKETLER30") + " WHERE SIRKET = :sirket",
                  {{"sirket", sirket.trimmed().toUpper()}});
}

// Returns the trimmed capitals that were checked. Callers should go on with this value and not
// with their argument: it becomes part of table names and of the proof, where another spelling
// would not match.
QString RequireKnownCompany(const QString& sirket)
{
    const QString company = sirket.trimmed().toUpper();
    if (!CompanyKnown(company))
        RaiseWarning(msg::SirketBulunamadi.Format(sirket.trimmed()));
    return company;
}

namespace {

/// Who proved what, for the program's life: the session's company and user, and the other company.
QMutex provenMutex;
// Read and changed only while provenMutex is held. Nothing here takes an entry out, so a right
// withdrawn later does not end a proof already given.
QSet<QString> proven;

// For session company A, user ALI and other company B the entry is "A/ALI>B". After a change of
// user or company the session builds another text, so a proof given before does not carry over.
QString ProofOf(const QString& company)
{
    return Session().CompanyKey() + "/" + AsciiUpper(Session().GetKullaniciAdi()) + ">" + company;
}

} // namespace

// Returns false when the password or the right is refused, and then records nothing; an unknown
// company raises a warning instead. Call it before the functions that read another company's
// invoices.
bool ProveOtherCompany(const QString& sirket, const QString& password)
{
    const QString company = RequireKnownCompany(sirket);
    // The session's own company needs neither password nor entry; CompanyReadable makes the same
    // exception, and the two must agree.
    if (company == Session().CompanyKey())
        return true;
    if (!MayWorkInOtherCompany(company, password, nmTavelmor, kCarriedForwardOpeningsProgram, Access::Query))
        return false;
    // Locked only after the rights check, so other threads do not wait while that runs.
    const QMutexLocker lock(&provenMutex);
    proven.insert(ProofOf(company));
    return true;
}

// Answers without raising. An unknown company gives false unless it is the session's own, as
// ProveOtherCompany records a company only after finding it.
bool CompanyReadable(const QString& sirket)
{
    const QString company = sirket.trimmed().toUpper();
    if (company == Session().CompanyKey())
        return true;
    const QMutexLocker lock(&provenMutex);
    return proven.contains(ProofOf(company));
}

// The gate before another company's tables are named in a query. Existence is tested first, so a
// mistyped company is reported as not found and not as one that wants a password.
QString RequireCompany(const QString& sirket)
{
    const QString company = RequireKnownCompany(sirket);
    // Another company's invoices are its own: a right here gives none there.
    if (!CompanyReadable(company))
        RaiseWarning(msg::SirketSifresiGerekli.Format(company));
    return company;
}

// Fills with zeros on the left: "123" at width 5 becomes "00123". A blank number stays empty
// instead of turning into zeros, and one longer than the width is kept whole.
QString PaddedNumber(const QString& number, int width)
{
    const QString trimmed = number.trimmed();
    return trimmed.isEmpty() ? trimmed : trimmed.rightJustified(width, '0');
}

// Finds the line in the session's business unit and branch only; none found gives an empty result,
// not a warning. Invoice tables are not read, so the values are those last saved, even if the
// invoice has changed since.
std::optional<CarriedForwardOpening> FindCarriedForwardOpening(bool serbest, const QString& fisNo,
                                                               const QString& cariKod, int kalemSiraNo)
{
    const DbRow row = SelectRow(QString("SELECT * FROM TBLYKDV_FATURA_DEVIR WHERE ") + kKey,
                                KeyOf(serbest, fisNo, cariKod, kalemSiraNo));
    if (!row)
        return std::nullopt;
    return CarriedForwardOpening{.serbest = row["SERBEST"].AsString() == "E",
                                 .sirket = row["SIRKET"].AsString(),
                                 .stharInckeyNo = row["STHAR_INCKEYNO"].AsInteger(),
                                 .tarih = row["TARIH"].AsDate(),
                                 .fisNo = row["FISNO"].AsString(),
                                 .cariKod = row["CARI_KOD"].AsString(),
                                 .stokKodu = row["STOK_KODU"].AsString(),
                                 .kalemSiraNo = row["KALEM_SIRA_NO"].AsInteger(),
                                 .faturaMiktar = row["FATURA_MIKTAR"].AsDecimal(),
                                 .kalanMiktar = row["KULLANILACAK_MIKTAR"].AsDecimal(),
                                 .kdvOrani = row["KDV_ORANI"].AsDecimal(),
                                 .vudFiyat = row["VUD_FIYAT"].AsDecimal(),
                                 .ggbNo = row["EXGUMRUKNO"].AsString(),
                                 .fason = row["FASON_FATURA"].AsString() == "E",
                                 .fasonUrunKodu = row["FASON_URUN_KODU"].AsString(),
                                 .resmiBelgeNo = row["RESMI_BELGE_NO"].AsString()};
}

// An invoice of any branch counts, but its account must have a card in that company, as the join
// drops it otherwise. InvoiceLineOf joins the card too, so both agree on which invoices exist.
bool PurchaseInvoiceExists(const QString& sirket, const QString& fisNo, const QString& cariKod)
{
    const QString company = RequireCompany(sirket);
    return Exists("SELECT 1 FROM " + GetDBTableName(company, "FATUIRS") + " F JOIN " +
                      GetDBTableName(company, "CASABIT") +
                      " C ON C.CARI_KOD = F.CARI_KODU WHERE F.FATIRS_NO = :fisno AND F.CARI_KODU = :cari"
                      " AND F.FTIRSIP = '2'",
                  {{"fisno", fisNo}, {"cari", cariKod}});
}

// The sort decides between branches, false coming before true: with the number in branches 0 and
// 2, a session in branch 2 gets that of 2, and one in branch 5 that of 0, the lowest. Within the
// invoice, a line of its own branch goes before others, then the lowest INCKEYNO. The extra
// invoice data and the stock's extra card are left joins, so a line lacking them is still found.
std::optional<CarriedForwardOpening> InvoiceLineOf(const QString& sirket, const QString& fisNo, const QString& cariKod,
                                                   int kalemSiraNo)
{
    const QString company = RequireCompany(sirket);
    const auto in = [&](const char* table) { return GetDBTableName(company, table); };
    // Branches number their purchases each for itself: the invoice is the session's branch's where it has one of the
    // number, and its line that of the invoice's branch, or of a branch without such an invoice, as a dispatch note's.
    const DbRow row = SelectRow(
        QString(R"(SELECT F.TARIH, F.GIB_FATIRS_NO, COALESCE(NULLIF(F.EXGUMRUKNO, ''), EK.GGB_NO) GGB_NO, S.INCKEYNO,
                          S.STOK_KODU, S.STHAR_GCMIK, S.STHAR_KDV, S.STHAR_NF, STEK.TUR
                   FROM %1 F
                   JOIN %2 C ON C.CARI_KOD = F.CARI_KODU
                   JOIN %3 S ON S.FISNO = F.FATIRS_NO AND S.STHAR_ACIKLAMA = F.CARI_KODU AND S.STHAR_FTIRSIP = '2'
                            AND (S.SUBE_KODU = F.SUBE_KODU
                                 OR NOT EXISTS (SELECT 1 FROM %1 O
                                                WHERE O.SUBE_KODU = S.SUBE_KODU AND O.FTIRSIP = F.FTIRSIP
                                                  AND O.FATIRS_NO = F.FATIRS_NO AND O.CARI_KODU = F.CARI_KODU))
                   LEFT JOIN %4 EK ON EK.FATIRS_NO = F.FATIRS_NO AND EK.CARI_KODU = F.CARI_KODU
                                  AND EK.FTIRSIP = F.FTIRSIP AND EK.SUBE_KODU = F.SUBE_KODU
                   LEFT JOIN %5 STEK ON STEK.STOK_KODU = S.STOK_KODU
                   WHERE F.FATIRS_NO = :fisno AND F.CARI_KODU = :cari AND F.FTIRSIP = '2' AND S.SIRA = :sira
                   ORDER BY F.SUBE_KODU <> :sube, F.SUBE_KODU, S.SUBE_KODU <> F.SUBE_KODU, S.INCKEYNO LIMIT 1)")
            .arg(in("FATUIRS"), in("CASABIT"), in("STHAR"), in("FATUIRSEK"), in("STSABITEK")),
        {{"fisno", fisNo}, {"cari", cariKod}, {"sira", kalemSiraNo}, {"sube", Session().GetSubeKodu()}});
    if (!row)
        return std::nullopt;
    // A fresh opening starts with nothing used: a line of 10 has 10 left until the user lowers it.
    // The subcontracted product stays empty here, as SubcontractedProductOf looks it up
    // separately.
    return CarriedForwardOpening{.serbest = false,
                                 .sirket = company,
                                 .stharInckeyNo = row["INCKEYNO"].AsInteger(),
                                 .tarih = row["TARIH"].AsDate(),
                                 .fisNo = fisNo,
                                 .cariKod = cariKod,
                                 .stokKodu = row["STOK_KODU"].AsString(),
                                 .kalemSiraNo = kalemSiraNo,
                                 .faturaMiktar = row["STHAR_GCMIK"].AsDecimal(),
                                 .kalanMiktar = row["STHAR_GCMIK"].AsDecimal(),
                                 .kdvOrani = row["STHAR_KDV"].AsDecimal(),
                                 .vudFiyat = row["STHAR_NF"].AsDecimal(),
                                 .ggbNo = row["GGB_NO"].AsString(),
                                 // A stock of the contract-work kind is bought as subcontracting.
                                 .fason = row["TUR"].AsString() == "F",
                                 .resmiBelgeNo = PaddedNumber(row["GIB_FATIRS_NO"].AsString(), 16)};
}

// The same test of the kind, F, as InvoiceLineOf makes, for a stock code known without its invoice
// line. Being read from the named company's card, it needs that company proven.
bool IsSubcontractStock(const QString& sirket, const QString& stokKodu)
{
    return SelectValue("SELECT TUR FROM " + GetDBTableName(RequireCompany(sirket), "STSABITEK") +
                           " WHERE STOK_KODU = :stok",
                       {{"stok", stokKodu.trimmed()}})
               .AsString() == "F";
}

// Finds the product for which subcontracted work was bought, in the column that the parameters
// choose. Empty means that no column is set, that the column is blank, or that its value has no
// recipe in the line's company.
QString SubcontractedProductOf(const CarriedForwardOpening& line, const CarriedForwardParameters& parameters)
{
    const QString column = SubcontractColumn(parameters);
    if (column.isEmpty())
        return {};
    const QString company = RequireCompany(line.sirket);
    // Both queries below call their source STHAR, because the text from SubcontractJoin is
    // appended to either one. For the stock card a single row holding just the stock code takes
    // that name.
    const auto in = [&](const char* table) { return GetDBTableName(company, table); };
    // On the invoice's line, or on the card of its stock. Another branch's invoice of the number may have a line of
    // that number too: the line taken is the opening's own.
    const QString value =
        (parameters.fasonYer == 1
             ? SelectValue(
                   QString("SELECT %1 FROM %2 STHAR%3 WHERE STHAR.FISNO = :fisno "
                           "AND STHAR.STHAR_ACIKLAMA = :cari AND STHAR.STHAR_FTIRSIP = '2' AND STHAR.SIRA = :sira "
                           "ORDER BY STHAR.INCKEYNO <> :inckey, STHAR.INCKEYNO LIMIT 1")
                       .arg(column, in("STHAR"), SubcontractJoin(parameters, company)),
                   {{"fisno", line.fisNo},
                    {"cari", line.cariKod},
                    {"sira", line.kalemSiraNo},
                    {"inckey", line.stharInckeyNo}})
             : SelectValue(QString("SELECT %1 FROM (SELECT CAST(:stok AS varchar) STOK_KODU) STHAR "
                                   "LEFT JOIN %2 STEK ON STEK.STOK_KODU = STHAR.STOK_KODU%3")
                               .arg(column, in("STSABITEK"), SubcontractJoin(parameters, company)),
                           {{"stok", line.stokKodu}}))
            .AsString()
            .trimmed();
    // Only a product that has a recipe.
    if (value.isEmpty() || !Exists("SELECT 1 FROM " + in("STOKURM") + " WHERE MAMUL_KODU = :urun", {{"urun", value}}))
        return {};
    return value;
}

// For callers that cannot go on without the line. RaiseWarning must not return, since the value is
// read right after it.
CarriedForwardOpening RequireInvoiceLine(const QString& sirket, const QString& fisNo, const QString& cariKod,
                                         int kalemSiraNo)
{
    const std::optional<CarriedForwardOpening> line = InvoiceLineOf(sirket, fisNo, cariKod, kalemSiraNo);
    if (!line)
        RaiseWarning(msg::FaturaKalemiBulunamadi.Format(sirket.trimmed(), fisNo, kalemSiraNo));
    return *line;
}

// Stops at the first rule broken, in the order below, and changes nothing.
// SaveCarriedForwardOpening runs it before each write, for new and existing lines alike.
void CheckCarriedForwardOpening(const CarriedForwardOpening& line)
{
    if (line.fisNo.trimmed().isEmpty())
        RaiseWarning(msg::AlisFaturaNumarasiniYazin);
    if (line.cariKod.trimmed().isEmpty())
        RaiseWarning(msg::CariKodunuYazin);
    // A free line has no invoice to compare with, so only its account is looked up, in the
    // session's own tables. Any other line must still be found in its company, which also requires
    // that company to be proven.
    if (line.serbest) {
        if (!Exists("SELECT 1 FROM CASABIT WHERE CARI_KOD = :cari", {{"cari", line.cariKod}}))
            RaiseWarning(msg::CariKoduBulunamadi.Format(line.cariKod));
    } else {
        RequireInvoiceLine(line.sirket, line.fisNo, line.cariKod, line.kalemSiraNo);
    }
    if (line.faturaMiktar == 0)
        RaiseWarning(msg::KalemMiktariniYazin);
    // With 10 bought, 0 to 10 may be left; 12 is refused below. The two bounds also stop a
    // negative invoice quantity, which passes the zero test: nothing is both at least 0 and at
    // most -5.
    if (line.kalanMiktar < 0)
        RaiseWarning(msg::KalanMiktarEksi);
    if (line.kalanMiktar > line.faturaMiktar)
        RaiseWarning(msg::KalanMiktarFazla);
}

// The caller says whether the line is new; the row is not looked up first. The count of rows
// written tells the outcome: an insert that meets an existing row throws EOpeningEnteredMeanwhile,
// a type of its own that a caller can catch apart, and an update that finds no row raises a
// warning.
void SaveCarriedForwardOpening(const CarriedForwardOpening& line, bool isNew)
{
    CheckCarriedForwardOpening(line);
    // The key is taken from the line as it is now, so an update cannot rename a row: with a
    // changed invoice number it would look for another row.
    const Params key = KeyOf(line.serbest, line.fisNo, line.cariKod, line.kalemSiraNo);
    if (isNew) {
        // Another station may have entered the line since this one looked for it: its line stays as it entered it.
        if (Execute(
                R"(INSERT INTO TBLYKDV_FATURA_DEVIR (SERBEST, SIRKET, STHAR_INCKEYNO, TARIH, FISNO, CARI_KOD, STOK_KODU,
                       KALEM_SIRA_NO, FATURA_MIKTAR, KULLANILAN_MIKTAR, KULLANILACAK_MIKTAR, KDV_ORANI, VUD_FIYAT,
                       VUD_TUTAR, EXGUMRUKNO, FASON_FATURA, FASON_URUN_KODU, RESMI_BELGE_NO, ISLETME_KODU, SUBE_KODU,
                       KAYITYAPANKUL, KAYITTARIHI)
                   VALUES (:serbest, :sirket, :inckey, :tarih, :fisno, :cari, :stok, :sira, :miktar, :kullanilan, :kalan,
                           :oran, :fiyat, :tutar, CAST(:ggb AS varchar), :fason, CAST(:urun AS varchar),
                           CAST(:resmi AS varchar), :isletme, :sube, :kullanici, now())
                   ON CONFLICT DO NOTHING)",
                key + ValuesOf(line) +
                    Params{{"sirket", line.sirket.trimmed().toUpper()},
                           {"inckey", line.serbest ? 0 : line.stharInckeyNo},
                           {"stok", line.stokKodu.trimmed().isEmpty() ? Variant() : Variant(line.stokKodu)},
                           {"kullanici", Session().GetKullaniciAdi()}}) == 0)
            throw EOpeningEnteredMeanwhile(msg::DevirSatiriZatenKayitli);
        // Without this return a new line would go on to the update and be marked as edited at
        // once.
        return;
    }
    // The company, the stock line and the stock code stay those of the line's first entry.
    if (Execute(QString(R"(UPDATE TBLYKDV_FATURA_DEVIR SET FATURA_MIKTAR = :miktar, KULLANILAN_MIKTAR = :kullanilan,
                               KULLANILACAK_MIKTAR = :kalan, KDV_ORANI = :oran, VUD_FIYAT = :fiyat, VUD_TUTAR = :tutar,
                               FASON_FATURA = :fason, FASON_URUN_KODU = CAST(:urun AS varchar),
                               EXGUMRUKNO = CAST(:ggb AS varchar), RESMI_BELGE_NO = CAST(:resmi AS varchar),
                               TARIH = :tarih, DUZELTMEYAPANKUL = :kullanici, DUZELTMETARIHI = now()
                           WHERE %1)")
                    .arg(kKey),
                key + ValuesOf(line) + Params{{"kullanici", Session().GetKullaniciAdi()}}) == 0)
        RaiseWarning(msg::DevirDegistirilemedi);
}

// Needs only the key fields of the line. The invoice is not looked up and no company proof is
// asked, so an opening can be removed after its invoice is gone. A row that is no longer there
// raises a warning.
void DeleteCarriedForwardOpening(const CarriedForwardOpening& line)
{
    if (Execute(QString("DELETE FROM TBLYKDV_FATURA_DEVIR WHERE ") + kKey,
                KeyOf(line.serbest, line.fisNo, line.cariKod, line.kalemSiraNo)) == 0)
        RaiseWarning(msg::DevirSilinemedi);
}

} // namespace tavelmor
