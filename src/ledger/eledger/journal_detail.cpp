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

namespace tavelmor {
namespace {

namespace msg {
constexpr Message SatirDegisti{14381};
constexpr Message FisKilitli{14723};
constexpr Message KilitliKayit{-6198};
constexpr Message FisinSatiri{14738};
} // namespace msg

/// A number for the version of a line row and its document row, which changes with every write of either: a line that
/// another station renumbered into the place of the one read is another row, though it be alike in every column.
constexpr const char* kLineVersion =
    R"(SELECT hashtextextended(CAST(T.ctid AS text) || ' ' || CAST(T.xmin AS text) || ' ' ||
                              COALESCE(CAST(D.ctid AS text) || ' ' || CAST(D.xmin AS text), ''), 0)
       FROM TBLTAVFIS T
       LEFT JOIN TBLTAVFISEK D ON (D.TAVYIL_KODU, D.TAVAY_KODU, D.TAVFISNO, D.TAVSIRA) = (T.YIL_KODU, T.AY_KODU, T.FISNO, T.SIRA)
       )";

/// Refuses the save when a line that was read has changed since, the month's numbers held; the lines themselves are
/// held here against the voucher window.
void RequireLinesAsRead(int year, int month, const std::vector<JournalDetailLine>& lines)
{
    for (const JournalDetailLine& line : lines) {
        if (!line.version)
            continue;
        const Variant version =
            SelectValue(QString(kLineVersion) +
                            "WHERE T.YIL_KODU = :yil AND T.AY_KODU = :ay AND T.FISNO = :fisno AND T.SIRA = :sira"
                            " FOR UPDATE OF T",
                        {{"yil", year}, {"ay", month}, {"fisno", line.fisNo}, {"sira", line.sira}});
        if (version.IsNull() || version.AsInt64() != *line.version)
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
    if (!valid)
        throw EConvertError(QString("'%1' geçerli bir fiş numarası değil.").arg(typed));
    return QString::number(number).rightJustified(15, u'0');
}

QString JournalDetailRefusal(QDate date)
{
    return RightsRefusal(nmTavelmor, kJournalDetailProgram, Access::Add, date);
}

void SaveJournalDetails(int year, int month, const std::vector<JournalDetailLine>& lines)
{
    // The selection's range is checked at its start only, and a range of voucher numbers has no date: each line is.
    QList<VoucherKey> vouchers;
    for (const JournalDetailLine& line : lines) {
        if (const QString refusal = JournalDetailRefusal(line.tarih); !refusal.isEmpty())
            RaiseWarning(msg::FisinSatiri.Format(line.fisNo, line.sira, refusal));
        if (const VoucherKey voucher{{year, month}, line.fisNo}; !vouchers.contains(voucher))
            vouchers << voucher;
    }
    // A voucher locked against the user keeps its lines as the voucher window does.
    if (const QList<VoucherKey> locked = LockedVouchers(vouchers, Access::Change); !locked.isEmpty())
        RaiseWarning(msg::FisKilitli.Format(locked.first().number, msg::KilitliKayit.Text()));
    // What the month's e-ledger holds may not change: neither a line of it nor a document dated in it. A head office
    // that corrects a branch's line is bound by the e-ledger that the branch produced of its own.
    std::vector<int> branches;
    for (const JournalDetailLine& line : lines) {
        const Variant branch = SelectValue(
            "SELECT SUBE_KODU FROM TAVFIS WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO = :fisno AND SIRA = :sira",
            {{"yil", year}, {"ay", month}, {"fisno", line.fisNo}, {"sira", line.sira}});
        branches.push_back(branch.IsNull() ? Session().GetSubeKodu() : branch.AsInteger());
    }
    const auto requireOpen = [&] {
        BranchELedgerLocks locks;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            locks.RequireOpen(lines[i].tarih, branches[i]);
            if (lines[i].belgeTarihi.isValid())
                locks.RequireOpen(lines[i].belgeTarihi, branches[i]);
        }
    };
    requireOpen();
    const auto text = [](const QString& value) { return value.isEmpty() ? Variant() : Variant(value); };
    Transaction transaction;
    // Renumbering and the e-ledger's preparation hold the month's numbers while they move lines and write their
    // documents. Once they are held, a month produced while the save waited is told before any line it rewrote.
    LockVoucherNumbers({year, month});
    requireOpen();
    RequireLinesAsRead(year, month, lines);
    for (const JournalDetailLine& line : lines) {
        const Params key{{"yil", year}, {"ay", month}, {"fisno", line.fisNo}, {"sira", line.sira}};
        // A code left empty is not taken away.
        Execute(R"(UPDATE TAVFIS SET BFORMCARIKODU = :cari, BFORMBELGENO = :belge, ACIKLAMA = :aciklama,
                                     ACIKLAMA2 = :aciklama2, HESAPISMI = :hesapIsmi,
                                     REF_KOD = COALESCE(CAST(:ref AS varchar), REF_KOD),
                                     PROJE_KODU = COALESCE(CAST(:proje AS varchar), PROJE_KODU),
                                     DUZELTMEYAPANKUL = :kullanici, DUZELTMETARIHI = :simdi
                   WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO = :fisno AND SIRA = :sira)",
                key + Params{{"cari", text(line.bformCariKodu)},
                             {"belge", text(line.bformBelgeNo)},
                             {"aciklama", text(line.aciklama)},
                             {"aciklama2", text(line.aciklama2)},
                             {"hesapIsmi", text(line.hesapIsmi)},
                             {"ref", text(line.refKod.trimmed())},
                             {"proje", text(line.projeKodu.trimmed())},
                             {"kullanici", Session().GetKullaniciAdi()},
                             {"simdi", Now()}});
        // A line that has no document row yet gets one, with the line's branch.
        Execute(
            QString(
                R"(INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, SUBE_KODU, ISLEM_TIPI, BELGE_TIPI,
                                           BELGE_NO, TARIH, KAYNAKDOVKUR, %1)
                   SELECT F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA, F.SUBE_KODU, 1, CAST(:tip AS varchar), CAST(:no AS varchar),
                          CAST(:tarih AS date), CAST(:kur AS varchar), CAST(:odeme AS varchar)
                   FROM TAVFIS F WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND F.FISNO = :fisno AND F.SIRA = :sira
                   ON CONFLICT (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA)
                   DO UPDATE SET BELGE_TIPI = EXCLUDED.BELGE_TIPI, BELGE_NO = EXCLUDED.BELGE_NO, TARIH = EXCLUDED.TARIH,
                                 KAYNAKDOVKUR = EXCLUDED.KAYNAKDOVKUR, %1 = EXCLUDED.%1)")
                .arg(spare::tavfisek::OdemeTuru),
            key + Params{{"tip", text(line.belgeTipi)},
                         {"no", text(line.belgeNo)},
                         {"tarih", line.belgeTarihi.isValid() ? Variant(line.belgeTarihi) : Variant()},
                         {"kur", text(line.kaynakDovKur)},
                         {"odeme", text(line.odemeTuru)}});
    }
    transaction.Commit();
}

} // namespace tavelmor
