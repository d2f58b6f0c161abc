#include "ledger/eledger/journal_detail.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QSet>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message SatirDegisti{14381};
constexpr Message FisKilitli{14723};
constexpr Message KilitliKayit{-6198};
constexpr Message FisinSatiri{14738};
constexpr Message FisNumarasiDegil{14904};
} // namespace msg

/// A number for the version of a line row and its document row, which changes with every write of either: a line that
/// another station renumbered into the place of the one read is another row, though it be alike in every column.
constexpr const char* kLineVersion =
    R"(SELECT hashtextextended(CAST(T.ctid AS text) || ' ' || CAST(T.xmin AS text) || ' ' ||
                              COALESCE(CAST(D.ctid AS text) || ' ' || CAST(D.xmin AS text), ''), 0)
       FROM TBLTAVFIS T
       LEFT JOIN TBLTAVFISEK D ON (D.TAVYIL_KODU, D.TAVAY_KODU, D.TAVFISNO, D.TAVSIRA) = (T.YIL_KODU, T.AY_KODU, T.FISNO, T.SIRA)
       )";

/// The lines to save, as a table of the save's transaction, in their order, so that the statements of the save do not
/// grow with the lines. Empty texts are nulls; a text too long for the books is refused where it is stored.
void StageLines(const std::vector<JournalDetailLine>& lines)
{
    Execute(R"(DROP TABLE IF EXISTS pg_temp.journal_detail_lines;
               CREATE TEMP TABLE journal_detail_lines (
                   ORD integer, FISNO text COLLATE "C", SIRA integer, VERSION bigint, BFORMCARIKODU text,
                   BFORMBELGENO text, ACIKLAMA text, ACIKLAMA2 text, HESAPISMI text, REF_KOD text, PROJE_KODU text,
                   BELGE_TIPI text, BELGE_NO text, BELGE_TARIH date, ODEME_TURU text, KAYNAKDOVKUR text) ON COMMIT DROP)");
    const auto text = [](const QString& value) { return value.isEmpty() ? Variant() : Variant(value); };
    // Well below the server's limit of bound values in one statement.
    constexpr std::size_t kChunk = 500;
    for (std::size_t first = 0; first < lines.size(); first += kChunk) {
        QStringList rows;
        Params params;
        for (std::size_t i = first; i < std::min(lines.size(), first + kChunk); ++i) {
            const JournalDetailLine& line = lines[i];
            const Variant values[] = {int(i),
                                      line.fisNo,
                                      line.sira,
                                      line.version ? Variant(*line.version) : Variant(),
                                      text(line.bformCariKodu),
                                      text(line.bformBelgeNo),
                                      text(line.aciklama),
                                      text(line.aciklama2),
                                      text(line.hesapIsmi),
                                      text(line.refKod.trimmed()),
                                      text(line.projeKodu.trimmed()),
                                      text(line.belgeTipi),
                                      text(line.belgeNo),
                                      line.belgeTarihi.isValid() ? Variant(line.belgeTarihi) : Variant(),
                                      text(line.odemeTuru),
                                      text(line.kaynakDovKur)};
            QStringList names;
            for (std::size_t v = 0; v < std::size(values); ++v) {
                names << QString(":v%1_%2").arg(i).arg(v);
                params.append({names.last().mid(1), values[v]});
            }
            rows << "(" + names.join(", ") + ")";
        }
        Execute("INSERT INTO pg_temp.journal_detail_lines VALUES " + rows.join(",\n"), params);
    }
}

/// The line's key against the staged lines.
constexpr const char* kStagedLine = "(F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA) = (:yil, :ay, L.FISNO, L.SIRA)";

