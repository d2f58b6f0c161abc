#include "ledger/renumbering/date_renumbering.h"

#include "core/db/internal_log.h"
#include "core/db/sql.h"
#include "core/lib/desktop.h"
#include "core/lib/environment.h"
#include "core/lib/exception_engine.h"
#include "core/lib/special_parameters.h"
#include "core/session/host.h"
#include "core/session/session.h"
#include "ledger/accounts/month_split.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/renumbering/renumbering_checks.h"
#include "ledger/renumbering/voucher_mover.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "platform/application_thread.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemBasladi{454};
constexpr Message Ay{455};
constexpr Message FisNo{456};
constexpr Message IslemTamamlandi{657};
constexpr Message IslemTamamlanamadi{668};
constexpr Message Acilis{2082};
constexpr Message Tahsil{702};
constexpr Message Tediye{703};
constexpr Message Mahsup{704};
constexpr Message Kapanis{1359};
constexpr Message DosyaAcilsinMi{2126};
constexpr Message KontrollerGecmedi{14734};
constexpr Message SubeninEDefteriOlusturulmus{14934};
constexpr Message SubeninFisleriKaldi{14962};
constexpr Message NumaralarSigmiyor{15116};
} // namespace msg

/// The voucher types in the order in which the window lists them by default.
struct TypeName {
    QChar letter;
    Message name;
};
constexpr TypeName kTypes[] = {
    {u'A', msg::Acilis}, {u'T', msg::Tahsil}, {u'E', msg::Tediye}, {u'M', msg::Mahsup}, {u'K', msg::Kapanis}};

/// The 1-based place of a type in the user's order; 0 when the order leaves it out.
int PlaceOf(const QStringList& order, QChar letter)
{
    for (const TypeName& type : kTypes) {
        if (type.letter == letter)
            return int(order.indexOf(type.name.Text())) + 1;
    }
    return 0;
}

OldNumberNote NoteOf(const TTarihBaziFisNoParamData& parameters)
{
    if (!parameters.writeOldNumber)
        return OldNumberNote::Keep;
    return parameters.onlyIfBlank ? OldNumberNote::WhereBlank : OldNumberNote::Always;
}

QList<VoucherMove> MovesOf(const TTarihBaziFisNoParamData& parameters, const QStringList& map)
{
    QList<VoucherMove> moves;
    const Period period{parameters.year, parameters.month};
    for (const QString& line : map)
        moves.append(VoucherMove{{period, line.section(u'=', 0, 0)}, {period, line.section(u'=', 1, 1)}});
    return moves;
}

constexpr const char* kLogSource = "TAVFIS";

/// Between two steps of a branch, of about this time, the window shows how far the run is.
constexpr int kLeastMovesPerStep = 100;
constexpr std::chrono::milliseconds kStepTime{800};

/// Offers what the checks found, as a text file, when they undid the run.
void OfferResults(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return RunOnApplicationThread([&] { OfferResults(lines); });
    const QString file = AskSaveFile({.Title = "TarihBaziNumaralandirma_Sonuc",
                                      .Filter = "Text file|*.txt",
                                      .FileName = QDir::current().filePath("TarihBaziNumaralandirma_Sonuc"),
                                      .DefaultExt = "txt",
                                      .Purpose = FileRequest::Kind::Save});
    if (file.isEmpty())
        return;
    WriteTextFile(file, lines.join("\r\n") + "\r\n");
    if (IsDesktopWebStyle())
        SendWebActionData({webActionDownload, file});
    else if (Ask(msg::DosyaAcilsinMi))
        ShellCalistir("open", file);
}

} // namespace

bool TTarihBaziFisNoParamData::IncludesBranches() const
{
    return includeBranches && (Session().MerkezMi || Session().HoldingMi());
}

bool TTarihBaziFisNoParamData::MovesOtherBranches() const
{
    return Session().SubeliTavelmor && Session().MerkezMi && !includeBranches && !headquartersOnly;
}

