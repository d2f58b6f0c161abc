// A station of the stress run: one process that works on the vouchers of March 2025 as the program's users do, through
// the product's own engines and its voucher window, until a stop file appears. It enters, changes and cancels vouchers,
// books lines to other accounts and cancels vouchers in the voucher window, imports voucher files, merges a day's
// vouchers, renumbers the month and reads the trial balance's figures. The window saves line by line, so it only
// changes a line's account: a voucher stays balanced after every saved step, and so does the month.
//
// Every step is written to the journal before it begins and again when it is done or has failed, and each entry is on
// disk before the station goes on: the run's check trusts the journal for what the station saw saved. A step whose end
// the journal lacks, or that lost the server, may or may not have been stored.
//
// Each line that a station writes carries a tag of its own in its description, "s3.2.17.1": station 3, its second
// start, step 17, line 1. Only the owner changes or cancels its lines; merges and renumbering move everybody's.
//
// A station of the returns (--returns) works on the same month meanwhile: it prepares its e-ledger, and now and then
// tries the approved month before it, which must be refused; it prints the month's official journal book; it saves,
// copies and writes the file of the one stamp duty declaration of March in its window, the declaration's surname
// carrying the step's name; and it gathers the Ba/Bs forms. Each entry of a journal starts with the time of the clock
// that the run shares.
//
//     tavelmor-station --server FOLDER --database NAME --user ROLE --station 3 --generation 2 --seed 99 --journal FILE
//                      --stop FILE [--returns FOLDER]
//     tavelmor-station --server FOLDER --database NAME --user ROLE --prepare  (the approved month, the declaration)
//     tavelmor-station --server FOLDER --database NAME --user ROLE --check    (what a fresh start of the program finds)

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/login.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "host/database/schema.h"
#include "ledger/bforms/bform_gathering.h"
#include "ledger/books/journal_book.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "ledger/imports/voucher_text_import.h"
#include "ledger/maintenance/voucher_merging.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/renumbering/date_renumbering.h"
#include "ledger/trialbalances/turnover.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_form.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "platform/widgets/application.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/user_input.h"
#include "reporting/result/report_writer.h"
#include "stress/run_clock.h"
#include "support/test_home.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_registry.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sys/prctl.h>
#include <unistd.h>

namespace tavelmor {
namespace {

const Period kMonth{2025, 3};
/// The month before, whose e-ledger the authority approved before the run.
const Period kApproved{2025, 2};
/// The stamp duty declaration of March that the stations of the returns share.
constexpr auto kDeclaration = "000000000000001";
constexpr auto kTaxOffice = "034251";
constexpr auto kCompany = "DENEME";
/// Few days, so that a day's merge meets the work of other stations.
constexpr int kDays = 8;
/// The voucher window's question before it opens a voucher that the official journal book holds.
constexpr Message kPrintedInJournalBook{1347};
/// What the voucher window tells once it has cancelled a voucher.
constexpr Message kDone{657};
const QStringList kAccounts{"100-01-001", "102-01-001", "120-01-001", "153-01-001",
                            "320-01-001", "600-01-001", "632-01-001", "770-01-001"};

/// Appends entries, each on disk before `Write` returns.
class Journal {
public:
    explicit Journal(const QString& path)
        : descriptor_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600))
    {
        if (descriptor_ < 0)
            throw std::runtime_error("the journal cannot be opened");
        // An earlier start that was killed in the middle of an entry must not run into this one's first.
        QFile earlier(path);
        if (earlier.open(QIODevice::ReadOnly) && earlier.size() > 0 && earlier.seek(earlier.size() - 1) &&
            earlier.read(1) != "\n")
            Append("\n");
    }
    ~Journal() { ::close(descriptor_); }

    void Write(const QString& entry) { Append(QByteArray::number(RunClock()) + ' ' + entry.toUtf8() + '\n'); }

private:
    void Append(const QByteArray& line)
    {
        if (::write(descriptor_, line.constData(), line.size()) != line.size() || ::fsync(descriptor_) != 0)
            throw std::runtime_error("the journal cannot be written");
    }

    int descriptor_;
};

/// The window told of a lost server that its own connection, as a wait's, had: the station's may not know it yet, and
/// what the window was doing may or may not have reached the server.
struct LostByWindow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What a window tells of a lost server.
constexpr char kLostServer[] = "Veritabanı sunucusuyla bağlantı";

/// What the window told went wrong, and whether the station's connection still had the server each time it told it:
/// then it is what happened, though the server may go away before the step has closed its windows.
struct ToldByWindow : std::runtime_error {
    ToldByWindow(const QString& told, bool withServer) : std::runtime_error(told.toStdString()), withServer(withServer)
    {
    }
    bool withServer;
};

