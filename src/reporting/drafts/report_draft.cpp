/*
 * Holds one report draft in memory and moves it to and from the database. A new object takes its
 * defaults from the session. Criteria, link data and user columns are cached in optionals, read by
 * key on first use and written back by a save only once they have been read or set. Saving runs
 * four steps in one transaction, in an order where each step supplies the keys the later ones
 * need, and a failure restores the keys held in memory. The setters for the object name and the
 * user columns can also write directly to a stored draft.
 */
#include "reporting/drafts/report_draft.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "reporting/drafts/report_form_data.h"

#include <QJsonArray>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Evet{-1558};
constexpr Message Hayir{-1559};
// Indexed by the numeric value of TRaporTaslakYetkilendirmeTipi without a range check, so the
// entries must keep the enum's order: tytGrupBazinda is 2 and takes message 6472.
constexpr Message Kinds[] = {{6471, 14}, {-5699}, {6472, 14}, {6473, 14}};
constexpr Message TaslakSilinmis{15082};
} // namespace msg

// The lowest number a draft can get as an added program. A number at or above it counts as already
// assigned and is kept when the draft is saved again.
constexpr int kFirstAddedProgram = 7000;

bool CommercialLine()
{
    return Session().GetUrunTipi() == ptCommercial;
}

// The database keeps flags as letters; the query in ClearOtherDefaultMarks compares with 'E'
// directly, so the two must agree.
QString YesNo(bool value)
{
    return value ? "E" : "H";
}

Variant OrNull(const std::optional<QByteArray>& data)
{
    return data ? Variant(*data) : Variant();
}