bool TTarihBaziFisNoOzelPrmHelper::AlternatifYontemKullanilsin()
{
    return GetPrgParamBool("TAVELMOR", kKey);
}

bool TTarihBaziFisNoOzelPrmHelper::AlternatifYontemDBSunucuUzerindeCalisacak()
{
    if (Session().GetDBType() == TDataBaseType::dtOracle)
        return false;
    bool number = false;
    return GetCustomParamValue("TAVELMOR", kKey).trimmed().toInt(&number) == 999 && number;
}

void TXTavBase::Process()
{
    Initialize();
    BeforeExecute();
    try {
        Execute();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        Guarded([&] { WriteInternalLog(GetProcessName(), " İşlem başarısız. " + error.Message); });
        RaiseFailure(GetProcessName() + " işleminde Hata oluştu.", error, "\r\n Hata Detayı :");
    }
    AfterExecute();
}

void TXTavBase::BeforeExecute()
{
    WriteInternalLog(GetProcessName(), "İşlem Öncesi");
}

void TXTavBase::AfterExecute()
{
    WriteInternalLog(GetProcessName(), "İşlem tamamlandı.");
}

void TXTavBase::SetStatus(const QString& text)
{
    status_ = text;
    if (OnStatus)
        OnStatus();
}

/// The checked method: every branch's pass, and their checks, within one transaction.
class TTarihBaziFisNoManager {
public:
    explicit TTarihBaziFisNoManager(TXTavTarihBaziNumaralandirma& engine) : engine_(engine) {}
    ~TTarihBaziFisNoManager()
    {
        if (!dataFile_.isEmpty())
            QFile::remove(dataFile_);
    }

    void ProcessNumaralandirma(TTarihBaziFisNoParamData& parameters)
    {
        engine_.SetStatus("Düzenleme öncesi işlemler yapılıyor...");
        WriteInternalLog(kLogSource, " TARIH BAZINDA NUMARALANDIRMA  ISLEMINE BASLANACAK.");
        checks_ = std::make_unique<TInsTarihBaziNumaralandirma>(parameters);

        engine_.SetStatus("Veritabanı düzenlemeleri yapılıyor...");
        const QStringList map = TTarihBaziFisNoOzelPrmHelper::AlternatifYontemDBSunucuUzerindeCalisacak()
                                    ? ThroughDataFile(parameters.numberMap)
                                    : parameters.numberMap;

        engine_.SetStatus("Yeniden numaralandırma işlemleri yapılıyor...");
        WriteInternalLog(kLogSource, "[Basliyor] TARIH BAZINDA NUMARALANDIRMA  ISLEMI ");
        try {
            engine_.Move(map);
            engine_.NoteKeptNumbers(map);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            Guarded([] { WriteInternalLog(kLogSource, "[Hata] TARIH BAZINDA NUMARALANDIRMA  ISLEMI "); });
            RaiseFailure("FisDuzenleme esnasında hata", error, " \r\n");
        }
        WriteInternalLog(kLogSource, "[Tamam] TARIH BAZINDA NUMARALANDIRMA  ISLEMI ");

        engine_.SetStatus("Düzenleme sonrası işlemler yapılıyor...");
        checks_->CheckTarihBaziOpr(results_);
        WriteInternalLog(kLogSource, " TARIH BAZINDA NUMARALANDIRMA  ISLEMI TAMAMLANDI.");
    }

    /// No branch failed a check; a run without vouchers has nothing that could fail.
    bool CheckResultsPassed()
    {
        lines_.clear();
        return results_.Evaluate(lines_) || results_.IsEmpty();
    }

    const QStringList& ResultLines() const { return lines_; }

private:
    /// The map goes to a file and is loaded from there, as a server that reads files would load it. The file lies in
    /// the user's own temporary folder: in the system's, which every user shares, another could read the map or change
    /// it between its writing and its loading.
    QStringList ThroughDataFile(const QStringList& map)
    {
        if (!dataFile_.isEmpty())
            QFile::remove(dataFile_);
        dataFile_ = GetTempDir() + QUuid::createUuid().toString() + ".dat";
        WriteTextFile(dataFile_, map.join("\r\n") + "\r\n");
        QStringList loaded = ReadTextFile(dataFile_).split("\r\n", Qt::SkipEmptyParts);
        return loaded;
    }