/// Nobody sits at a station: what the engines tell goes to standard error, and a question is answered "no".
class Console : public MessagePresenter {
public:
    Answer Present(const Notice& notice) override
    {
        std::fprintf(stderr, "%s\n", qUtf8Printable(notice.text));
        told.push_back(notice);
        if (notice.kind == MessageKind::Error || notice.kind == MessageKind::Warning) {
            withServer = (errors.isEmpty() || withServer) && ThreadConnection()->Connected();
            errors << notice.text;
        }
        if (!notice.IsQuestion())
            return Answer::Ok;
        return agreeing || (agreeable && notice.Holds(*agreeable)) ? Answer::Yes : Answer::No;
    }

    /// What the windows said went wrong, since it was last emptied.
    QStringList errors;
    /// Whether the station's connection had the server each time that they said it.
    bool withServer = true;
    /// All that they said, since it was last emptied.
    std::vector<Notice> told;
    /// Questions are answered "yes" meanwhile.
    bool agreeing = false;
    /// This question is answered "yes" meanwhile.
    std::optional<Message> agreeable;
};

struct OwnLine {
    QString account;
    Side side = Side::Debit;
    qint64 cents = 0;
};

QString Amount(qint64 cents)
{
    return QString("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar('0'));
}

Decimal ToDecimal(qint64 cents)
{
    return Decimal::FromUnits(cents * (Decimal::kUnitsPerOne / 100));
}

qint64 ToCents(Decimal amount)
{
    return qint64(amount.ToUnits() / (Decimal::kUnitsPerOne / 100));
}

class Station {
public:
    Station(const QString& prefix, Console& console, quint64 seed, const QString& journal, const QString& stopFile,
            const QString& returns)
        : prefix_(prefix), console_(console), random_(seed), journal_(journal), stopFile_(stopFile), returns_(returns)
    {
    }

    int Run()
    {
        Recover();
        for (int step = 1; !QFile::exists(stopFile_); ++step)
            Take(step);
        return 0;
    }

private:
    using Work = QString (Station::*)(int, QString&);

    void Take(int step)
    {
        static const std::vector<std::pair<int, Work>> books = {
            {33, &Station::Enter}, {12, &Station::Change},        {8, &Station::Rebook},
            {5, &Station::Cancel}, {5, &Station::CancelInWindow}, {10, &Station::Import},
            {6, &Station::Merge},  {6, &Station::Renumber},       {15, &Station::Report},
        };
        static const std::vector<std::pair<int, Work>> returns = {
            {25, &Station::PrepareELedger},       {20, &Station::SaveDeclaration}, {10, &Station::CopyDeclaration},
            {20, &Station::WriteDeclarationFile}, {10, &Station::GatherBaBs},      {15, &Station::PrintJournalBook},
        };
        const auto& kinds = returns_.isEmpty() ? books : returns;
        int pick = Between(0, 99);
        Work work = kinds[0].second;
        for (const auto& [weight, kind] : kinds) {
            if ((pick -= weight) < 0) {
                work = kind;
                break;
            }
        }
        QString intent;
        try {
            const QString result = (this->*work)(step, intent);
            if (!intent.isEmpty())
                journal_.Write(QString("done %1 %2").arg(Id(step), result));
            Settle();
        } catch (const std::exception& error) {
            // What a statement raised rolled its transaction back, unless the server went away meanwhile: then even
            // the commit may have reached it.
            // A refusal that the window told while the station had the server stands, though the server went away
            // as the window closed.
            const auto* told = dynamic_cast<const ToldByWindow*>(&error);
            const bool refusedWithServer = told && told->withServer && !QString(error.what()).contains(kLostServer);
            const bool lost = dynamic_cast<const EConnectionError*>(&error) ||
                              dynamic_cast<const LostByWindow*>(&error) ||
                              (!refusedWithServer && !ThreadConnection()->Connected());
            pending_.clear();
            if (intent.isEmpty() && !lost) {
                std::fprintf(stderr, "%s: step %d not taken: %s\n", qUtf8Printable(prefix_), step, error.what());
                return;
            }
            const QString text = QString::fromUtf8(error.what()).simplified().left(300);
            journal_.Write(QString("failed %1 %2 %3").arg(Id(step), lost ? "lost" : "refused", text));
            if (lost)
                std::fprintf(stderr, "%s: sunucuyla bağlantı kesildi, adım %d kaydedilemedi: %s\n",
                             qUtf8Printable(prefix_), step, qUtf8Printable(text));
            if (lost || !ThreadConnection()->Connected())
                Recover();
        }
    }

    /// Until the server answers and the station knows its lines again: the server may go away meanwhile once more.
    void Recover()
    {
        for (;;) {
            try {
                WaitForServer();
                LoadOwnLines();
                return;
            } catch (const EConnectionError&) {
                if (QFile::exists(stopFile_))
                    throw;
            }
        }
    }

    /// Once the step is known to be stored, the station's picture of its own lines follows it.
    void Settle()
    {
        for (const auto& [tag, line] : pending_) {
            if (line)
                own_[tag] = *line;
            else
                own_.erase(tag);
        }
        pending_.clear();
    }

    void Begin(int step, QString& intent, const QString& what)
    {
        intent = what;
        journal_.Write(QString("begin %1 %2").arg(Id(step), what));
    }

    /// A voucher of the month; one in twenty is dated in the approved month, which the writer must refuse.
    QString Enter(int step, QString& intent)
    {
        const QDate day = Between(0, 19) == 0 ? QDate(kApproved.year, kApproved.month, Between(1, 28)) : Day();
        Voucher voucher{.date = day, .MASACIK1 = "Deneme " + prefix_};
        QStringList tags;
        qint64 total = 0;
        const int lines = Between(1, 3);
        for (int line = 1; line <= lines + 1; ++line) {
            const bool last = line > lines;
            const qint64 cents = last ? total : Between(1, 500000);
            total += last ? 0 : cents;
            const QString tag = Tag(step, line);
            const OwnLine own{Account(), last ? Side::Credit : Side::Debit, cents};
            voucher.Add(own.account, own.side, ToDecimal(cents), tag);
            tags << Described(tag, own);
            pending_[tag] = own;
        }
        Begin(step, intent, "enter " + tags.join(' '));
        return WriteVoucher(voucher)->number;
    }

    /// Moves an amount between two lines of one of its vouchers, as the voucher window's data set does.
    QString Change(int step, QString& intent)
    {
        const std::optional<VoucherKey> key = OwnVoucher();
        if (!key)
            return {};
        DBBeginTrans();
        auto rollBack = qScopeGuard([] { DBRollBackTrans(); });
        TXQuery lines;
        lines.SetTable("TAVFIS", {"AY_KODU", "FISNO", "SIRA", "YIL_KODU"});
        lines.SetSQL(QString("SELECT * FROM TAVFIS") + kWhereLines + "ORDER BY SIRA", key->ToParams());
        lines.Open();
        std::vector<std::pair<QString, OwnLine>> found;
        for (lines.First(); !lines.Eof(); lines.Next()) {
            const QString tag = lines["ACIKLAMA"].AsString();
            if (own_.contains(tag))
                found.emplace_back(tag, own_.at(tag));
        }
        const auto debit = std::ranges::find(found, Side::Debit, [](const auto& pair) { return pair.second.side; });
        const auto credit = std::ranges::find(found, Side::Credit, [](const auto& pair) { return pair.second.side; });
        if (debit == found.end() || credit == found.end())
            return {};
        const qint64 shift = Between(1, 1000);
        debit->second.cents += shift;
        credit->second.cents += shift;
        Begin(step, intent,
              QString("change %1 %2")
                  .arg(Described(debit->first, debit->second), Described(credit->first, credit->second)));
        for (const auto& [tag, line] : {*debit, *credit}) {
            for (lines.First(); !lines.Eof() && lines["ACIKLAMA"].AsString() != tag; lines.Next()) {
            }
            if (lines.Eof())
                RaiseWarning("Satır başka bir işlemle değişti.");
            lines["TUTAR"] = ToDecimal(line.cents);
            lines.Post();
            pending_[tag] = line;
        }
        DBCommitTrans();
        rollBack.dismiss();
        return key->number;
    }

    /// Books one of its lines to another account in the voucher window, as a user does: the voucher by its number, the
    /// line from the grid, the account typed, and F5.
    QString Rebook(int step, QString& intent)
    {
        const auto chosen = OwnLineVoucher();
        if (!chosen)
            return {};
        const auto& [tag, key] = *chosen;
        OwnLine line = own_.at(tag);
        while (line.account == own_.at(tag).account)
            line.account = Account();

        console_.errors.clear();
        const TBasGFrmDM module(12, false);
        TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
        const auto close = qScopeGuard([&window] { delete &window; });
        auto& grid = *window.Find<TableView>("TavFis_Grid");
        const std::vector<int> records = ShownLines(window, key);
        const auto record =
            std::ranges::find(records, tag, [&](int shown) { return grid.TextAt(ColumnRef("ACIKLAMA"), shown); });
        // Another station may have moved the voucher meanwhile.
        if (record == records.end())
            return {};
        grid.DoubleClickCell(ColumnRef("HES_KOD"), *record);
        FailOnErrors();
        if (window.FindComponent("ACIKLAMA1")->Text() != tag)
            throw std::runtime_error("the window did not open the line that was clicked");

        Begin(step, intent, "rebook " + Described(tag, line));
        EnterValue(*window.FindComponent("HES_KOD"), line.account);
        PressKey(window, "F5");
        // Where another station's work holds the month's numbers, the window waits for it, saying so, and then saves
        // the line, or tells why not: the user watches it until it has ended.
        window.WaitForRun();
        if (const QString told = console_.errors.join(' '); told.contains(kLostServer))
            throw LostByWindow(told.toStdString());
        FailOnErrors();
        // What the window shows of the line once it is saved, wherever the grid then places it, which it shows from
        // the event loop: on a slow machine not at once.
        const auto shown = [&] {
            grid.Settle();
            return std::ranges::any_of(grid.ShownRecords(), [&](int shownRecord) {
                return grid.TextAt(ColumnRef("ACIKLAMA"), shownRecord) == tag &&
                       grid.TextAt(ColumnRef("HES_KOD"), shownRecord) == line.account;
            });
        };
        for (const QDeadlineTimer deadline(5000); !shown() && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!shown())
            throw std::runtime_error("the window did not show the line as saved");
        pending_[tag] = line;
        return key.number;
    }

    /// The voucher opened in the window by its number, and the records of its lines once the grid shows them.
    std::vector<int> ShownLines(TTavYevForm& window, const VoucherKey& key)
    {
        {
            // The stations of the returns print the month's official journal book again and again: the user who
            // opens a voucher to change or cancel it agrees to open it although it was printed.
            console_.agreeable = kPrintedInJournalBook;
            const auto disagree = qScopeGuard([this] { console_.agreeable.reset(); });
            EnterValue(*window.FindComponent("MAS_FISNO"), QString::number(FisNoSayiya(key.number)));
        }
        FailOnErrors();
        auto& grid = *window.Find<TableView>("TavFis_Grid");
        Reveal(grid);
        // The grid fills from the event loop, as it does for a user.
        std::vector<int> records;
        for (const QDeadlineTimer deadline(5000); records.empty() && !deadline.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            grid.Settle();
            grid.FetchAllRecords();
            records = grid.ShownRecords();
        }
        return records;
    }

    void FailOnErrors()
    {
        if (!console_.errors.isEmpty())
            throw ToldByWindow(console_.errors.join(' '), console_.withServer);
    }

    /// The texts of a voucher's lines, each the tag of one of this station's lines; none where a line is another's.
    QStringList AllOwn(const QStringList& texts) const
    {
        return std::ranges::all_of(texts, [this](const QString& text) { return own_.contains(text); }) ? texts
                                                                                                       : QStringList();
    }

    /// One of its vouchers that holds no other station's lines, with the cancel button of the voucher window, as a
    /// user does: the voucher by its number, its lines as the grid shows them, and the question answered yes. Where
    /// another station renumbered or merged the vouchers meanwhile, the window refuses, and deletes no other voucher.
    QString CancelInWindow(int step, QString& intent)
    {
        const std::optional<VoucherKey> key = OwnVoucher();
        if (!key)
            return {};
        console_.errors.clear();
        const TBasGFrmDM module(12, false);
        TTavYevForm& window = OpenWindow<TTavYevForm>({12, 4});
        const auto close = qScopeGuard([&window] { delete &window; });
        auto& grid = *window.Find<TableView>("TavFis_Grid");
        QStringList texts;
        for (const int record : ShownLines(window, *key))
            texts << grid.TextAt(ColumnRef("ACIKLAMA"), record);
        const QStringList tags = AllOwn(texts);
        if (tags.isEmpty())
            return {};
        Begin(step, intent, "cancel " + tags.join(' '));
        console_.told.clear();
        console_.agreeing = true;
        const auto disagree = qScopeGuard([this] { console_.agreeing = false; });
        try {
            ClickComponent(*window.FindComponent("FisIptalbtn"));
        } catch (const EAbort&) {
            // Another station's work holds the month's numbers: the window waits for it, saying so below its pages,
            // and then asks and cancels the voucher, or tells why not. The user watches it until it has ended.
        }
        window.WaitForRun();
        if (const QString told = console_.errors.join(' '); told.contains(kLostServer))
            throw LostByWindow(told.toStdString());
        FailOnErrors();
        if (std::ranges::none_of(console_.told, [](const Notice& notice) { return notice.Holds(kDone); })) {
            QStringList texts;
            for (const Notice& notice : console_.told)
                texts << notice.text;
            throw std::runtime_error(texts.isEmpty() ? "the window did not say that the voucher was cancelled"
                                                     : texts.join(' ').toStdString());
        }
        for (const QString& tag : tags)
            pending_[tag] = std::nullopt;
        return key->number;
    }

    /// One of its vouchers that holds no other station's lines.
    QString Cancel(int step, QString& intent)
    {
        const std::optional<VoucherKey> key = OwnVoucher();
        if (!key)
            return {};
        Transaction transaction;
        // The voucher is held from here on, so that a renumbering or a merge cannot give its number to another
        // meanwhile. Its header first, as they take it.
        if (!Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader + "FOR UPDATE", key->ToParams()))
            return {};
        QStringList texts;
        for (const DbRow& row : Select(QString("SELECT ACIKLAMA FROM TBLTAVFIS") + kWhereLines, key->ToParams()))
            texts << row[0].AsString();
        const QStringList tags = AllOwn(texts);
        if (tags.isEmpty())
            return {};
        Begin(step, intent, "cancel " + tags.join(' '));
        DeleteVoucher(*key);
        transaction.Commit();
        for (const QString& tag : tags)
            pending_[tag] = std::nullopt;
        return key->number;
    }

    /// A voucher file as the text import reads it, through the same checks.
    QString Import(int step, QString& intent)
    {
        const QDate day = Day();
        const int count = 2 * Between(1, 15);
        QStringList file{"DETAY", "Aktarim " + prefix_, QString::number(count)};
        QStringList tags;
        qint64 cents = 0;
        for (int line = 1; line <= count; ++line) {
            // Each debit is followed by a credit of the same amount.
            cents = line % 2 ? 100 * Between(1, 9000) : cents;
            const OwnLine own{Account(), line % 2 ? Side::Debit : Side::Credit, cents};
            const QString tag = Tag(step, line);
            QString text(244, u' ');
            const auto put = [&text](int column, const QString& value) {
                text.replace(column - 1, value.size(), value);
            };
            put(1, QString("%1").arg(kMonth.month, 2, 10, QChar('0')));
            put(18, own.account);
            put(53, day.toString("yyyyMMdd"));
            put(61, own.side == Side::Debit ? "B" : "A");
            put(62, tag);
            put(112, QString::number(own.cents / 100));
            file << text;
            tags << Described(tag, own);
            pending_[tag] = own;
        }
        VoucherFile parsed = ParseVoucherFile(file);
        if (!parsed.errors.isEmpty())
            throw std::runtime_error(("the station's own file was refused: " + parsed.errors.join("; ")).toStdString());
        Begin(step, intent, "import " + tags.join(' '));
        return WriteVoucherFile(std::move(parsed)).number;
    }

    QString Merge(int step, QString& intent)
    {
        const QDate day = Day();
        Begin(step, intent, "merge " + day.toString(Qt::ISODate));
        const QList<VoucherKey> made = MergeVouchers(
            {.day = day, .deleteOld = true, .firstNumber = "000000000000000", .lastNumber = "999999999999999"});
        return QString::number(made.size());
    }

    QString Renumber(int step, QString& intent)
    {
        Begin(step, intent, "renumber");
        TTarihBaziFisNoParamData parameters{
            .month = kMonth.month, .year = kMonth.year, .firstNumber = "000000000000001"};
        TXTavTarihBaziNumaralandirma run(parameters);
        run.showCompletion = false;
        run.Process();
        return QString::number(parameters.numberMap.size());
    }

    /// The trial balance's two sources: the kept balances and the lines. Every voucher is balanced, so each must show
    /// as much debit as credit; a difference is a fault of the books, not of the station.
    QString Report(int step, QString& intent)
    {
        const JournalFilter month{.months = {{kMonth.year, kMonth.month, kMonth.month}}};
        QStringList figures;
        for (const Turnovers& turnovers : {ReadMonthTurnovers(month, false), ReadTurnovers({.lines = month})}) {
            Sides total;
            for (const auto& [account, slices] : turnovers)
                total += Sum(slices).amount;
            figures << Amount(ToCents(total.debit)) + "/" + Amount(ToCents(total.credit));
            if (total.debit != total.credit) {
                Begin(step, intent, "report");
                return "unbalanced " + figures.join(' ');
            }
        }
        Begin(step, intent, "report");
        return "balanced " + figures.join(' ');
    }

    /// The e-ledger of the month, as its window runs it, over every source; one run in five asks for the month that
    /// the authority approved, which the preparation must refuse.
    QString PrepareELedger(int step, QString& intent)
    {
        const Period month = Between(0, 4) == 0 ? kApproved : kMonth;
        TEDefterManager manager;
        manager.EDefterParamData = {.Ay = month.month,
                                    .Yil = month.year,
                                    .SubelerDahil = true,
                                    .MevcutKayitlarDegistirilsin = Between(0, 1) == 1,
                                    .BasTarih = QDate(month.year, month.month, 1),
                                    .BitTarih = QDate(month.year, month.month, 1).addMonths(1).addDays(-1)};
        for (int kind = prepEntFatura; kind <= prepEntKeysiz; ++kind)
            manager.SelectedDocTypes.insert(TPrepEntegKeyType(kind));
        manager.OnEFaturaError = [](const QStringList&) {};
        manager.OnCekSenetError = [](const QString&) {};
        Begin(step, intent, QString("eledger %1-%2").arg(month.year).arg(month.month, 2, 10, QChar('0')));
        manager.ProcessHazirlik();
        return "prepared";
    }

    /// The month's official journal book, which numbers its entries as it prints them; printed again, as its window
    /// asks, where it was printed before.
    QString PrintJournalBook(int step, QString& intent)
    {
        const QDate first(kMonth.year, kMonth.month, 1);
        const JournalBookOptions options{.extent = {.year = kMonth.year,
                                                    .month = kMonth.month,
                                                    .first = first,
                                                    .last = first.addMonths(1).addDays(-1),
                                                    .vouchers = WholeVoucherRange(true)},
                                         .official = true};
        Begin(step, intent, "journal");
        console_.agreeing = true;
        const auto disagree = qScopeGuard([this] { console_.agreeing = false; });
        ReportWriter report;
        WriteJournalBook(options, report);
        return "printed";
    }

    /// The declaration's window, opened by "Beyanname Görüntüle" of the register as a user opens it, and the
    /// register's; the surname typed is the step's name.
    struct OpenDeclaration {
        const TBasGFrmDM module{12, false};
        QPointer<TBasisKovForm> book;
        QPointer<TFrmBeyannameBase> window;
        ~OpenDeclaration()
        {
            delete window.data();
            delete book.data();
        }
    };

    void Open(OpenDeclaration& open, const QString& tag)
    {
        console_.errors.clear();
        open.book = ProgramRegistration::Find("TfBeyannameKayit")->Run({.module = 12, .program = 319}, false);
        if (!open.book)
            throw std::runtime_error("the register did not open");
        FailOnErrors();
        open.book->Activate();
        EnterValue(*open.book->FindComponent("BEYANNAMENO"), kDeclaration);
        FailOnErrors();
        ClickComponent(*open.book->FindComponent("BynGoruntule"));
        FailOnErrors();
        open.window = dynamic_cast<TFrmBeyannameBase*>(TBasisKovForm::Active());
        if (!open.window)
            throw std::runtime_error("the register opened no declaration");
        open.window->Find<Control>("txtSoyadi")->Input(tag);
    }

    /// "Kaydet": the declaration's one draft becomes this one.
    QString SaveDeclaration(int step, QString& intent) { return InDeclaration(step, intent, "save", "mniKaydet"); }

    /// "Farklı Kaydet": a new declaration under the next number, whose draft is this one.
    QString CopyDeclaration(int step, QString& intent)
    {
        const QString number = InDeclaration(step, intent, "copy", "mniFarkliKaydet");
        if (number == kDeclaration)
            throw std::runtime_error("the copy kept the declaration's number");
        return number;
    }

    /// "XML Kaydet" into the folder of the returns, under the name that the window proposes: every station writes the
    /// same file.
    QString WriteDeclarationFile(int step, QString& intent)
    {
        QString written;
        SetFilePresenter([&](const FileRequest& request) {
            written = QDir(returns_).filePath(request.FileName + ".xml");
            return written;
        });
        const auto unset = qScopeGuard([] { SetFilePresenter({}); });
        InDeclaration(step, intent, "file", "mniXMLKaydet", [](TFrmBeyannameBase& window) {
            // What the version's table requires, but for the surname, which names the step; and nothing to declare,
            // so that the paper that the checks still ask for is not written.
            for (const RequiredRow& required : window.Descriptor()->required) {
                if (required.target == "txtSoyadi")
                    continue;
                if (!required.IsGridRow()) {
                    if (auto* control = window.Find<Control>(required.target))
                        control->Input(required.value);
                    continue;
                }
                DeclarationGrid* grid = window.Grid(required.target);
                Component* add = window.FindComponent("bgb" + required.target + ".btnAddRow");
                if (!grid || !add || required.fixedRow >= 0)
                    continue;
                ClickComponent(*add);
                TableView& view = grid->View();
                const int record = view.RecordOfRow(view.RecordCount() - 1);
                for (const auto& [column, value] : required.cells)
                    view.InputCell(column, record, value);
            }
            if (auto* nothing = window.Find<Control>("chkBeyanEdilecekBilgimYok"))
                nothing->Input("on");
        });
        if (written.isEmpty())
            throw std::runtime_error("the window wrote no file and told nothing");
        return QFileInfo(written).fileName();
    }

    /// Begins the step, opens the declaration with the step's name as its surname, fills it, and clicks the item of
    /// its menu; the declaration's number afterwards.
    QString InDeclaration(int step, QString& intent, const QString& kind, const char* item,
                          const std::function<void(TFrmBeyannameBase&)>& fill = {})
    {
        Begin(step, intent, kind + ' ' + Id(step));
        OpenDeclaration open;
        Open(open, Id(step));
        if (fill)
            fill(*open.window);
        ClickComponent(*open.window->FindComponent(item));
        FailOnErrors();
        return open.window->Data().BeyannameNo;
    }

    /// The Ba/Bs forms of the month, gathered anew as their window gathers them.
    QString GatherBaBs(int step, QString& intent)
    {
        Begin(step, intent, "bforms");
        GatherBForms({.from = QDate(kMonth.year, kMonth.month, 1),
                      .to = QDate(kMonth.year, kMonth.month, 1).addMonths(1).addDays(-1)},
                     ChooseBFormEngine());
        return "gathered";
    }

    /// The voucher of one of its own lines, as it is numbered now.
    std::optional<VoucherKey> OwnVoucher()
    {
        const auto chosen = OwnLineVoucher();
        return chosen ? std::optional(chosen->second) : std::nullopt;
    }

    /// One of its lines, and its voucher as it is numbered now.
    std::optional<std::pair<QString, VoucherKey>> OwnLineVoucher()
    {
        if (own_.empty())
            return std::nullopt;
        auto line = own_.begin();
        std::advance(line, Between(0, int(own_.size()) - 1));
        const DbRow row =
            SelectRow("SELECT YIL_KODU, AY_KODU, FISNO FROM TAVFIS WHERE ACIKLAMA = :tag", {{"tag", line->first}});
        if (!row)
            return std::nullopt;
        return std::pair(line->first, VoucherKey::Of(row));
    }

    /// What the books hold of its lines, after a start or a lost connection.
    void LoadOwnLines()
    {
        own_.clear();
        for (const DbRow& row : Select("SELECT ACIKLAMA, HES_KOD, BA, TUTAR FROM TAVFIS WHERE ACIKLAMA LIKE :mine",
                                       {{"mine", prefix_.section('.', 0, 0) + ".%"}})) {
            own_[row[0].AsString()] = {row[1].AsString(), row[2].AsString() == "1" ? Side::Debit : Side::Credit,
                                       ToCents(row[3].AsDecimal())};
        }
    }

    /// Until a statement goes through: the connection makes itself anew on the next statement outside a transaction.
    void WaitForServer()
    {
        for (int attempt = 0;; ++attempt) {
            try {
                ThreadConnection()->Connect();
                return;
            } catch (const EConnectionError&) {
                if (QFile::exists(stopFile_))
                    throw;
                QThread::msleep(std::min(50 * (attempt + 1), 500));
            }
        }
    }

    /// A step's name in the journal, which no other start of the station uses.
    QString Id(int step) const { return QString("%1:%2").arg(prefix_).arg(step); }
    QString Tag(int step, int line) const { return QString("%1.%2.%3").arg(prefix_).arg(step).arg(line); }
    static QString Described(const QString& tag, const OwnLine& line)
    {
        return QString("%1=%2:%3:%4").arg(tag, line.account, line.side == Side::Debit ? "B" : "A", Amount(line.cents));
    }
    QDate Day() { return QDate(kMonth.year, kMonth.month, Between(1, kDays)); }
    QString Account() { return kAccounts[Between(0, int(kAccounts.size()) - 1)]; }
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    QString prefix_;
    Console& console_;
    std::mt19937_64 random_;
    Journal journal_;
    QString stopFile_;
    /// Where a station of the returns writes the declaration's file; empty for a station of the books.
    QString returns_;
    std::map<QString, OwnLine> own_;
    /// What the running step will make of its lines; none for a line that goes.
    std::map<QString, std::optional<OwnLine>> pending_;
};

