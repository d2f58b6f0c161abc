// The steps of the benchmark: it loads a year, measures the floors, and times what the windows do with it.

#include "bench/bench.h"
#include "bench/wire.h"
#include "bench/year_books.h"

#include "core/db/sql.h"
#include "core/session/later_work.h"
#include "reporting/result/result_form.h"
#include "support/drive/scenario.h"
#include "support/import_sheet.h"
#include "support/message_log.h"
#include "ui/excel/import_preview.h"
#include "ui/forms/form_registry.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace tavelmor {
namespace {

/// The import's one voucher, of December.
constexpr qint64 kImportedLines = 30'000;
constexpr qint64 kRenumberedMonth = 6;

struct Floors {
    double sum = 0, read = 0, load = 0, update = 0;
    /// The floors that a row measures on tables of its own, by name.
    std::map<QString, double> named;
};

struct Measurement {
    double seconds;
    double megabytes;
};

struct State {
    std::unique_ptr<Wire> wire;
    qint64 loadedVouchers = 0;
    Floors floors;
    /// The times measured earlier under a label, for a row whose target compares with them.
    std::map<QString, double> earlier;
    /// The rows since the last total.
    std::vector<std::tuple<QString, Measurement, qint64, double>> parts;
    int misses = 0;
    /// The last run that a "cancel" was to stop ended before it could be.
    bool ranToItsEnd = false;
};

State& Bench()
{
    static State state;
    return state;
}

qint64 Vouchers()
{
    return Options().lines / YearBooks::kLinesPerVoucher;
}

YearBooks Books()
{
    return YearBooks(Vouchers(), Options().seed);
}

Wire& Server(Scenario& scenario)
{
    if (!Bench().wire)
        Bench().wire = std::make_unique<Wire>(scenario.database.Settings(), testCompany);
    return *Bench().wire;
}

void Print(const QString& text)
{
    std::printf("%s\n", qUtf8Printable(text));
    std::fflush(stdout);
}

template <class Work>
double Seconds(Work work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e9;
}

template <class Work>
double BestOfThree(Work work)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
        best = std::min(best, Seconds(work));
    return best;
}

/// The peak resident memory of the process since the last reset, in megabytes.
double PeakMegabytes()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