    TXTavTarihBaziNumaralandirma& engine_;
    TTarihBaziCheckResInfoListManager results_;
    std::unique_ptr<TInsTarihBaziNumaralandirma> checks_;
    QStringList lines_;
    QString dataFile_;
};

TXTavTarihBaziNumaralandirma::TXTavTarihBaziNumaralandirma(TTarihBaziFisNoParamData& parameters)
    : parameters_(parameters)
{
}

QString TXTavTarihBaziNumaralandirma::GetProcessName() const
{
    return "TARIH BAZI NUMARALANDIRMA";
}

void TXTavTarihBaziNumaralandirma::BeforeExecute()
{
    if (parameters_.typeOrdered && parameters_.typeOrder.isEmpty())
        RaiseWarning(QString("Fiş tip listesi tespit edilemedi."));
    for (const int branch : Branches())
        RequireMonthsOpen(branch);
}

void TXTavTarihBaziNumaralandirma::RequireMonthsOpen(int branch) const
{
    const QDate month(parameters_.year, parameters_.month, 1);
    RequireMonthOpen(month);
    if (!Session().SubeliTavelmor)
        return;
    // A voucher takes all its lines to its new number, those of another branch too.
    QString lines = R"(SELECT DISTINCT f.SUBE_KODU FROM TBLTAVFIS f
                       JOIN TBLTAVMAS h ON (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = (f.YIL_KODU, f.AY_KODU, f.FISNO)
                       WHERE f.YIL_KODU = :yil AND f.AY_KODU = :ay)";
    if (!parameters_.IncludesBranches())
        lines += " AND h.SUBE_KODU = :sube";
    for (const Variant& value : SelectValues(
             lines + " ORDER BY 1", {{"yil", parameters_.year}, {"ay", parameters_.month}, {"sube", branch}})) {
        const int owner = value.AsInteger();
        if (owner != Session().GetSubeKodu() && !ELedgerLock(owner).IsOpen(month)) {
            RaiseWarning(msg::SubeninEDefteriOlusturulmus.Format(owner, MonthName(parameters_.month)));
        }
    }
}

QString TXTavTarihBaziNumaralandirma::OrderingStatement(int branch) const
{
    const TTarihBaziFisNoParamData& p = parameters_;
    QString select = "SELECT DISTINCT TAVFIS.TARIH, TAVFIS.FISNO";
    if (p.typeOrdered) {
        select = QString("SELECT DISTINCT (CASE TAVMAS.FISTIP WHEN 'A' THEN %1 WHEN 'E' THEN %2 WHEN 'K' THEN %3 "
                         "WHEN 'M' THEN %4 ELSE %5 END) AS FSIRALAMA, TAVFIS.TARIH, TAVFIS.FISNO")
                     .arg(PlaceOf(p.typeOrder, u'A'))
                     .arg(PlaceOf(p.typeOrder, u'E'))
                     .arg(PlaceOf(p.typeOrder, u'K'))
                     .arg(PlaceOf(p.typeOrder, u'M'))
                     .arg(PlaceOf(p.typeOrder, u'T'));
    }
    QString statement = select + QString(" FROM TAVFIS, TAVMAS WHERE TAVFIS.YIL_KODU = TAVMAS.YIL_KODU "
                                         "AND TAVMAS.MAS_FISNO = TAVFIS.FISNO AND TAVFIS.AY_KODU = TAVMAS.AY_KODU "
                                         "AND TAVFIS.YIL_KODU = %1 AND TAVFIS.AY_KODU = %2")
                                     .arg(p.year)
                                     .arg(p.month);
    if (Session().SubeliTavelmor && !p.IncludesBranches())
        statement += QString(" AND TAVMAS.SUBE_KODU = %1").arg(branch);
    return statement + (p.typeOrdered ? " ORDER BY FSIRALAMA, TARIH, FISNO" : " ORDER BY TARIH, FISNO");
}