/// Before the run: vouchers of the approved month, its e-ledger prepared and approved by the authority; the stamp duty
/// declaration of March as the register stores a new one; the Ba/Bs forms' limit, and invoices of March to gather.
void Prepare()
{
    for (int number = 1; number <= 4; ++number) {
        Voucher voucher{.date = QDate(kApproved.year, kApproved.month, 2 * number), .MASACIK1 = "Onaylı ay"};
        voucher.Add(kAccounts[number], Side::Debit, ToDecimal(10000 * number), QString("onay.%1.1").arg(number));
        voucher.Add(kAccounts[number + 2], Side::Credit, ToDecimal(10000 * number), QString("onay.%1.2").arg(number));
        WriteVoucher(voucher);
    }
    TEDefterManager manager;
    manager.EDefterParamData = {.Ay = kApproved.month,
                                .Yil = kApproved.year,
                                .SubelerDahil = true,
                                .BasTarih = QDate(kApproved.year, kApproved.month, 1),
                                .BitTarih = QDate(kApproved.year, kApproved.month + 1, 1).addDays(-1)};
    manager.ProcessHazirlik();
    Execute("INSERT INTO " + GetDBTableName("KOVREL", "TBLEDEFTER") +
                " (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU, DURUM) VALUES (:sirket, :isletme, :sube, :yil, "
                ":ay, 2)",
            {{"sirket", Session().CompanyKey()},
             {"isletme", Session().Isletme_Kodu},
             {"sube", Session().GetSubeKodu()},
             {"yil", kApproved.year},
             {"ay", kApproved.month}});
    Execute("INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU) VALUES (:isletme, 0) ON CONFLICT DO NOTHING",
            {{"isletme", Session().Isletme_Kodu}});
    Execute("UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = 'E', MVERGINUMARASI = '9876543210', BFORMULIMIT = 5000");
    Execute(QString("INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('%1', 'İSTANBUL', 'BEŞİKTAŞ') "
                    "ON CONFLICT DO NOTHING")
                .arg(kTaxOffice));
    Execute(QString(R"(INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY,
                                                 DONEM, DONEMTIPI, VERGIDAIRENO, DURUM)
                       VALUES ('%2', %3, '5', %4, %5, %4, %5, 0, 0, '%1', 0))")
                .arg(kTaxOffice, kDeclaration)
                .arg(int(TBeyannameTipi::btDamgaVergisi))
                .arg(kMonth.year)
                .arg(kMonth.month));
    for (int party = 1; party <= 6; ++party) {
        const QString code = QString("320-%1").arg(party, 2, 10, QChar('0'));
        Execute(QString("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI, ULKE_KODU) "
                        "VALUES ('%1', 'Firma %2', '12345678%3', 'TR')")
                    .arg(code)
                    .arg(party)
                    .arg(party, 2, 10, QChar('0')));
        Execute(QString("INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('%1')").arg(code));
        for (int invoice = 1; invoice <= party; ++invoice)
            Execute(QString(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, GENELTOPLAM, KDV, BFORM)
                               VALUES ('%1', 'F%2-%3', '%4', '2025-03-%5', %6, %7, 'E'))")
                        .arg(party % 2 ? "1" : "2")
                        .arg(party)
                        .arg(invoice)
                        .arg(code)
                        .arg(invoice + 1, 2, 10, QChar('0'))
                        .arg(1180 * party)
                        .arg(180 * party));
    }
}

