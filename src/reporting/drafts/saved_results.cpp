#include "reporting/drafts/saved_results.h"

#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "core/lib/desktop.h"
#include "core/lib/parameter_cache.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/data/data_set_error.h"
#include "platform/services.h"
#include "platform/turkish_text.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_services.h"
#include "ui/workbook/workbook_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message SilmeyiSessizceReddetti{14595};
constexpr Message DosyasiKaldirilamadi{14621};
} // namespace msg

/// Where a result's file waits while its row's deletion is not yet committed.
constexpr auto kBeingDeleted = ".silinen";

/// A result of the module's report programs lists those of all its programs.
constexpr int kReportModule = 14;
/// The one workbook of this system is the spreadsheet kind.
constexpr int kSpreadsheetWorkbook = 1;
constexpr auto kModuleLibrary = "libtavelmor.so";

QString GuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

SavedResultSettings ReadSavedResultSettings()
{
    if (Session().GetUrunTipi() != ptCommercial)
        return {};
    const DbRow parameters = OpenCachedQuery(PRM_GENEL);
    return {.enabled = parameters["RAPORSONUCLARI"].AsString() == "E",
            .limit = std::clamp(parameters["RAPORSAYISI"].AsInteger(), 0, 255),
            .folder = parameters["RAPORKAYITYOLU"].AsString()};
}

TRaporSonucEng::TRaporSonucEng(const TRaporBook* book, int taslakId) : book_(book), taslakId_(taslakId)
{
    const SavedResultSettings settings = ReadSavedResultSettings();
    limit_ = settings.limit;
    folder_ = settings.folder;
    const TBasisClass& session = Session();
    QString sql =
        "SELECT * FROM RAPORSONUC WHERE MODUL_NO = :modul AND KULNO = :kullanici AND PARENT_TASLAK_ID = :taslak";
    if (session.GetModulNo() != kReportModule)
        sql += " AND PROGRAM_NO = :program";
    // The web-style desktop opens only spreadsheet results, not those of the classic workbook.
    if (IsDesktopWebStyle())
        sql += " AND RAPOR_TIPI = 1";
    for (const DbRow& row : Select(sql + " ORDER BY RAPOR_TARIHI, INCKEYNO", {{"modul", session.GetModulNo()},
                                                                              {"kullanici", session.GetKullaniciNo()},
                                                                              {"taslak", taslakId},
                                                                              {"program", session.GetProgramNo()}})) {
        List.push_back({row["INCKEYNO"].AsInteger(), row["RAPOR_TARIHI"].AsDateTime(), row["RAPOR_ACIKLAMA"].AsString(),
                        row["RAPOR_GUID"].AsString(), row["RAPOR_TIPI"].AsInteger(),
                        row["PARENT_TASLAK_ID"].AsInteger()});
        // A deletion that ended before its row's was committed, as the program or the machine stopped, left the
        // result listed with its file set aside: the result is whole again.
        const QString file = FileOf(List.back().RAPOR_GUID);
        if (!QFile::exists(file) && QFile::exists(file + kBeingDeleted))
            QFile::rename(file + kBeingDeleted, file);
    }
}

QString TRaporSonucEng::FileOf(const QString& guid) const
{
    return QDir(folder_).filePath(guid + ".vts");
}

bool TRaporSonucEng::SaveRapor(const QString& description)
{
    if (!book_)
        return true;
    const QString guid = GuidText();
    // The file takes its name only once its row is stored, and the row is kept only once the file has taken it: no
    // file stands without a row to list it, and no row lists a file that is not there.
    const QString file = FileOf(guid);
    const QString pending = file + ".part";
    bool named = false;
    try {
        WriteWorkbook(*book_, pending, BookFile::Vts);
        const TBasisClass& session = Session();
        const TRaporSonuc saved{0, Now(), description, guid, kSpreadsheetWorkbook, taslakId_};
        Transaction unit;
        const int key = SelectValue(R"(INSERT INTO TBLRAPORSONUC (MODUL_NO, PROGRAM_NO, KULNO, RAPOR_TARIHI,
                                                                RAPOR_ACIKLAMA, RAPOR_GUID, RAPOR_TIPI, PARENT_TASLAK_ID)
                                       VALUES (:modul, :program, :kullanici, :tarih, :aciklama, :guid, :tip, :taslak)
                                       RETURNING INCKEYNO)",
                                    {{"modul", session.GetModulNo()},
                                     {"program", session.GetProgramNo()},
                                     {"kullanici", session.GetKullaniciNo()},
                                     {"tarih", saved.RAPOR_TARIHI},
                                     {"aciklama", description},
                                     {"guid", guid},
                                     {"tip", saved.RAPOR_TIPI},
                                     {"taslak", taslakId_}})
                            .AsInteger();
        // Where the file cannot take its name, the row is rolled back with the unit.
        if (!QFile::rename(pending, file)) {
            QFile::remove(pending);
            return false;
        }
        named = true;
        unit.Commit();
        List.push_back(saved);
        List.back().INCKEYNO = key;
    } catch (const EDatabaseError&) {
        // The server's reason is the caller's to tell.
        QFile::remove(named ? file : pending);
        throw;
    } catch (const std::exception&) {
        QFile::remove(named ? file : pending);
        return false;
    }
    // The result is kept: an oldest one that cannot go stays listed, with its file, and the caller tells why.
    if (limit_ > 0 && int(List.size()) > limit_) {
        try {
            if (!RemoveRapor(TRaporSonuc(List.front())))
                OldestStayed = std::make_exception_ptr(EKovrelWarning(Caption(msg::DosyasiKaldirilamadi)));
        } catch (const std::exception&) {
            OldestStayed = std::current_exception();
        }
    }
    return true;
}