namespace {

QList<int> RenumberedBranches(const TTarihBaziFisNoParamData& parameters)
{
    QList<int> branches;
    const int own = Session().GetSubeKodu();
    if (parameters.MovesOtherBranches()) {
        const QList<Variant> all =
            Session().HoldingMi()
                ? SelectValues("SELECT SUBE_KODU FROM TBLSUBELER WHERE SUBE_KODU NOT IN (-1, :sube) ORDER BY 1",
                               {{"sube", own}})
                : QList<Variant>();
        for (const Variant& branch : all)
            branches << branch.AsInteger();
        if (!Session().HoldingMi()) {
            for (const int branch : Session().SubelerListesi) {
                if (branch != own && !branches.contains(branch))
                    branches << branch;
            }
        }
    }
    branches << own;
    return branches;
}

/// Of the headers `alias`, those of the branches that the run renumbers, where branches keep their own books and are
/// not renumbered in one sequence: nothing else is the run's to touch.
QString RenumberedHeadersSql(const TTarihBaziFisNoParamData& parameters, const QString& alias)
{
    if (!Session().SubeliTavelmor || parameters.IncludesBranches())
        return {};
    QStringList branches;
    for (const int branch : RenumberedBranches(parameters))
        branches << QString::number(branch);
    return QString(" AND %1.SUBE_KODU IN (%2)").arg(alias, branches.join(", "));
}

} // namespace

QList<int> TXTavTarihBaziNumaralandirma::Branches() const
{
    return RenumberedBranches(parameters_);
}

QList<QDate> LineDaysOutsideTheMonth(const TTarihBaziFisNoParamData& parameters)
{
    // The run takes the vouchers of the session's books, as its ordering reads them, each with all its lines.
    const QString days =
        "SELECT DISTINCT f.TARIH FROM TBLTAVFIS f JOIN TAVMAS h ON (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO) = "
        "(f.YIL_KODU, f.AY_KODU, f.FISNO) WHERE f.YIL_KODU = :yil AND f.AY_KODU = :ay AND " +
        MisdatedLineSql("f") + RenumberedHeadersSql(parameters, "h");
    QList<QDate> result;
    for (const Variant& day : SelectValues(days + " ORDER BY 1", {{"yil", parameters.year}, {"ay", parameters.month}}))
        result << day.AsDate();
    return result;
}

void TXTavTarihBaziNumaralandirma::DeleteEmptyHeaders()
{
    QList<VoucherKey> deleted;
    // Another branch's empty header is not the run's, nor another business unit's: the session does not even see it.
    for (const DbRow& row :
         tavelmor::Select(R"(DELETE FROM TAVMAS h WHERE h.YIL_KODU = :yil AND h.AY_KODU = :ay
               AND NOT EXISTS (SELECT 1 FROM TBLTAVFIS f
                               WHERE (f.YIL_KODU, f.AY_KODU, f.FISNO) = (h.YIL_KODU, h.AY_KODU, h.MAS_FISNO)))" +
                              RenumberedHeadersSql(parameters_, "h") + " RETURNING h.YIL_KODU, h.AY_KODU, h.MAS_FISNO",
                          {{"yil", parameters_.year}, {"ay", parameters_.month}}))
        deleted << VoucherKey::Of(row);
    ForgetVoucherKeys(deleted);
}

void TXTavTarihBaziNumaralandirma::HoldNumbers()
{
    const Period period{parameters_.year, parameters_.month};
    if (LockVoucherNumbersIfFree(period))
        return;
    if (OnWaiting)
        OnWaiting(true);
    LockVoucherNumbers(period);
    if (OnWaiting)
        OnWaiting(false);
}