/// Gives back to the system what earlier rows freed, so that each row's peak is its own.
void ResetPeak()
{
    ::malloc_trim(0);
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

/// The longest time in which the main thread handled no event.
class StallWatch {
public:
    StallWatch()
    {
        last_.start();
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    double LongestMs()
    {
        Tick();
        return double(longest_) / 1e6;
    }

private:
    void Tick() { longest_ = std::max(longest_, last_.nsecsElapsed()), last_.restart(); }

    QTimer timer_;
    QElapsedTimer last_;
    qint64 longest_ = 0;
};

QString TakeLabel(Scenario& scenario, QString& rest)
{
    static const QRegularExpression quoted(R"(^"([^"]*)\"\s*)");
    const QRegularExpressionMatch match = quoted.match(rest);
    if (!match.hasMatch())
        scenario.Fail("a label stands in double quotes");
    rest = rest.mid(match.capturedLength());
    return match.captured(1);
}

/// "LABEL TARGET : STEP", where the step may be several, between " ; ".
std::pair<QString, QString> TakeHead(Scenario& scenario, QString& rest)
{
    const QString label = TakeLabel(scenario, rest);
    const QString target = TakeWord(rest);
    if (TakeWord(rest) != ":")
        scenario.Fail("the step follows a colon");
    return {label, target};
}

/// A target is a list of conditions that must all hold, each of them alternatives: "1xSUM,1.5xEARLIER",
/// "1.5xEARLIER|20ms", "10xREAD,1GB". EARLIER is the time measured under the same label before.
struct Verdict {
    /// The ratio to each floor that could be judged: "0.87 x SUM, 1.61 x EARLIER".
    QStringList ratios;
    bool met = true;
    bool judged = false;
};

std::optional<double> FloorSeconds(const QString& name, const QString& label)
{
    const Floors& floors = Bench().floors;
    if (name == "SUM")
        return floors.sum;
    if (name == "READ")
        return floors.read;
    if (name == "LOAD")
        return floors.load;
    if (name == "UPDATE")
        return floors.update;
    if (floors.named.contains(name))
        return floors.named.at(name);
    if (name == "EARLIER" && Bench().earlier.contains(label))
        return Bench().earlier[label];
    return std::nullopt;
}

Verdict Judge(const QString& label, const QString& target, const Measurement& measured)
{
    static const QRegularExpression times(R"(^([\d.]+)x([A-Z]+)$)"), limit(R"(^([\d.]+)(ms|MB|GB)$)");
    Verdict verdict;
    if (target == "-")
        return verdict;
    for (const QString& condition : target.split(',', Qt::SkipEmptyParts)) {
        // A condition with an alternative that cannot be judged yet, as on the first measurement, is left out.
        bool holds = false, judged = true;
        for (const QString& alternative : condition.split('|')) {
            if (const auto match = times.match(alternative); match.hasMatch()) {
                const std::optional<double> floor = FloorSeconds(match.captured(2), label);
                if (!floor || *floor <= 0) {
                    judged = false;
                    continue;
                }
                verdict.ratios << QString("%1 x %2").arg(measured.seconds / *floor, 0, 'f', 2).arg(match.captured(2));
                holds = holds || measured.seconds <= match.captured(1).toDouble() * *floor;
            } else if (const auto match = limit.match(alternative); match.hasMatch()) {
                const double value = match.captured(1).toDouble();
                const QString unit = match.captured(2);
                holds = holds || (unit == "ms" ? measured.seconds * 1000 <= value
                                               : measured.megabytes <= value * (unit == "GB" ? 1024 : 1));
            }
        }
        verdict.met = verdict.met && (holds || !judged);
        verdict.judged = verdict.judged || judged;
    }
    return verdict;
}

QString Cell(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

void PrintRow(const QString& label, const QString& target, const Measurement& measured, qint64 statements,
              double stallMs, const Verdict& verdict)
{
    const QString floor = verdict.ratios.isEmpty() ? QString("-") : verdict.ratios.join(", ");
    Print(QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
              .arg(label)
              .arg(Bench().loadedVouchers * YearBooks::kLinesPerVoucher)
              .arg(Cell(measured.seconds, 3), floor, QString(target).replace("|", " or ").replace(",", ", "))
              .arg(Cell(measured.megabytes, 0))
              .arg(statements)
              .arg(Cell(stallMs, 0))
              .arg(target == "-"     ? "part"
                   : !verdict.judged ? "reference"
                   : verdict.met     ? "met"
                                     : "MISSED"));
}

void Judged(const QString& label, const QString& target, const Measurement& measured, qint64 statements, double stall)
{
    const Verdict verdict = Judge(label, target, measured);
    Bench().misses += verdict.met ? 0 : 1;
    PrintRow(label, target, measured, statements, stall, verdict);
}

struct Run {
    Measurement measured;
    qint64 statements;
    double stall;
};

Run Timed(Scenario& scenario, const QString& steps)
{
    QCoreApplication::processEvents();
    // What the rows before left for later does not weigh on this one.
    WaitForLaterWork();
    ResetPeak();
    StallWatch stalls;
    const qint64 statements = StatementCount();
    QElapsedTimer clock;
    clock.start();
    for (const QString& step : steps.split(" ; "))
        scenario.Perform(step);
    WaitForResult(scenario);
    const Measurement measured{double(clock.nsecsElapsed()) / 1e9, PeakMegabytes()};
    const double stall = stalls.LongestMs();
    // The user does not wait for what the run left for later, but its statements are the run's.
    WaitForLaterWork();
    return {measured, StatementCount() - statements, stall};
}

void Record(const QString& label, const QString& target, const Run& run)
{
    Judged(label, target, run.measured, run.statements, run.stall);
    Bench().earlier.try_emplace(label, run.measured.seconds);
    Bench().parts.emplace_back(label, run.measured, run.statements, run.stall);
}

void MeasureStep(Scenario& scenario, QString rest)
{
    const auto [label, target] = TakeHead(scenario, rest);
    Record(label, target, Timed(scenario, rest));
}

/// "N LABEL TARGET : STEP": the fastest of N runs of a report, whose result window is closed between them.
void BestStep(Scenario& scenario, QString rest)
{
    const int runs = TakeWord(rest).toInt();
    const auto [label, target] = TakeHead(scenario, rest);
    std::optional<Run> best;
    for (int run = 1; run <= runs; ++run) {
        const Run timed = Timed(scenario, rest);
        if (!best || timed.measured.seconds < best->measured.seconds)
            best = timed;
        if (run < runs)
            scenario.Perform("close");
    }
    Record(label, target, *best);
}

/// "LABEL TARGET": the rows since the last total whose labels begin so, as one.
void TotalStep(Scenario& scenario, QString rest)
{
    const QString label = TakeLabel(scenario, rest);
    Measurement sum{0, 0};
    qint64 statements = 0;
    double stall = 0;
    for (const auto& [part, measured, sent, longest] : Bench().parts) {
        if (!part.startsWith(label))
            continue;
        sum.seconds += measured.seconds;
        sum.megabytes = std::max(sum.megabytes, measured.megabytes);
        statements += sent;
        stall = std::max(stall, longest);
    }
    Bench().parts.clear();
    Judged(label, rest, sum, statements, stall);
}

/// "LABEL AFTER_MS [BUTTON] : STEP": starts the run, lets it go on so long, and presses the result window's stop
/// button, or the named button of the active window; `close` closes the window instead, for a run that stops with it.
void CancelStep(Scenario& scenario, QString rest)
{
    const QString label = TakeLabel(scenario, rest);
    const QString after = TakeWord(rest);
    QString button = TakeWord(rest);
    if (button == ":")
        button.clear();
    else if (TakeWord(rest) != ":")
        scenario.Fail("the step follows a colon");
    scenario.Perform(rest);
    // The run goes on so long, its events handled as they come.
    HandleEventsUntil([] { return false; }, after.toInt());
    auto* result = dynamic_cast<TRaporForm*>(&scenario.Window());
    Bench().ranToItsEnd = (button.isEmpty() && !result) || !AnyBusy();
    if (Bench().ranToItsEnd) {
        Print(QString("| %1 | ended within %2 ms, before it could be stopped |").arg(label, after));
        WaitForResult(scenario);
        // The row goes on as after a stop: a window that was to be closed is closed.
        if (button == "close")
            scenario.Perform("close");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    if (button == "close") {
        scenario.Perform("close");
        // A window that goes stops its run as it is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        scenario.Perform("click " + (button.isEmpty() ? QString("btnDurdur") : button));
    }
    WaitForResult(scenario);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    Print(QString("| %1 | stopped %2 ms after the start, and ended %3 ms after Stop | %4 |")
              .arg(label, after, Cell(ms, 0), ms <= 1000 ? "met" : "MISSED"));
    Bench().misses += ms <= 1000 ? 0 : 1;
}

/// "MESSAGE": the stopped run told so; a run that ended before it could be stopped told whatever it tells when it is
/// done (a smaller year's run can be over before its stop), and that is claimed instead, unless it is an error.
void StoppedStep(Scenario& scenario, QString rest)
{
    if (!Bench().ranToItsEnd)
        return scenario.Perform("told " + rest);
    scenario.WaitUntil(
        [&, timer = QDeadlineTimer(5000)] { return !scenario.messages.unclaimed.isEmpty() || timer.hasExpired(); },
        "a notice");
    if (scenario.messages.unclaimed.isEmpty())
        return;
    // What a run that failed told is no stop's message.
    if (scenario.messages.unclaimed.first().kind == MessageKind::Error)
        return scenario.Fail("the run failed: " + Describe(scenario.messages.unclaimed.first()));
    scenario.messages.unclaimed.removeFirst();
}

/// What the program has written so far: the bytes its write calls passed on (to files, pipes and sockets alike), and
/// those it sent towards the disk.
std::pair<qint64, qint64> BytesWritten()
{
    QFile io("/proc/self/io");
    io.open(QIODevice::ReadOnly);
    qint64 passed = 0;
    qint64 stored = 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            passed = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("write_bytes:"))
            stored = line.mid(12).trimmed().toLongLong();
    }
    return {passed, stored};
}

/// A measurement over several steps, from "begin" to "end": a step that opens a modal window ends only with it, so
/// what is done in the window is timed so.
struct Begun {
    QString label;
    QElapsedTimer clock;
    qint64 statements = 0;
    std::pair<qint64, qint64> written;
    std::unique_ptr<StallWatch> stalls;
};

Begun& Beginning()
{
    static Begun begun;
    return begun;
}

/// "LABEL": the measurement starts.
void BeginStep(Scenario& scenario, QString rest)
{
    Begun& begun = Beginning();
    begun.label = TakeLabel(scenario, rest);
    QCoreApplication::processEvents();
    WaitForLaterWork();
    ResetPeak();
    begun.stalls = std::make_unique<StallWatch>();
    begun.statements = StatementCount();
    begun.written = BytesWritten();
    begun.clock.start();
}

/// "LABEL TARGET": the measurement that "begin" started ends, with what the program wrote meanwhile.
void EndStep(Scenario& scenario, QString rest)
{
    Begun& begun = Beginning();
    const QString label = TakeLabel(scenario, rest);
    if (label != begun.label || !begun.stalls)
        scenario.Fail("no measurement began so");
    const Measurement measured{double(begun.clock.nsecsElapsed()) / 1e9, PeakMegabytes()};
    const auto [passed, stored] = BytesWritten();
    const double stall = begun.stalls->LongestMs();
    WaitForLaterWork();
    Record(label, TakeWord(rest), {measured, StatementCount() - begun.statements, stall});
    begun.stalls.reset();
    constexpr double megabyte = 1024.0 * 1024.0;
    Print(QString("| %1 | %2 MB written, %3 MB of them towards the disk |")
              .arg(label, Cell(double(passed - begun.written.first) / megabyte, 1),
                   Cell(double(stored - begun.written.second) / megabyte, 1)));
}

/// "CLASS LABEL": a row whose window nobody has registered says so, and the rest of its file is left out.
void NeedsStep(Scenario& scenario, QString rest)
{
    const QString window = TakeWord(rest);
    if (ProgramRegistration::Find(window))
        return;
    Print(QString("| %1 | not built |").arg(Unquoted(rest)));
    scenario.LeaveFile();
}

void ChartStep(Scenario& scenario, QString)
{
    for (const QString& statement : Books().ChartStatements())
        Server(scenario).Execute(statement);
}

/// "FROM TO": the vouchers between these percentages of the year.
void LoadStep(Scenario& scenario, QString rest)
{
    const qint64 first = Vouchers() * TakeWord(rest).toInt() / 100;
    const qint64 last = Vouchers() * rest.toInt() / 100;
    Wire& server = Server(scenario);
    const YearBooks books = Books();
    const double seconds = Seconds([&] {
        server.Execute("BEGIN");
        server.CopyIn("TBLTAVMAS", YearBooks::kVoucherColumns, books.Vouchers(first, last));
        server.CopyIn("TBLTAVFIS", YearBooks::kLineColumns, books.Lines(first, last));
        server.Execute("COMMIT");
    });
    server.Execute("SELECT fold_balances()");
    server.Execute("VACUUM ANALYZE TBLTAVMAS, TBLTAVFIS, TBLBAKIYE, TBLBAKIYEFARK, TBLMUPLAN, TBLMUPLANEK");
    Bench().loadedVouchers = last;
    std::fprintf(stderr, "loaded %lld lines in %.1f s\n", (last - first) * YearBooks::kLinesPerVoucher, seconds);
}

void FloorsStep(Scenario& scenario, QString)
{
    Wire& server = Server(scenario);
    const YearBooks books = Books();
    const QByteArray importVoucher = books.ImportedVoucher();
    const QByteArray importLines = books.ImportedLines(kImportedLines);

    Floors& floors = Bench().floors;
    floors.sum =
        BestOfThree([&] { server.Rows("SELECT HES_KOD, BA, SUM(TUTAR) FROM TBLTAVFIS GROUP BY HES_KOD, BA"); });
    floors.read = BestOfThree([&] {
        server.CopyOut(
            "SELECT YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, MIKTAR, ACIKLAMA FROM TBLTAVFIS "
            "ORDER BY HES_KOD, TARIH, YIL_KODU, AY_KODU, FISNO, SIRA");
    });
    floors.load = BestOfThree([&] {
        server.Execute("BEGIN");
        server.CopyIn("TBLTAVMAS", YearBooks::kVoucherColumns, importVoucher);
        server.CopyIn("TBLTAVFIS", YearBooks::kLineColumns, importLines);
        server.Execute("ROLLBACK");
    });
    floors.update = BestOfThree([&] {
        server.Execute("BEGIN");
        server.Execute(
            QString("UPDATE TBLTAVMAS SET MAS_FISNO = 'X' || MAS_FISNO WHERE YIL_KODU = 2025 AND AY_KODU = %1")
                .arg(kRenumberedMonth));
        server.Execute("ROLLBACK");
    });
    // What the floors wrote and rolled back is cleaned away before the rows, as the server's own cleaner would soon do,
    // so that no row meets it at work, nor a table whose pages it has not yet found all visible again.
    server.Execute("VACUUM TBLTAVMAS, TBLTAVFIS, TBLBAKIYE, TBLBAKIYEFARK");
    const qint64 lines = Bench().loadedVouchers * YearBooks::kLinesPerVoucher;
    Print(QString("| floors at %1 lines | SUM %2 s | READ %3 s | LOAD of %4 lines %5 s | UPDATE of month %6 %7 s |")
              .arg(lines)
              .arg(Cell(floors.sum, 3), Cell(floors.read, 3))
              .arg(kImportedLines)
              .arg(Cell(floors.load, 3))
              .arg(kRenumberedMonth)
              .arg(Cell(floors.update, 3)));
}

/// "NAME : STATEMENT": a floor of a row's own tables, the best of three runs of the statement by a bare connection.
void FloorStep(Scenario& scenario, QString rest)
{
    const QString name = TakeWord(rest);
    if (TakeWord(rest) != ":" || name.isEmpty() || rest.trimmed().isEmpty())
        scenario.Fail("a floor is named, and its statement follows a colon");
    Wire& server = Server(scenario);
    const double seconds = BestOfThree([&] { server.Rows(rest.trimmed()); });
    Bench().floors.named[name] = seconds;
    Print(QString("| floor %1 | %2 s |").arg(name, Cell(seconds, 3)));
}

/// "FILE": the text file of the import, with the lines that the floor LOAD copies.
void ImportFileStep(Scenario& scenario, QString file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(Books().ImportFile(kImportedLines)) < 0)
        scenario.Fail(out.errorString());
}

/// The cells of a spreadsheet row, by the import's column names.

/// New detail accounts under the chart's groups, numbered above the year's own.
QList<SheetRow> NewAccounts(Scenario& scenario, int count)
{
    const QStringList groups = SelectTexts("SELECT HESAP_KODU FROM MUPLAN WHERE AGM = 'G' ORDER BY HESAP_KODU");
    if (groups.isEmpty() || count > groups.size() * 500)
        scenario.Fail("the chart has too few groups for so many accounts");
    QList<SheetRow> rows;
    for (int number = 0; number < count; ++number) {
        const QString code = QString("%1-%2").arg(groups[number % groups.size()]).arg(500 + number / groups.size());
        rows.append(
            {{"fHesapKodu", code}, {"fHesapTur", "M"}, {"fHesapAdi", QString("Aktarılan hesap %1").arg(number + 1)}});
    }
    return rows;
}

/// One balanced voucher of so many lines, in January.
QList<SheetRow> VoucherLines(int count)
{
    QList<SheetRow> rows;
    for (int line = 0; line < count; ++line) {
        const bool debit = line % 2 == 0;
        rows.append({{"FAyKod", 1},
                     {"FFisNo", "900001"},
                     {"FFisTip", "M"},
                     {"FFisTarih", QDate(2025, 1, 20)},
                     {"FSira", line + 1},
                     {"FHesapKodu", debit ? "632-01-001" : "100-01-001"},
                     {"FBA", debit ? "1" : "2"},
                     {"FTutar", Decimal(100 + line / 2 % 50)},
                     {"FAciklama1", QString("Aktarılan satır %1").arg(line + 1)},
                     {"FProjeKodu", "P01"}});
    }
    return rows;
}

/// "accounts|voucher FILE ROWS", in a wizard that shows its typed rows: a workbook headed with the captions that the
/// wizard gives the import's columns, and so many rows for the window.
void WorkbookStep(Scenario& scenario, QString rest)
{
    const QString kind = TakeWord(rest);
    const QString file = TakeWord(rest);
    const int count = rest.toInt();
    const QList<SheetRow> rows = kind == "accounts" ? NewAccounts(scenario, count) : VoucherLines(count);
    auto& preview = scenario.Find<ImportPreview>("grdPreview");
    WriteUnderPreviewCaptions(preview, rows, file);
}

void HeaderStep(Scenario&, QString)
{
    Print("| work | lines | time s | ratio | target | peak MB | statements | longest stall ms | verdict |");
    Print("|---|---|---|---|---|---|---|---|---|");
}

} // namespace

void CountMissed(int targets)
{
    Bench().misses += targets;
}

/// Until the run that the step began has ended, and a report's result is shown.
void WaitForResult(Scenario& scenario)
{
    // The busy state changes only as a window handles an event (the start, or the worker's end), so it is asked
    // after each turn of events rather than polled, which would keep this thread busy and the worker's end waiting.
    // While a window found at work stays so, the others need no look; once none does, all are looked at again, for
    // a run may hand on to another window, as a report to its result.
    QList<QPointer<QWidget>> working;
    const auto ended = [&working] {
        if (std::ranges::any_of(working, [](const QPointer<QWidget>& window) { return window && IsBusy(window); }))
            return false;
        working = BusyWindows();
        return working.isEmpty();
    };
    if (!HandleEventsUntil(ended, 30 * 60'000))
        scenario.Fail("the run does not end");
    QCoreApplication::processEvents();
}

namespace {

/// "FIELD STATEMENT": types into the field the value that the statement reads, as "set" types a text, so that a row
/// can name a voucher that the year holds at every size.
void SetFromStep(Scenario& scenario, QString rest)
{
    const QString field = TakeWord(rest);
    const QString value = Server(scenario).Value(rest);
    if (value.isEmpty())
        return scenario.Fail("the statement read nothing for " + field);
    scenario.Perform("set " + field + " " + value);
}

void SummaryStep(Scenario&, QString)
{
    Print(QString("%1 target(s) missed").arg(Bench().misses));
}

const Step steps[] = {
    {"chart", ChartStep},       {"load", LoadStep},       {"floors", FloorsStep}, {"measure", MeasureStep},
    {"cancel", CancelStep},     {"stopped", StoppedStep}, {"needs", NeedsStep},   {"header", HeaderStep},
    {"summary", SummaryStep},   {"total", TotalStep},     {"best", BestStep},     {"importfile", ImportFileStep},
    {"workbook", WorkbookStep}, {"floor", FloorStep},     {"begin", BeginStep},   {"end", EndStep},
    {"setfrom", SetFromStep},
};

} // namespace
} // namespace tavelmor