/// Runs one step of a save; a failure is an answer, not an error.
bool Step(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// These are defaults for a new draft. Clone runs through here too and then overwrites them, so
// nothing in this constructor may depend on the draft being new.
TRaporTaslakBilgi::TRaporTaslakBilgi(TRaporTaslakTipi kind) : RaporTaslakTipi(kind)
{
    const TBasisClass& session = Session();
    KullaniciNo = session.GetKullaniciNo();
    RapForDataKulno = KullaniciNo;
    ModulNo = session.GetModulNo();
    ProgramNo = session.GetProgramNo();
    // Only the low 16 bits count as the program number: 0x00030007 gives 7.
    RapForDataPrgno = session.UrunNumarasi & 0xFFFF;
    RapForDataSirket = GetRaporSirketKodu();
    RapForDataSube = session.GetValue();
    RapForDataTarih = Now();
    RapForDataYtl1 = session.IsYTLDonemi();
    RapForDataYtl2 = true;
}

TRaporTaslakBilgi::~TRaporTaslakBilgi() = default;

bool TRaporTaslakBilgi::YetkilendirmeTipiListelimi() const
{
    return YetkilendirmeTipi == TRaporTaslakYetkilendirmeTipi::tytGrupBazinda ||
           YetkilendirmeTipi == TRaporTaslakYetkilendirmeTipi::tytKullaniciBazinda;
}

// An unset optional means "not read yet", while an empty array means "read, nothing there".
// Reading therefore also marks the criteria as known, and the next save writes them back.
const QByteArray& TRaporTaslakBilgi::RapForDataOnSorgu()
{
    if (!onSorgu_) {
        QByteArray criteria;
        if (RapForDataSirano > 0)
            RapForDataBlob("ONSORGU", RapForDataSirano, criteria, false);
        onSorgu_ = criteria;
    }
    return *onSorgu_;
}

// Changes the cache only; SaveCriteriaRow stores it with the next save.
void TRaporTaslakBilgi::SetRapForDataOnSorgu(const QByteArray& criteria)
{
    onSorgu_ = criteria;
}

// Two optionals are nested: the outer one tells whether the data was looked up, the inner one
// whether there is any.
const std::optional<QByteArray>& TRaporTaslakBilgi::RaporLinkData()
{
    if (!linkData_) {
        QByteArray data;
        if (Inckeyno > 0)
            data =
                SelectValue("SELECT RAPORLINKDATA FROM RAPORTASLAK WHERE INCKEYNO = :no", {{"no", Inckeyno}}).AsBytes();
        // Both branches have the inner optional's type, so the assignment fills the outer one even
        // when there is no data, and the query is not repeated.
        linkData_ = data.isEmpty() ? std::nullopt : std::optional(data);
    }
    return *linkData_;
}

void TRaporTaslakBilgi::SetRaporLinkData(std::optional<QByteArray> data)
{
    // An empty array becomes "none", the same form in which the getter reports an empty column.
    if (data && data->isEmpty())
        data.reset();
    linkData_ = std::move(data);
}

const QString& TRaporTaslakBilgi::UserDefinedReportFields()
{
    if (!customColumns_) {
        QString text;
        // Outside the commercial line the column is not queried, and the empty text is cached as
        // the answer.
        if (Inckeyno > 0 && CommercialLine())
            text = QString::fromUtf8(
                SelectValue("SELECT CUSTOMCOLUMN FROM RAPORTASLAK WHERE INCKEYNO = :no", {{"no", Inckeyno}}).AsBytes());
        customColumns_ = text;
    }
    return *customColumns_;
}

void TRaporTaslakBilgi::SetUserDefinedReportFields(const QString& text)
{
    customColumns_ = text;
}

// An unsaved draft has key 0 and skips the write; its text waits in the cache for SaveDraftRow.
// For a stored draft the number of updated rows shows whether the row still exists. An empty text
// is stored as NULL.
void TRaporTaslakBilgi::SaveUserDefinedReportFields(const QString& text)
{
    customColumns_ = text;
    // A draft deleted meanwhile takes nothing, and its user must not believe her columns kept.
    if (Inckeyno > 0 &&
        WriteDraftBlob("CUSTOMCOLUMN", text.isEmpty() ? std::nullopt : std::optional(text.toUtf8())) == 0)
        RaiseWarning(msg::TaslakSilinmis.Format(RapForDataAciklama));
}

void TRaporTaslakBilgi::DeleteUserDefinedReportFields()
{
    // Set to an empty text, not reset, so that a later read answers from the cache without a
    // query.
    customColumns_ = QString();
    if (Inckeyno > 0)
        Execute("UPDATE RAPORTASLAK SET CUSTOMCOLUMN = NULL WHERE INCKEYNO = :no", {{"no", Inckeyno}});
}

// While fgPrepare is set the name is coming from the database, and writing it back would be a
// needless update for every draft loaded. An empty name changes only the member here and reaches
// the row with the next SaveDraftRow.
void TRaporTaslakBilgi::SetDbObjectName(const QString& name)
{
    if (name == dbObjectName_)
        return;
    dbObjectName_ = name;
    if (!name.isEmpty() && !(TaslakBilgiFlags & fgPrepare) && Inckeyno > 0)
        Execute("UPDATE RAPORTASLAK SET DBOBJECT_NAME = :ad WHERE INCKEYNO = :no", {{"ad", name}, {"no", Inckeyno}});
}

bool TRaporTaslakBilgi::OwnedBySessionUser() const
{
    const TBasisClass& session = Session();
    // A different number rules ownership out at once. With equal numbers in the commercial line,
    // user 5 of branch 2 owns a draft of branch 1 only if the user names match too; a draft
    // without a branch needs no more than the number.
    if (KullaniciNo != session.GetKullaniciNo())
        return false;
    // As the drafts are listed: only the commercial line's branches number their users anew.
    return !CommercialLine() || RapForDataSube.isEmpty() || DBSameText(RapForDataSube, session.GetValue()) ||
           DBSameText(KullaniciAdi, session.GetKullaniciAdi());
}

// The branch is all that follows the first semicolon: "12;3" is judged by "3". SaveAuthorised
// deletes the stored list first, so an entry refused here is gone after the save.
bool TRaporTaslakBilgi::KeepsAuthorisedEntry(const QString& entry) const
{
    // A user of another branch who keeps her default mark, or an administrator there, must not take the draft's users
    // from it.
    const QString branch = entry.section(';', 1);
    return SubelerOrtak || DBSameText(branch, Session().GetValue()) || DBSameText(branch, RapForDataSube);
}

QString TRaporTaslakBilgi::VarsayilanTaslakEkr() const
{
    return (VarsayilanTaslak ? msg::Evet : msg::Hayir).Text();
}

QString TRaporTaslakBilgi::YetkilendirmeTipiEkr() const
{
    return YetkilendirmeTipiText(YetkilendirmeTipi);
}

QString TRaporTaslakBilgi::YetkilendirmeTipiText(TRaporTaslakYetkilendirmeTipi kind)
{
    return msg::Kinds[int(kind)].Text();
}

bool TRaporTaslakBilgi::SaveToDB()
{
    // The steps overwrite these three members with numbers the database hands out, so they are
    // remembered before the first step runs.
    const int oldKey = Inckeyno;
    const int oldSerial = RapForDataSirano;
    const int oldProgram = ModulRaporunaEklenecekProgNo;
    // A failed statement spoils the transaction: the steps go back together, and the draft keeps its old keys.
    bool saved = false;
    try {
        Transaction transaction;
        // The order matters: the criteria row yields the SIRANO that the draft row stores, and the
        // draft row yields the INCKEYNO that the users and the default mark refer to. The && stops
        // at the first failed step, so no statement follows in a spoiled transaction.
        saved = Step([this] { SaveCriteriaRow(); }) && Step([this] { SaveDraftRow(); }) &&
                Step([this] { SaveAuthorised(); }) && Step([this] { SaveDefaultMark(); });
        if (saved)
            transaction.Commit();
    } catch (const std::exception&) {
        // Also reached when the commit itself throws; by then saved is already true and has to be
        // taken back.
        saved = false;
    }
    // After a rollback a new draft that had received key 41 must return to 0, or it would pass for
    // a stored one and its lazy reads would look for a row that does not exist.
    if (!saved) {
        Inckeyno = oldKey;
        RapForDataSirano = oldSerial;
        ModulRaporunaEklenecekProgNo = oldProgram;
    }
    return saved;
}

void TRaporTaslakBilgi::SaveCriteriaRow()
{
    const Params values = {{"prgno", RapForDataPrgno},       {"sirket", RapForDataSirket},
                           {"sube", RapForDataSube},         {"rapno", RapForDataRapno},
                           {"kulno", RapForDataKulno},       {"tarih", RapForDataTarih},
                           {"aciklama", RapForDataAciklama}, {"ytl1", YesNo(RapForDataYtl1)},
                           {"ytl2", YesNo(RapForDataYtl2)},  {"sirano", RapForDataSirano}};
    const QString table = RapForDataTable();
    // Serial 0 goes straight to the insert. A serial whose row has since been deleted updates 0
    // rows and also ends in an insert, which gives the draft a new serial.
    const bool found =
        RapForDataSirano > 0 &&
        Execute("UPDATE " + table + R"( SET PRGNO = :prgno, SIRKET = :sirket, SUBE = :sube, RAPNO = :rapno,
                   KULNO = :kulno, TARIH = :tarih, ACIKLAMA = :aciklama, YTL1 = :ytl1, YTL2 = :ytl2
                   WHERE SIRANO = :sirano)",
                values) > 0;
    if (!found)
        RapForDataSirano = SelectValue("INSERT INTO " + table + R"( (PRGNO, SIRKET, SUBE, RAPNO, KULNO, TARIH, ACIKLAMA,
                                                                      YTL1, YTL2)
                                          VALUES (:prgno, :sirket, :sube, :rapno, :kulno, :tarih, :aciklama, :ytl1,
                                                  :ytl2)
                                          RETURNING SIRANO)",
                                       values)
                               .AsInteger();
    // Written after the row, since the blob is addressed by its serial. Criteria neither read nor
    // set in this object are left as they are stored.
    if (onSorgu_) {
        // The same function fills its buffer argument when reading, so it gets a copy and the
        // cache stays out of its reach.
        QByteArray copy = *onSorgu_;
        RapForDataBlob("ONSORGU", RapForDataSirano, copy, true, {}, true);
    }
}