void TXTavTarihBaziNumaralandirma::FillNumberMap(int branch, qint64 counter)
{
    // The vouchers are held from their reading until they are moved. A deletion that holds one already is waited for,
    // and its voucher takes no number; one that comes later waits for the run. A voucher deleted between the reading
    // and the moving would otherwise fail the run, or leave its number unused. They are taken in the order of their
    // numbers, as a carry or a copy takes them.
    QString held = "SELECT COUNT(*) FROM (SELECT 1 FROM TAVMAS WHERE YIL_KODU = :yil AND AY_KODU = :ay";
    if (Session().SubeliTavelmor && !parameters_.IncludesBranches())
        held += " AND SUBE_KODU = :sube";
    SelectValue(held + " ORDER BY MAS_FISNO FOR UPDATE) held",
                {{"yil", parameters_.year}, {"ay", parameters_.month}, {"sube", branch}});
    parameters_.orderingStatement = OrderingStatement(branch);
    // A voucher with lines of several dates is listed at each of them; it takes its place at the first.
    QSet<QString> listed;
    for (const DbRow& row : Select(parameters_.orderingStatement)) {
        const QString number = row["FISNO"].AsString();
        if (listed.contains(number))
            continue;
        listed.insert(number);
        parameters_.numberMap << number + "=" + SayidanFisNo(counter++);
    }
    if (!parameters_.numberMap.isEmpty())
        RequireNumbersFit(branch, counter - 1);
}

void TXTavTarihBaziNumaralandirma::RequireNumbersFit(int branch, qint64 last) const
{
    // Each branch is numbered under its own prefix, as the vouchers drawn there are: counting on past the last number
    // of the prefix that the branch's first number has would give its vouchers the next branch's numbers, and past
    // fifteen digits a number cut short.
    const QString first = parameters_.numberMap.first().section(u'=', 1, 1);
    const QString lead = Session().SubeliTavelmor && !parameters_.IncludesBranches() ? first.left(5) : QString();
    const QString highest = QString::number(last).rightJustified(15, u'0');
    if (highest.size() <= 15 && highest.startsWith(lead))
        return;
    RaiseWarning(
        msg::NumaralarSigmiyor.Format(branch, parameters_.numberMap.size(), first, lead.leftJustified(15, u'9')));
}

void TXTavTarihBaziNumaralandirma::Between() const
{
    if (BetweenSteps)
        BetweenSteps();
}

void TXTavTarihBaziNumaralandirma::Progress(const TXTavTarihBaziProcessInfo& info) const
{
    if (OnProgress) {
        OnProgress(&info);
        OnProgress(nullptr);
    }
}

bool TXTavTarihBaziNumaralandirma::RenumberEachBranch(int branch, qint64 counter, const QList<int>& renumbered)
{
    try {
        Transaction transaction;
        // The map holds only while nobody else draws, takes or moves a number of the month: a voucher saved between
        // reading and moving would stand in the way of a new number, or go without one.
        HoldNumbers();
        // Once the numbers are held: a month produced while the run waited for them is seen.
        RequireMonthsOpen(branch);
        FillNumberMap(branch, counter);
        if (parameters_.numberMap.isEmpty())
            return false;
        const int total = int(parameters_.numberMap.size());
        WriteInternalLog("Tavelmor", msg::IslemBasladi.Text() + msg::Ay.Text() + QString::number(parameters_.month) +
                                         msg::FisNo.Text() + parameters_.firstNumber);
        Progress({0, {}, 0, total});
        Move(parameters_.numberMap);
        transaction.Commit();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        Guarded([] { WriteInternalLog("Tavelmor", msg::IslemTamamlanamadi.Text()); });
        TellFailure(msg::IslemTamamlanamadi, error, MessageKind::Information, "\r\n");
        if (renumbered.isEmpty())
            throw;
        // The branches before stay renumbered; the user must not take the failure for the whole run's.
        QStringList done;
        for (const int other : renumbered)
            done << QString::number(other);
        RaiseWarning(error.Message + "\r\n" +
                     msg::SubeninFisleriKaldi.Format(parameters_.branchCode, done.join(", ")).Text());
    }
    WriteInternalLog("Tavelmor", msg::IslemTamamlandi.Text());
    return true;
}