/// The Ba/Bs forms' rows as they stand.
QStringList BFormRows()
{
    QStringList rows;
    for (const DbRow& row : Select("SELECT ALISSATIS, SIRANO, UNVAN, VERGINUMARASI, BELGESAYISI, TUTAR, CARI_KOD "
                                   "FROM BFORMU ORDER BY ALISSATIS, SIRANO")) {
        QStringList cells;
        for (int column = 0; column < 7; ++column)
            cells << row[column].AsString();
        rows << cells.join(u'|');
    }
    return rows;
}

/// What a fresh start of the program finds: the schema needs no loading, and the trial balance shows for every account
/// of the year what its lines add up to. Says what differs, and returns whether nothing did.
bool Check(const ConnectionSettings& server)
{
    {
        AdminConnection connection(server);
        if (!Schema().IsLoaded(connection)) {
            std::fprintf(stderr, "the next start would load the schema again\n");
            return false;
        }
    }
    const std::unique_ptr<TBasisClass> session = OpenSession(server, kCompany, 0, "ADMIN");
    const SessionScope scope(*session);
    const JournalFilter year{.months = {{kMonth.year, 1, 12}}};
    const Turnovers kept = ReadMonthTurnovers(year, false);
    const Turnovers added = ReadTurnovers({.lines = year});
    bool same = true;
    const auto compare = [&](const Turnovers& a, const Turnovers& b, const char* what) {
        for (const auto& [account, slices] : a) {
            const Sides one = Sum(slices).amount;
            const Sides other = b.contains(account) ? Sum(b.at(account)).amount : Sides{};
            if (one.debit != other.debit || one.credit != other.credit) {
                std::fprintf(stderr, "%s %s: %s/%s against %s/%s\n", what, qUtf8Printable(account),
                             qUtf8Printable(one.debit.ToString()), qUtf8Printable(one.credit.ToString()),
                             qUtf8Printable(other.debit.ToString()), qUtf8Printable(other.credit.ToString()));
                same = false;
            }
        }
    };
    compare(kept, added, "balance of");
    compare(added, kept, "lines of");
    // The forms hold one whole gathering: gathered again from the same documents, they hold the same rows.
    const QStringList gathered = BFormRows();
    if (!gathered.isEmpty()) {
        Transaction again;
        GatherBForms({.from = QDate(kMonth.year, kMonth.month, 1),
                      .to = QDate(kMonth.year, kMonth.month, 1).addMonths(1).addDays(-1)},
                     ChooseBFormEngine());
        if (const QStringList fresh = BFormRows(); fresh != gathered) {
            std::fprintf(stderr, "the Ba/Bs forms hold %s where a gathering gives %s\n",
                         qUtf8Printable(gathered.join("; ")), qUtf8Printable(fresh.join("; ")));
            same = false;
        }
    }
    return same;
}

} // namespace
} // namespace tavelmor