void TRaporTaslakBilgi::SaveDraftRow()
{
    const bool commercial = CommercialLine();
    // Must run inside the save's transaction, because the lock that protects a new number lasts
    // only until that transaction ends.
    ModulRaporunaEklenecekProgNo = TargetProgramNumber();
    Params values = {{"kulno", KullaniciNo},
                     {"sirano", RapForDataSirano},
                     {"yetki", int(YetkilendirmeTipi)},
                     {"modul", ModulNo},
                     {"program", ProgramNo},
                     {"tip", int(RaporTaslakTipi)},
                     {"ekle", YesNo(ModulRaporunaEkle)},
                     {"eklenenmodul", ModulRaporunaEklenecekModulNo},
                     {"eklenenprog", ModulRaporunaEklenecekProgNo},
                     {"grup", GrupAciklama},
                     {"web", WebNavigatorRaportId},
                     {"nesne", dbObjectName_},
                     {"no", Inckeyno}};
    // This text serves both as the SET list of the update and as the source of the insert below,
    // which splits it at commas and equals signs. Each entry must stay a plain "COLUMN =
    // :parameter"; a function call with a comma would break the insert.
    QString columns = QString(R"(KULNO = :kulno, RAPFORDATA_SIRANO = :sirano, YETKI_TIPI = :yetki, MODUL_NO = :modul,
                         PROGRAM_NO = :program, TASLAK_TIPI = :tip, MODUL_RAPORUNA_EKLE = :ekle,
                         RAPORUNA_EKLENEN_MODULNO = :eklenenmodul, RAPORUNA_EKLENEN_PROGNO = :eklenenprog,
                         %1 = :grup, %2 = :web, DBOBJECT_NAME = :nesne)")
                          .arg(spare::raportaslak::Grup, spare::raportaslak::WebRaporu);
    if (DinamikTarih) {
        columns += ", DINAMIKTARIH = :tarih";
        values += {"tarih", DinamikTarih->Serialize()};
    }
    if (commercial) {
        columns += ", RAPVIEWTYPE = :gorunum, SUBE_KODU = :sube";
        values += {"gorunum", int(RaporViewType)};
        // The draft stays in its own branch, where its owner finds it, whichever branch saves it.
        bool numbered = false;
        // A draft shared by the branches stores -1. Otherwise branch "3" stores 3, and an empty or
        // non-numeric branch falls back to the session's.
        const int branch = RapForDataSube.toInt(&numbered);
        values += {"sube", SubelerOrtak ? -1 : numbered ? branch : Session().GetValue().toInt()};
    }
    // Has to come before SaveDefaultMark, as it may remove this draft's own mark as well, which
    // that step then writes anew.
    if (VarsayilanTaslak)
        ClearOtherDefaultMarks();

    const bool found =
        Inckeyno > 0 && Execute("UPDATE TBLRAPORTASLAK SET " + columns + " WHERE INCKEYNO = :no", values) > 0;
    if (!found) {
        // The same assignments, as an insert.
        QStringList names;
        QStringList placeholders;
        for (const QString& assignment : columns.split(',')) {
            // "KULNO = :kulno" gives the column KULNO and the placeholder :kulno; trimming removes
            // the line breaks and indentation of the raw string.
            names << assignment.section('=', 0, 0).trimmed();
            placeholders << assignment.section('=', 1).trimmed();
        }
        Inckeyno = SelectValue(QString("INSERT INTO TBLRAPORTASLAK (%1) VALUES (%2) RETURNING INCKEYNO")
                                   .arg(names.join(", "), placeholders.join(", ")),
                               values)
                       .AsInteger();
    }
    // The blobs need the key, so they follow the row. The layout goes to the column of the current
    // view type only; the other layout column is not touched, and a sheet writes neither.
    if (RaporViewType == TRaporViewType::rvtGrid && Layout)
        WriteDraftBlob("GRIDLAYOUT", Layout);
    if (RaporViewType == TRaporViewType::rvtPivot && Layout)
        WriteDraftBlob("PIVOTLAYOUT", Layout);
    // User columns never read or set stay as stored; an empty text clears the column to NULL.
    if (customColumns_)
        WriteDraftBlob("CUSTOMCOLUMN",
                       customColumns_->isEmpty() ? std::nullopt : std::optional(customColumns_->toUtf8()));
    if (linkData_ && *linkData_)
        WriteDraftBlob("RAPORLINKDATA", *linkData_);
}