/// Refuses the save when a line that was read has changed since, the month's numbers held; the lines themselves are
/// held here against the voucher window.
void RequireLinesAsRead(int year, int month, const std::vector<JournalDetailLine>& lines)
{
    const Params period{{"yil", year}, {"ay", month}};
    Execute(QString("SELECT 1 FROM TBLTAVFIS F JOIN pg_temp.journal_detail_lines L ON %1 ORDER BY F.FISNO, F.SIRA "
                    "FOR UPDATE OF F")
                .arg(kStagedLine),
            period);
    const DbRows changed = Select(QString(R"(SELECT L.ORD FROM pg_temp.journal_detail_lines L
                                             LEFT JOIN TBLTAVFIS F ON %1
                                             WHERE L.VERSION IS NOT NULL AND (F.FISNO IS NULL OR L.VERSION <> (%2
                                                 WHERE (T.YIL_KODU, T.AY_KODU, T.FISNO, T.SIRA)
                                                       = (F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA)))
                                             ORDER BY L.ORD LIMIT 1)")
                                      .arg(kStagedLine, kLineVersion),
                                  period);
    if (!changed.IsEmpty()) {
        const JournalDetailLine& line = lines[changed[0]["ORD"].AsInteger()];
        RaiseWarning(msg::SatirDegisti.Format(line.fisNo, line.sira));
    }
}

} // namespace

JournalDetailQuery JournalDetailStatement(const TYevmiyeDetayData& selection)
{
    JournalDetailQuery query{
        .sql =
            QString(
                R"(SELECT F.FISNO, F.TARIH, F.HES_KOD, P.HS_ADI, F.BA, F.TUTAR, F.BFORMCARIKODU, F.BFORMBELGENO, F.ACIKLAMA,
                         F.ACIKLAMA2, F.HESAPISMI, F.REF_KOD, F.PROJE_KODU, F.SIRA, E.BELGE_TIPI, E.BELGE_NO,
                         E.TARIH BELGE_TARIH, E.%1 ODEME_TURU, E.KAYNAKDOVKUR, M.MASACIK1, M.MASACIK3, F.KULL_ID, F.SUBE_KODU,
                         (%2 WHERE (T.YIL_KODU, T.AY_KODU, T.FISNO, T.SIRA)
                                   = (F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA)) VERSION
                  FROM TAVFIS F
                  JOIN MUPLAN P ON (P.HESAP_KODU = F.HES_KOD)
                  JOIN TAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
                  LEFT JOIN TAVFISEK E ON (E.TAVYIL_KODU, E.TAVAY_KODU, E.TAVFISNO, E.TAVSIRA)
                                          = (F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA)
                  WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay)")
                .arg(spare::tavfisek::OdemeTuru, kLineVersion),
        .params = {{"yil", selection.YilKodu.toInt()}, {"ay", selection.AyKodu.toInt()}}};
    const auto add = [&query](const QString& condition, const QString& name = {}, const Variant& value = {}) {
        query.sql += "\n AND " + condition;
        if (!name.isEmpty())
            query.params.append({name, value});
    };
    const auto given = [](const QString& text) { return !text.trimmed().isEmpty(); };

    if (selection.HesapTuru != htHepsi)
        add("P.AGM = :agm", "agm", QString("AGM").mid(selection.HesapTuru, 1));
    if (given(selection.AltTavKodu))
        add("P.HESAP_KODU >= :hesapAlt", "hesapAlt", selection.AltTavKodu.trimmed());
    if (given(selection.UstTavKodu))
        add("P.HESAP_KODU <= :hesapUst", "hesapUst", selection.UstTavKodu.trimmed());
    if (given(selection.AltGrupKodu))
        add("P.HS_GRKOD >= :grupAlt", "grupAlt", selection.AltGrupKodu.trimmed());
    if (given(selection.UstGrupKodu))
        add("P.HS_GRKOD <= :grupUst", "grupUst", selection.UstGrupKodu.trimmed());
    // An excluded range compares the codes' beginnings as long as its ends.
    const QString below = "SUBSTRING(P.HESAP_KODU, 1, LENGTH(:haricAlt)) < :haricAlt";
    const QString above = "SUBSTRING(P.HESAP_KODU, 1, LENGTH(:haricUst)) > :haricUst";
    const bool fromGiven = given(selection.AltHaricTavKodu), toGiven = given(selection.UstHaricTavKodu);
    if (fromGiven)
        query.params.append({"haricAlt", selection.AltHaricTavKodu.trimmed()});
    if (toGiven)
        query.params.append({"haricUst", selection.UstHaricTavKodu.trimmed()});
    if (fromGiven && toGiven)
        add("(" + below + " OR " + above + ")");
    else if (fromGiven)
        add(below);
    else if (toGiven)
        add(above);
    if (given(selection.TavKodMaske))
        add("P.HESAP_KODU LIKE :maske", "maske", selection.TavKodMaske.trimmed());

    if (selection.Tarih_Fis_Aralik == 1) {
        add("F.FISNO BETWEEN :fisAlt AND :fisUst", "fisAlt", VoucherNumberText(selection.BasAralik));
        query.params.append({"fisUst", VoucherNumberText(selection.BitAralik)});
    } else {
        add(QString("%1 BETWEEN :tarihAlt AND :tarihUst")
                .arg(selection.Tarih_Fis_Aralik == 2 ? "F.EVRAKTARIHI" : "F.TARIH"),
            "tarihAlt", selection.BasTrh);
        query.params.append({"tarihUst", selection.BitTrh});
    }
    if (Session().user_sor && given(selection.KullNo))
        add("F.KULL_ID = :kullanici", "kullanici", QString(selection.KullNo).remove(' ').toInt());
    if (selection.FisTip >= ftMahsup && selection.FisTip < ftHepsi)
        add("M.FISTIP = :tip", "tip", QString("MTEAK").mid(selection.FisTip, 1));
    for (const auto& [empty, column] :
         {std::pair{selection.BelgeTurBos, "BELGE_TIPI"}, std::pair{selection.BelgeNoBos, "BELGE_NO"},
          std::pair{selection.OdemeTurBos, spare::tavfisek::OdemeTuru}}) {
        if (empty)
            add(QString("COALESCE(E.%1, '') = ''").arg(column));
    }
    query.sql += "\n ORDER BY F.FISNO, F.SIRA";
    return query;
}