int main(int argc, char** argv)
{
    using namespace tavelmor;
    // A station outlives no run: were the run itself killed, nobody would ever stop it.
    const pid_t run = ::getppid();
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != run)
        return 1;
    const TestHome home;
    const Application application(argc, argv);
    QCommandLineParser parser;
    for (const char* option :
         {"server", "database", "user", "station", "generation", "seed", "journal", "stop", "returns"})
        parser.addOption({option, option, "VALUE"});
    parser.addOption({"check", "check"});
    parser.addOption({"prepare", "prepare"});
    parser.process(application);

    try {
        const ConnectionSettings server{.host = parser.value("server"),
                                        .port = 5432,
                                        .database = parser.value("database"),
                                        .user = parser.value("user"),
                                        .password = {}};
        if (parser.isSet("check"))
            return Check(server) ? 0 : 1;
        Console console;
        SetMessagePresenter(&console);
        // The windows open on the month that the stations work on.
        SetToday(QDate(kMonth.year, kMonth.month, 15));
        std::unique_ptr<TBasisClass> session;
        // The server may be down while the station starts.
        for (int attempt = 0; !session; ++attempt) {
            try {
                session = OpenSession(server, kCompany, 0, "ADMIN");
            } catch (const EConnectionError&) {
                if (attempt > 600)
                    throw;
                QThread::msleep(100);
            }
        }
        AttachSession(session.get());
        if (parser.isSet("prepare")) {
            Prepare();
            AttachSession(nullptr);
            return 0;
        }
        Station station(QString("s%1.%2").arg(parser.value("station"), parser.value("generation")), console,
                        parser.value("seed").toULongLong(), parser.value("journal"), parser.value("stop"),
                        parser.value("returns"));
        const int status = station.Run();
        AttachSession(nullptr);
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "station: %s\n", error.what());
        return 1;
    }
}