// The column name is placed in the SQL text itself, not bound, so callers must pass fixed names,
// as those here do.
qint64 TRaporTaslakBilgi::WriteDraftBlob(const QString& column, const std::optional<QByteArray>& data)
{
    return Execute(QString("UPDATE TBLRAPORTASLAK SET %1 = :bilgi WHERE INCKEYNO = :no").arg(column),
                   {{"bilgi", OrNull(data)}, {"no", Inckeyno}});
}

int TRaporTaslakBilgi::TargetProgramNumber() const
{
    if (!ModulRaporunaEkle)
        return -1;
    // A number once assigned survives later saves, so whatever refers to the added program keeps
    // finding it.
    if (ModulRaporunaEklenecekProgNo >= kFirstAddedProgram)
        return ModulRaporunaEklenecekProgNo;
    // Two stations must not give two drafts one number.
    LockUntilTransactionEnds("RAPORTASLAK RAPORUNA_EKLENEN_PROGNO");
    // A second station waits at the lock until the first has committed its number, and then reads
    // a maximum that includes it.
    const DbRow row = SelectRow("SELECT MAX(" + IsNullExpr("RAPORUNA_EKLENEN_PROGNO", ftInteger) +
                                ") + 1 AS YENI_PROGNO FROM RAPORTASLAK");
    if (!row)
        return -1;
    // Drafts not offered as a program store -1, so a maximum of -1 gives 0 and is raised to 7000;
    // a maximum of 7004 gives 7005.
    return std::max(row["YENI_PROGNO"].AsInteger(), kFirstAddedProgram);
}