bool TRaporSonucEng::RemoveRapor(const TRaporSonuc& item)
{
    // The row goes first, and its file steps aside; the file goes only once the row's deletion is committed. A row
    // that the server will not delete, also as it commits, keeps its file under its own name, and a file that cannot
    // be moved keeps its row.
    const QString file = FileOf(item.RAPOR_GUID);
    const QString aside = file + kBeingDeleted;
    bool movedAside = false;
    try {
        Transaction unit;
        const Params key{{"no", item.INCKEYNO}};
        // A rule that keeps the row without a word (a trigger that skips the deletion, row security that hides the row
        // from it) refuses it too; a row that is gone already has nothing to keep.
        if (Execute("DELETE FROM RAPORSONUC WHERE INCKEYNO = :no", key) == 0 &&
            Exists("SELECT 1 FROM RAPORSONUC WHERE INCKEYNO = :no", key))
            throw EANSDBError(msg::SilmeyiSessizceReddetti);
        if (QFile::exists(file)) {
            if (!QFile::rename(file, aside))
                return false;
            movedAside = true;
        }
        unit.Commit();
    } catch (const EDatabaseError&) {
        // The server's reason is the caller's to tell.
        if (movedAside)
            QFile::rename(aside, file);
        throw;
    } catch (const std::exception&) {
        if (movedAside)
            QFile::rename(aside, file);
        return false;
    }
    // The row is gone: a file that cannot be removed now lists nothing. Another station's listing, which saw the row
    // until the commit, may have put the file back meanwhile: it goes under its own name then.
    if (movedAside && !QFile::remove(aside))
        QFile::remove(file);
    std::erase_if(List, [&](const TRaporSonuc& each) { return each.INCKEYNO == item.INCKEYNO; });
    return true;
}

bool TRaporSonucEng::RemoveRapor(const QString& guid)
{
    const auto found = std::ranges::find(List, guid, &TRaporSonuc::RAPOR_GUID);
    return found == List.end() || RemoveRapor(TRaporSonuc(*found));
}

void WriteBasimLog(const QString& key, const QString& printer, const QString& error, int designType, int designNo,
                   int pages, int copies)
{
    const TBasisClass& session = Session();
    const QString segment = session.GetLogicalSegmentName();
    // The segment's column comes from the session, never from outside.
    static const QRegularExpression plainName("^[A-Za-z_][A-Za-z0-9_]*$");
    if (!plainName.match(segment).hasMatch())
        RaiseWarning(QString("%1 bir kolon adı değil.").arg(segment));
    Execute(QString(R"(INSERT INTO DZNBASIMLOG (%1, MODULNO, PROGRAMNO, KULLANICINO, ISTEMCIADI, YAZICIADI, UYGULAMAADI,
                                                DIZAYNTIPI, DIZAYNNO, ANAHTAR, KAYITYAPANKUL, KAYITTARIHI, HATA,
                                                SAYFA_SAYISI, NUSHA_SAYISI)
                       VALUES (:segment, :modul, :program, :kullanici, :istemci, :yazici, :uygulama, :tip, :no,
                               :anahtar, :kullaniciadi, :tarih, :hata, :sayfa, :nusha))")
                .arg(segment),
            {{"segment", session.GetValue().toInt()},
             {"modul", session.GetModulNo()},
             {"program", session.GetProgramNo()},
             {"kullanici", session.GetKullaniciNo()},
             {"istemci", session.GetInstallation().BilgisayarAdi},
             {"yazici", printer},
             {"uygulama", kModuleLibrary},
             {"tip", designType},
             {"no", designNo},
             {"anahtar", key},
             {"kullaniciadi", session.GetKullaniciAdi()},
             {"tarih", Now()},
             {"hata", error},
             {"sayfa", pages},
             {"nusha", copies}});
}

QString BasimLogEtiketi(int kind, const QString& value)
{
    static const char* const tags[] = {"YERKODU", "NO",       "TIP",    "STOK", "CARI",        "AY",         "KASAKODU",
                                       "KESIDE",  "CEKSENET", "SERINO", "YIL",  "KAMYONPLAKA", "GELIRGIDER", "EFATURA"};
    if (kind < 0 || kind >= int(std::size(tags)))
        RaiseWarning(QString("%1 bir basım kaydı etiketi değil.").arg(kind));
    QString text = TurkishUpper(value);
    const auto blank = [](QChar letter) { return letter.isSpace() || letter.category() == QChar::Other_Control; };
    while (!text.isEmpty() && blank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return QString("<%1>%2</%1>").arg(tags[kind], text);
}

namespace {

/// A report's result is printed as it stands, from no print design.
constexpr int kNoDesign = -1;

struct SavedResults : SavedResultService {
    Mode SavingMode() override
    {
        const SavedResultSettings settings = ReadSavedResultSettings();
        if (!settings.enabled || settings.folder.isEmpty())
            return Mode::Off;
        return settings.limit == 0 ? Mode::OnRequest : Mode::Always;
    }

    Saving SaveResult(TRaporForm& result, const QString& description) override
    {
        TRaporSonucEng engine(&result.Report.Book, result.RapForDataSiraNo);
        const bool kept = engine.SaveRapor(description);
        return {kept, engine.OldestStayed};
    }

    void LogPrint(const QString& printer, int pages) override
    {
        if (OpenCachedQuery(PRM_LOG)["BASIMLOG"].AsString() == "E")
            WriteBasimLog({}, printer, {}, kNoDesign, kNoDesign, pages, 1);
    }
};

const Provide<SavedResultService, SavedResults> provide;

} // namespace
} // namespace tavelmor
