// Eight stations work on one month while stations are killed and the server crashes; afterwards nothing that a station
// saw saved is lost, and the books hold together. TAVELMOR_STRESS_SECONDS sets the length (30 seconds of work by
// default) and TAVELMOR_STRESS_SEED the seed, which a failing run prints.

#include "platform/turkish_text.h"
#include "stress/server_control.h"
#include "support/message_log.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

namespace tavelmor {
namespace {

constexpr int kStations = 8;

/// A line as the journal names it; none for a line that is not there.
using LineState = std::optional<QString>;

struct Step {
    QString kind;
    /// The lines that it writes, changes or removes, with what each becomes.
    std::map<QString, LineState> lines;
    enum class End { None, Done, Refused, Lost } end = End::None;
    QString result;
};

/// What the books may hold of a line after the steps of its journal.
struct Possible {
    std::set<LineState> states{std::nullopt};
    /// The step that last touched it, when that one's outcome is unknown.
    const Step* unsure = nullptr;
};

QList<Step> ReadJournal(const QString& path)
{
    QList<Step> steps;
    std::map<QString, qsizetype> open;
    QStringList entries = ReadTextFile(path).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        const QStringList words = entry.split(u' ');
        const QString& event = words.value(0);
        if (event == "begin") {
            Step step{.kind = words.value(2)};
            for (const QString& word : words.mid(3)) {
                if (step.kind == "cancel")
                    step.lines[word] = std::nullopt;
                else if (word.contains(u'='))
                    step.lines[word.section(u'=', 0, 0)] = word.section(u'=', 1);
            }
            open[words.value(1)] = steps.size();
            steps << step;
        } else if (const auto begun = open.find(words.value(1)); begun != open.end()) {
            Step& step = steps[begun->second];
            step.end = event == "done"            ? Step::End::Done
                       : words.value(2) == "lost" ? Step::End::Lost
                                                  : Step::End::Refused;
            step.result = words.mid(2).join(u' ');
            open.erase(begun);
        }
    }
    return steps;
}

class StressRun : public testing::Test {
protected:
    StressRun()
    {
        FoundTestCompany(database);
        QStringList chart;
        for (const QString& step : ReadTextFile("tests/support/fixtures/small_chart.scn").split(u'\n'))
            if (step.startsWith("sql "))
                chart << step.mid(4);
        database.Admin().Execute(chart.join(u';'));
        QDir().mkpath(folder);
    }

    ~StressRun() override
    {
        for (auto& station : stations)
            if (station) {
                station->kill();
                station->waitForFinished();
            }
    }

    QString Program(const QString& name) const { return QCoreApplication::applicationDirPath() + '/' + name; }
    QStringList ServerArguments() const
    {
        return {"--server", database.Settings().host, "--database", database.Settings().database, "--user",
                database.Settings().user};
    }