// Removes the session user's marks on drafts of the same kind and the same report; the marks of
// other users stay. The report is matched by module and program for rttRaporModulu, otherwise by
// RAPNO.
void TRaporTaslakBilgi::ClearOtherDefaultMarks()
{
    const bool byProgram = RaporTaslakTipi == TRaporTaslakTipi::rttRaporModulu;
    const QString sameReport =
        byProgram ? "RT.MODUL_NO = :modul AND RT.PROGRAM_NO = :program" : "RFD.RAPNO = CAST(:rapno AS varchar)";
    Execute(QString(R"(DELETE FROM RAPORTASLAKVARSAYILAN WHERE KULNO = :kullanici AND RAPORTASLAKBILGI_ID IN (
                           SELECT RT.INCKEYNO FROM RAPORTASLAK RT
                           JOIN RAPORTASLAKVARSAYILAN RTV ON RTV.RAPORTASLAKBILGI_ID = RT.INCKEYNO
                                                         AND RTV.KULNO = :kullanici
                           JOIN %1 RFD ON RFD.SIRANO = RT.RAPFORDATA_SIRANO
                           WHERE RT.TASLAK_TIPI = :tip AND RTV.VARSAYILAN = 'E' AND %2))")
                .arg(RapForDataTable(), sameReport),
            {{"kullanici", Session().GetKullaniciNo()},
             {"tip", int(RaporTaslakTipi)},
             {"modul", ModulNo},
             {"program", ProgramNo},
             {"rapno", RapForDataRapno}});
}

// The list is replaced as a whole. The delete comes before the check of the kind, so a draft
// changed to private or to everybody loses its old entries.
void TRaporTaslakBilgi::SaveAuthorised()
{
    Execute("DELETE FROM RAPORTASLAKYETKILILER WHERE RAPORTASLAKBILGI_ID = :no", {{"no", Inckeyno}});
    if (!YetkilendirmeTipiListelimi())
        return;
    for (const QString& entry : YetkiliKullanicilar) {
        // "12;3" is stored as number 12 with branch 3.
        const QString number = entry.section(';', 0, 0);
        const QString entryBranch = entry.section(';', 1);
        if (KeepsAuthorisedEntry(entry))
            InsertRow("TBLRAPORTASLAKYETKILILER", {{"RAPORTASLAKBILGI_ID", Inckeyno},
                                                   {"YETKILI", number},
                                                   {spare::raportaslakyetkili::Sube, entryBranch}});
    }
}

// Touches only the session user's mark on this draft. Deleting first keeps a repeated save from
// adding a second row, and is all that happens when the draft is no longer the default.
void TRaporTaslakBilgi::SaveDefaultMark()
{
    const int user = Session().GetKullaniciNo();
    Execute("DELETE FROM RAPORTASLAKVARSAYILAN WHERE RAPORTASLAKBILGI_ID = :no AND KULNO = :kullanici",
            {{"no", Inckeyno}, {"kullanici", user}});
    if (VarsayilanTaslak)
        InsertRow("TBLRAPORTASLAKVARSAYILAN",
                  {{"RAPORTASLAKBILGI_ID", Inckeyno}, {"KULNO", user}, {"VARSAYILAN", "E"}});
}