void TXTavTarihBaziNumaralandirma::Move(const QStringList& map)
{
    const int total = int(map.size());
    MoveVouchersInSteps(MovesOf(parameters_, map), NoteOf(parameters_), kLeastMovesPerStep, kStepTime,
                        [&](int done, const VoucherKey& reached) {
                            Progress({done, reached.number, done, total});
                            Between();
                        });
    // Lines that their own voucher posted carry its number as the document's, also where a voucher kept its number.
    QString branch;
    if (Session().SubeliTavelmor && !parameters_.IncludesBranches())
        branch = QString(" AND f.SUBE_KODU = %1").arg(parameters_.branchCode);
    tavelmor::Execute(R"(UPDATE TBLTAVFISEK e SET BELGE_NO = f.FISNO FROM TBLTAVFIS f
                         WHERE (e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA) = (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA)
                           AND f.YIL_KODU = :yil AND f.AY_KODU = :ay AND f.ENTEGREFKEY LIKE 'VAV%'
                           AND e.BELGE_NO IS DISTINCT FROM f.FISNO)" +
                          branch,
                      {{"yil", parameters_.year}, {"ay", parameters_.month}});
}

void TXTavTarihBaziNumaralandirma::NoteKeptNumbers(const QStringList& map)
{
    if (!parameters_.writeOldNumber)
        return;
    QStringList kept;
    for (const QString& line : map) {
        if (line.section(u'=', 0, 0) == line.section(u'=', 1, 1))
            kept << line.section(u'=', 0, 0);
    }
    if (kept.isEmpty())
        return;
    QString note = R"(UPDATE TBLTAVMAS SET MASACIK2 = MAS_FISNO
                      WHERE YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO IN (:kept))";
    if (parameters_.onlyIfBlank)
        note += " AND COALESCE(trim(MASACIK2), '') = ''";
    tavelmor::Execute(note, {{"yil", parameters_.year}, {"ay", parameters_.month}, {"kept", kept}});
}

void TXTavTarihBaziNumaralandirma::Execute()
{
    const bool checked = TTarihBaziFisNoOzelPrmHelper::AlternatifYontemKullanilsin();
    TTarihBaziFisNoManager manager(*this);
    std::optional<Transaction> run;
    if (checked)
        run.emplace();

    const QList<int> branches = Branches();
    QList<int>& renumbered = renumbered_;
    renumbered.clear();
    for (const int branch : branches) {
        Between();
        Progress({});
        qint64 counter = 1;
        try {
            counter = FisNoSayiya(QString::number(branch).rightJustified(5, u'0') +
                                  parameters_.firstNumber.trimmed().rightJustified(15, u'0').mid(5));
        } catch (const EConvertError&) {
        }
        if (branch == branches.first()) {
            Transaction transaction;
            DeleteEmptyHeaders();
            transaction.Commit();
        }
        parameters_.branchCode = branch;
        parameters_.currentFirstNumber = counter;
        parameters_.numberMap.clear();
        if (checked) {
            HoldNumbers();
            RequireMonthsOpen(branch);
            FillNumberMap(branch, counter);
            if (parameters_.numberMap.isEmpty())
                continue;
            manager.ProcessNumaralandirma(parameters_);
        } else if (!RenumberEachBranch(branch, counter, renumbered)) {
            continue;
        }
        renumbered << branch;
    }

    if (checked) {
        Between();
        SetStatus("Yeniden numaralandırma işlem sonuçları kontrol ediliyor...");
        if (!manager.CheckResultsPassed()) {
            run.reset();
            SetStatus("Kontroller geçmedi; hiçbir fiş değişmedi.");
            OfferResults(manager.ResultLines());
            RaiseWarning(msg::KontrollerGecmedi);
        }
        run->Commit();
        SetStatus("Yeniden numaralandırma işlemi tamamlandı.");
    }
    if (showCompletion)
        Tell(msg::IslemTamamlandi);
}

} // namespace tavelmor