QString VoucherNumberText(const QString& typed)
{
    bool valid = false;
    const qint64 number = QString(typed).remove(' ').toLongLong(&valid);
    if (!valid || number < 0)
        throw EConvertError(msg::FisNumarasiDegil.Format(typed));
    return QString::number(number).rightJustified(15, u'0');
}

QString JournalDetailRefusal(QDate date)
{
    return RightsRefusal(nmTavelmor, kJournalDetailProgram, Access::Add, date);
}

bool SaveJournalDetails(int year, int month, const std::vector<JournalDetailLine>& lines,
                        const std::function<bool(Period)>& numbersTaken)
{
    // The selection's range is checked at its start only, and a range of voucher numbers has no date: each line is.
    QList<VoucherKey> vouchers;
    QSet<QString> numbers;
    for (const JournalDetailLine& line : lines) {
        if (const QString refusal = JournalDetailRefusal(line.tarih); !refusal.isEmpty())
            RaiseWarning(msg::FisinSatiri.Format(line.fisNo, line.sira, refusal));
        if (!numbers.contains(line.fisNo)) {
            numbers.insert(line.fisNo);
            vouchers << VoucherKey{{year, month}, line.fisNo};
        }
    }
    // A voucher locked against the user keeps its lines as the voucher window does: asked before the save waits for
    // the month's numbers, and again once it holds them, as another station may have locked one meanwhile.
    const auto requireUnlocked = [&vouchers] {
        if (const QList<VoucherKey> locked = LockedVouchers(vouchers, Access::Change); !locked.isEmpty())
            RaiseWarning(msg::FisKilitli.Format(locked.first().number, msg::KilitliKayit.Text()));
    };
    requireUnlocked();
    const Params period{{"yil", year}, {"ay", month}};
    Transaction transaction;
    try {
        StageLines(lines);
        // What the month's e-ledger holds may not change: neither a line of it nor a document dated in it. A head
        // office that corrects a branch's line is bound by the e-ledger that the branch produced of its own.
        std::vector<int> branches(lines.size(), Session().GetSubeKodu());
        for (const DbRow& line :
             Select(QString("SELECT L.ORD, F.SUBE_KODU FROM pg_temp.journal_detail_lines L JOIN TAVFIS F ON %1")
                        .arg(kStagedLine),
                    period))
            branches[line["ORD"].AsInteger()] = line["SUBE_KODU"].AsInteger();
        const auto requireOpen = [&] {
            BranchELedgerLocks locks;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                locks.RequireOpen(lines[i].tarih, branches[i]);
                if (lines[i].belgeTarihi.isValid())
                    locks.RequireOpen(lines[i].belgeTarihi, branches[i]);
            }
        };
        requireOpen();
        // Renumbering and the e-ledger's preparation hold the month's numbers while they move lines and write their
        // documents. Once they are held, a month produced while the save waited is told before any line it rewrote.
        if (!numbersTaken)
            LockVoucherNumbers({year, month});
        else if (!numbersTaken({year, month}))
            return false;
        requireOpen();
        requireUnlocked();
        RequireLinesAsRead(year, month, lines);
        // A code left empty is not taken away.
        Execute(QString(R"(UPDATE TAVFIS F SET BFORMCARIKODU = L.BFORMCARIKODU, BFORMBELGENO = L.BFORMBELGENO,
                                          ACIKLAMA = L.ACIKLAMA, ACIKLAMA2 = L.ACIKLAMA2, HESAPISMI = L.HESAPISMI,
                                          REF_KOD = COALESCE(L.REF_KOD, F.REF_KOD),
                                          PROJE_KODU = COALESCE(L.PROJE_KODU, F.PROJE_KODU),
                                          DUZELTMEYAPANKUL = :kullanici, DUZELTMETARIHI = :simdi
                       FROM pg_temp.journal_detail_lines L WHERE %1)")
                    .arg(kStagedLine),
                period + Params{{"kullanici", Session().GetKullaniciAdi()}, {"simdi", Now()}});
        // A line that has no document row yet gets one, with the line's branch, where it was given a document: one
        // whose descriptions alone were corrected keeps none, and so the voucher's own date as its document's.
        Execute(
            QString(
                R"(INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, SUBE_KODU, ISLEM_TIPI, BELGE_TIPI,
                                              BELGE_NO, TARIH, KAYNAKDOVKUR, %1)
                       SELECT F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA, F.SUBE_KODU, 1, L.BELGE_TIPI, L.BELGE_NO,
                              L.BELGE_TARIH, L.KAYNAKDOVKUR, L.ODEME_TURU
                       FROM pg_temp.journal_detail_lines L JOIN TAVFIS F ON %2
                       WHERE COALESCE(L.BELGE_TIPI, L.BELGE_NO, L.BELGE_TARIH::text, L.KAYNAKDOVKUR, L.ODEME_TURU) IS NOT NULL
                          OR EXISTS (SELECT 1 FROM TBLTAVFISEK E
                                     WHERE (E.TAVYIL_KODU, E.TAVAY_KODU, E.TAVFISNO, E.TAVSIRA)
                                           = (F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA))
                       ON CONFLICT (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA)
                       DO UPDATE SET BELGE_TIPI = EXCLUDED.BELGE_TIPI, BELGE_NO = EXCLUDED.BELGE_NO,
                                     TARIH = EXCLUDED.TARIH, KAYNAKDOVKUR = EXCLUDED.KAYNAKDOVKUR, %1 = EXCLUDED.%1)")
                .arg(spare::tavfisek::OdemeTuru, kStagedLine),
            period);
        transaction.Commit();
    } catch (...) {
        // A refusal that the server answered just before it went is told as the lost server.
        transaction.RollbackAndRethrow();
    }
    return true;
}

} // namespace tavelmor