// True means that the delete was committed, not that a row was found. The object keeps its key
// afterwards.
bool TRaporTaslakBilgi::DeleteFromDB()
{
    try {
        Transaction transaction;
        Execute("DELETE FROM RAPORTASLAK WHERE INCKEYNO = :no", {{"no", Inckeyno}});
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The copy constructor is deleted and the fields are listed by hand, so a new field has to be
// added here to be carried over. Not const, because it may have to read the lazy blobs.
std::unique_ptr<TRaporTaslakBilgi> TRaporTaslakBilgi::Clone()
{
    auto copy = std::make_unique<TRaporTaslakBilgi>(RaporTaslakTipi);
    copy->YetkilendirmeTipi = YetkilendirmeTipi;
    copy->VarsayilanTaslak = VarsayilanTaslak;
    copy->YetkiliKullanicilar = YetkiliKullanicilar;
    // The copy keeps the database keys: saving it updates the same rows unless the caller first
    // sets both Inckeyno and RapForDataSirano to 0.
    copy->Inckeyno = Inckeyno;
    copy->RapForDataSirano = RapForDataSirano;
    copy->RapForDataPrgno = RapForDataPrgno;
    copy->RapForDataSirket = RapForDataSirket;
    copy->RapForDataSube = RapForDataSube;
    copy->RapForDataRapno = RapForDataRapno;
    copy->RapForDataKulno = RapForDataKulno;
    copy->RapForDataTarih = RapForDataTarih;
    copy->RapForDataAciklama = RapForDataAciklama;
    copy->RapForDataYtl1 = RapForDataYtl1;
    copy->RapForDataYtl2 = RapForDataYtl2;
    copy->RapForDataYtl3 = RapForDataYtl3;
    copy->RapForDataYtl4 = RapForDataYtl4;
    copy->KullaniciNo = KullaniciNo;
    copy->ModulNo = ModulNo;
    copy->ProgramNo = ProgramNo;
    copy->ModulAd = ModulAd;
    copy->ProgramAd = ProgramAd;
    copy->KullaniciAdi = KullaniciAdi;
    copy->ModulRaporunaEkle = ModulRaporunaEkle;
    copy->ModulRaporunaEklenecekModulNo = ModulRaporunaEklenecekModulNo;
    copy->ModulRaporunaEklenecekProgNo = ModulRaporunaEklenecekProgNo;
    copy->GrupAciklama = GrupAciklama;
    copy->SubelerOrtak = SubelerOrtak;
    copy->RaporViewType = RaporViewType;
    // Assigned directly, because SetDbObjectName would send an update to the database now that the
    // copy has its key.
    copy->dbObjectName_ = dbObjectName_;
    if (DinamikTarih)
        copy->DinamikTarih = DinamikTarih->Clone();
    // Goes through the getters, so content not yet read is fetched first. The copy then counts
    // both as read and does not query for them itself.
    copy->onSorgu_ = RapForDataOnSorgu();
    copy->linkData_ = RaporLinkData();
    return copy;
}

// Leaves out the criteria, link data, layout and user columns. Enums go out as their numbers, so
// reordering them changes the meaning of the output, and the date rules are embedded as serialized
// text, empty when there are none.
QJsonObject TRaporTaslakBilgi::ToJson() const
{
    return {{"YetkilendirmeTipi", int(YetkilendirmeTipi)},
            {"VarsayilanTaslak", VarsayilanTaslak},
            {"YetkiliKullanicilar", QJsonArray::fromStringList(YetkiliKullanicilar)},
            {"Inckeyno", Inckeyno},
            {"RapForDataSirano", RapForDataSirano},
            {"RapForDataPrgno", RapForDataPrgno},
            {"RapForDataSirket", RapForDataSirket},
            {"RapForDataSube", RapForDataSube},
            {"RapForDataRapno", RapForDataRapno},
            {"RapForDataKulno", RapForDataKulno},
            {"RapForDataTarih", RapForDataTarih.toString(Qt::ISODate)},
            {"RapForDataAciklama", RapForDataAciklama},
            {"KullaniciNo", KullaniciNo},
            {"ModulNo", ModulNo},
            {"ProgramNo", ProgramNo},
            {"KullaniciAdi", KullaniciAdi},
            {"RaporTaslakTipi", int(RaporTaslakTipi)},
            {"ModulRaporunaEkle", ModulRaporunaEkle},
            {"ModulRaporunaEklenecekModulNo", ModulRaporunaEklenecekModulNo},
            {"ModulRaporunaEklenecekProgNo", ModulRaporunaEklenecekProgNo},
            {"GrupAciklama", GrupAciklama},
            {"DinamikTarih", DinamikTarih ? DinamikTarih->Serialize() : QString()},
            {"SubelerOrtak", SubelerOrtak},
            {"WebNavigatorRaportId", WebNavigatorRaportId},
            {"RaporViewType", int(RaporViewType)},
            {"DbObjectName", dbObjectName_}};
}

} // namespace tavelmor