    void Start(int station)
    {
        auto& process = stations[station];
        process = std::make_unique<QProcess>();
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QString("%1/station-%2.err").arg(folder).arg(station), QIODevice::Append);
        ++generations[station];
        process->start(Program("tavelmor-station"),
                       ServerArguments() +
                           QStringList{"--station", QString::number(station), "--generation",
                                       QString::number(generations[station]), "--seed",
                                       QString::number(seed * 1000 + station * 100 + generations[station]), "--journal",
                                       Journal(station), "--stop", folder + "/stop"});
        ASSERT_TRUE(process->waitForStarted(60'000)) << process->errorString().toStdString();
    }

    QString Journal(int station) const { return QString("%1/station-%2.log").arg(folder).arg(station); }

    /// A connection of its own: the server has been stopped since the database was made.
    std::unique_ptr<AdminConnection> Books() const
    {
        auto connection = std::make_unique<AdminConnection>(database.Settings());
        connection->Execute(QString("SET search_path = %1, kovrel").arg(testCompany));
        return connection;
    }

    void Fault(const QString& what) { faults << what; }

    /// Replays every journal against the lines of the books.
    void CheckLines()
    {
        std::map<QString, Possible> possible;
        // Of each kind of step: how many were left unfinished, done, refused, and cut off by the server.
        std::map<QString, std::array<int, 4>> outcomes;
        std::array<int, kStations> done{};
        // Of each kind of step, each reason for a refusal, with its numbers left out, and how often it came.
        std::map<QString, std::map<QString, int>> refusals;
        for (int station = 0; station < kStations; ++station) {
            for (const Step& step : journals[station] = ReadJournal(Journal(station))) {
                ++outcomes[step.kind][int(step.end)];
                if (step.end == Step::End::Done)
                    ++done[station];
                if (step.end == Step::End::Refused)
                    ++refusals[step.kind][QString(step.result).replace(QRegularExpression("[0-9]+"), "#")];
                // A station that loses the server is told so in the words meant for users, whatever it was doing.
                const bool toldOfServer = step.result.contains("Veritabanı sunucusuyla bağlantı");
                if ((step.end == Step::End::Lost) != toldOfServer)
                    Fault(QString("station %1 was told of a lost server %2: %3")
                              .arg(station)
                              .arg(toldOfServer ? "where it had the server" : "in other words", step.result));
                // A step that another station's work refuses says why in the program's words, not the server's.
                if (step.end != Step::End::Done && IsRaw(step.result))
                    Fault(QString("station %1 was told of a %2 step in the server's words: %3")
                              .arg(station)
                              .arg(step.kind, step.result.left(300)));
                if (step.kind == "report" && step.end == Step::End::Done && !step.result.startsWith("balanced"))
                    Fault(QString("station %1 read a trial balance whose sides differ: %2")
                              .arg(station)
                              .arg(step.result));
                for (const auto& [tag, after] : step.lines) {
                    Possible& line = possible[tag];
                    if (step.end == Step::End::Done)
                        line = {{after}, nullptr};
                    else if (step.end != Step::End::Refused)
                        line = {[&] {
                                    auto states = line.states;
                                    states.insert(after);
                                    return states;
                                }(),
                                &step};
                }
            }
        }

        std::map<QString, QString> seen;
        for (const QStringList& row :
             Books()->Execute("SELECT ACIKLAMA, HES_KOD || ':' || CASE BA WHEN '1' THEN 'B' ELSE 'A' END || ':' || "
                              "TO_CHAR(TUTAR, 'FM9999999990.00') FROM TBLTAVFIS")) {
            if (seen.contains(row[0]))
                Fault("a line is held twice: " + row[0]);
            seen[row[0]] = row[1];
            if (!possible.contains(row[0]))
                Fault("a line that no station wrote: " + row.join(u' '));
        }
        for (const auto& [tag, line] : possible) {
            const LineState found = seen.contains(tag) ? LineState(seen[tag]) : std::nullopt;
            if (!line.states.contains(found))
                Fault(QString("line %1 is %2, where the journal allows %3").arg(tag, found.value_or("missing"), [&] {
                    QStringList texts;
                    for (const LineState& state : line.states)
                        texts << state.value_or("missing");
                    return texts.join(" or ");
                }()));
        }

        // A step of unknown outcome left each of its lines as before or as after it, all of them alike.
        for (const auto& station : journals) {
            for (const Step& step : station) {
                int after = 0, before = 0;
                for (const auto& [tag, state] : step.lines) {
                    if (possible[tag].unsure != &step)
                        continue;
                    const LineState found = seen.contains(tag) ? LineState(seen[tag]) : std::nullopt;
                    (found == state ? after : before) += 1;
                }
                if (after > 0 && before > 0)
                    Fault(QString("a %1 step was half done: %2 of its lines changed, %3 did not")
                              .arg(step.kind)
                              .arg(after)
                              .arg(before));
            }
        }
        QStringList perStation;
        for (const int count : done)
            perStation << QString::number(count);
        figures << "steps done by each station: " + perStation.join(' ');
        for (const auto& [kind, counts] : outcomes)
            figures << QString("%1 %2/%3/%4/%5").arg(kind).arg(counts[1]).arg(counts[2]).arg(counts[3]).arg(counts[0]);
        for (const auto& [kind, reasons] : refusals)
            for (const auto& [text, count] : reasons)
                std::printf("%d %s steps were refused: %s\n", count, qUtf8Printable(kind), qUtf8Printable(text));
    }

    void CheckBooks()
    {
        const struct {
            const char* fault;
            const char* query;
        } checks[] = {
            {"lines without their header", R"(SELECT f.FISNO, f.SIRA FROM TBLTAVFIS f WHERE NOT EXISTS (
                SELECT 1 FROM TBLTAVMAS m WHERE (m.YIL_KODU, m.AY_KODU, m.MAS_FISNO) = (f.YIL_KODU, f.AY_KODU, f.FISNO)))"},
            {"document rows without their line", R"(SELECT e.TAVFISNO, e.TAVSIRA FROM TBLTAVFISEK e WHERE NOT EXISTS (
                SELECT 1 FROM TBLTAVFIS f WHERE (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA) =
                                                (e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA)))"},
            {"numbers that are not voucher numbers", R"(SELECT MAS_FISNO FROM TBLTAVMAS
                WHERE MAS_FISNO !~ '^[0-9]{15}$')"},
            {"numbers used twice", R"(SELECT YIL_KODU, AY_KODU, CAST(MAS_FISNO AS numeric) FROM TBLTAVMAS
                WHERE MAS_FISNO ~ '^[0-9]+$' GROUP BY 1, 2, 3 HAVING COUNT(*) > 1)"},
            {"vouchers whose sides differ", R"(SELECT FISNO, SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END)
                FROM TBLTAVFIS GROUP BY YIL_KODU, AY_KODU, FISNO HAVING SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END) <> 0)"},
            {"balances whose number of lines differs from the lines", R"(
                WITH kept AS (SELECT HESAP_KODU, SUBE_KODU, YIL_KODU, SUM(SATIR) AS SATIR FROM BAKIYEPARCA GROUP BY 1, 2, 3),
                added AS (SELECT account AS HESAP_KODU, SUBE_KODU, YIL_KODU, COUNT(*) AS SATIR
                          FROM TBLTAVFIS, account_path(HES_KOD) account GROUP BY 1, 2, 3)
                SELECT * FROM ((SELECT * FROM kept EXCEPT SELECT * FROM added) UNION ALL
                               (SELECT * FROM added EXCEPT SELECT * FROM kept)) d WHERE SATIR <> 0)"},
        };
        // Every account of every level, branch and month, against what its lines and those below it add up to.
        QStringList months;
        for (int month = 1; month <= 12; ++month)
            months << QString("(%1, BOAY_TUT%1, ALAY_TUT%1)").arg(month);
        const QString balances = QString(R"(
            WITH kept AS (
                SELECT HESAP_KODU, SUBE_KODU, YIL_KODU, m.AY, SUM(m.BORC) AS BORC, SUM(m.ALACAK) AS ALACAK
                FROM BAKIYEPARCA CROSS JOIN LATERAL (VALUES %1) m (AY, BORC, ALACAK) GROUP BY 1, 2, 3, 4),
            added AS (
                SELECT account AS HESAP_KODU, SUBE_KODU, YIL_KODU, AY_KODU AS AY,
                       SUM(CASE BA WHEN '1' THEN TUTAR ELSE 0 END) AS BORC,
                       SUM(CASE BA WHEN '2' THEN TUTAR ELSE 0 END) AS ALACAK
                FROM TBLTAVFIS, account_path(HES_KOD) account GROUP BY 1, 2, 3, 4)
            SELECT * FROM ((SELECT * FROM kept EXCEPT SELECT * FROM added) UNION ALL
                           (SELECT * FROM added EXCEPT SELECT * FROM kept)) d
            WHERE (BORC, ALACAK) <> (0, 0))")
                                     .arg(months.join(", "));
        if (const TextRows rows = Books()->Execute(balances); !rows.isEmpty())
            Fault("balances that differ from their lines: " + RowsText(rows.mid(0, 5)));
        const auto books = Books();
        for (const auto& [fault, query] : checks) {
            const TextRows rows = books->Execute(query);
            if (!rows.isEmpty())
                Fault(QString("%1: %2").arg(fault, RowsText(rows.mid(0, 5))));
        }
    }

    /// A fresh start of the program on these books.
    void CheckFreshStart()
    {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(Program("tavelmor-station"), ServerArguments() << "--check");
        if (!check.waitForFinished(120'000) || check.exitCode() != 0)
            Fault("a fresh start finds the books broken: " + QString::fromUtf8(check.readAll()).trimmed());
    }

    TestDatabase database;
    QString folder = StressFolder() + "/run";
    quint64 seed = qEnvironmentVariableIsSet("TAVELMOR_STRESS_SEED")
                       ? qEnvironmentVariable("TAVELMOR_STRESS_SEED").toULongLong()
                       : std::random_device()();
    std::unique_ptr<QProcess> stations[kStations];
    int generations[kStations] = {};
    QList<Step> journals[kStations];
    QStringList faults;
    QStringList figures;
};

TEST_F(StressRun, LosesNothingThatAStationSawSaved)
{
    const int seconds = qEnvironmentVariableIntValue("TAVELMOR_STRESS_SECONDS") ?: 30;
    std::printf("stress run: %d seconds, seed %llu (TAVELMOR_STRESS_SEED=%llu repeats the choices)\n", seconds,
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    std::mt19937_64 random(seed);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };

    QElapsedTimer clock;
    clock.start();
    for (int station = 0; station < kStations; ++station)
        Start(station);
    int kills = 0, stops = 0;
    while (clock.elapsed() < seconds * 1000) {
        QThread::msleep(between(200, 1500));
        for (int station = 0; station < kStations; ++station) {
            if (stations[station]->state() == QProcess::NotRunning) {
                Fault(QString("station %1 ended by itself with status %2; see station-%1.err")
                          .arg(station)
                          .arg(stations[station]->exitCode()));
                Start(station);
            }
        }
        if (between(0, 3) > 0) {
            const int station = between(0, kStations - 1);
            stations[station]->kill();
            stations[station]->waitForFinished();
            ++kills;
            Start(station);
        } else {
            StopServerImmediately();
            ++stops;
            QThread::msleep(between(100, 1500));
            RestartServer();
        }
    }

    // Each station ends the step that it is in, and must do so in a bounded time.
    QFile(folder + "/stop").open(QIODevice::WriteOnly);
    for (int station = 0; station < kStations; ++station) {
        if (!stations[station]->waitForFinished(120'000)) {
            Fault(QString("station %1 did not end within two minutes of being asked").arg(station));
            stations[station]->kill();
            stations[station]->waitForFinished();
        } else if (stations[station]->exitCode() != 0) {
            Fault(QString("station %1 ended with status %2; see station-%1.err")
                      .arg(station)
                      .arg(stations[station]->exitCode()));
        }
    }

    CheckLines();
    CheckBooks();
    CheckFreshStart();
    std::printf("stress run: %d stations, %d kills, %d server stops, %.1f s; %s (done/refused/lost/killed)\n",
                kStations, kills, stops, clock.elapsed() / 1000.0, qUtf8Printable(figures.join(", ")));
    EXPECT_TRUE(faults.isEmpty()) << "seed " << seed << ":\n" << faults.mid(0, 30).join('\n').toStdString();
    if (!faults.isEmpty())
        QDir().rename(folder, QString("/tmp/tavelmor-stress-seed-%1").arg(seed));
}

} // namespace
} // namespace tavelmor
