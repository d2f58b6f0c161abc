// Seven stations work on the vouchers of one month while three others prepare its e-ledger, print its official journal
// book, save, copy and write its stamp duty declaration and gather its Ba/Bs forms, and stations are killed and the
// server crashes; afterwards nothing that a station saw saved is lost, and the books, the declarations, the files and
// the approved month hold together.
// TAVELMOR_STRESS_SECONDS sets the length (30 seconds of work by default) and TAVELMOR_STRESS_SEED the seed, which a
// failing run prints.

#include "platform/turkish_text.h"
#include "stress/run_clock.h"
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
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <thread>

namespace tavelmor {
namespace {

constexpr int kStations = 10;
/// The stations from this one on work on the month's returns, the others on its vouchers.
constexpr int kFirstOfReturns = 7;
constexpr auto kDeclaration = "000000000000001";
/// Seconds after the end of its work by which a run has stopped its stations, checked the books and ended.
constexpr int kHungAfterWork = 600;
/// The name of a step, which the stations of the returns type as the declaration's surname.
const QRegularExpression stepName("s[0-9]+\\.[0-9]+:[0-9]+");
/// What the books hold of the month that the authority approved, and of its e-ledger.
constexpr auto kApprovedMonth = R"(
    SELECT 'voucher', m::text FROM TBLTAVMAS m WHERE (YIL_KODU, AY_KODU) = (2025, 2)
    UNION ALL SELECT 'line', f::text FROM TBLTAVFIS f WHERE (YIL_KODU, AY_KODU) = (2025, 2)
    UNION ALL SELECT 'document', e::text FROM TBLTAVFISEK e WHERE (TAVYIL_KODU, TAVAY_KODU) = (2025, 2)
    UNION ALL SELECT 'results', concat_ws(' ', YEVMIYE01, YEVMIYE02, YEVCEKTAR02) FROM TAVARES WHERE YIL_KODU = 2025
    UNION ALL SELECT 'e-ledger', d::text FROM kovrel.TBLEDEFTER d
    ORDER BY 1, 2)";

/// A line as the journal names it; none for a line that is not there.
using LineState = std::optional<QString>;

struct Step {
    /// "s3.2:17": the station, its start and the step.
    QString id;
    QString kind;
    /// What follows the kind at its beginning.
    QStringList words;
    /// The lines that it writes, changes or removes, with what each becomes.
    std::map<QString, LineState> lines;
    enum class End { None, Done, Refused, Lost } end = End::None;
    QString result;
    /// When it began, and when it was known done or failed (0 while unknown), by the run's clock.
    qint64 begun = 0;
    qint64 ended = 0;

    /// The start of the station that took the step: "s3.2".
    QString Start() const { return id.section(u':', 0, 0); }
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
    static const QStringList lineKinds{"enter", "change", "rebook", "import", "cancel"};
    for (const QString& entry : entries) {
        // Each entry begins with its time.
        QStringList words = entry.split(u' ');
        const qint64 time = words.takeFirst().toLongLong();
        const QString& event = words.value(0);
        if (event == "begin") {
            Step step{.id = words.value(1), .kind = words.value(2), .words = words.mid(3), .begun = time};
            for (const QString& word : step.words) {
                if (step.kind == "cancel")
                    step.lines[word] = std::nullopt;
                else if (lineKinds.contains(step.kind) && word.contains(u'='))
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
            step.ended = time;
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
        return {"--server", database.Settings().host, "--database", database.Settings().database,
                "--user",   database.Settings().user};
    }

    /// Where a start of a station keeps its home folder and its other temporary files. A killed station cannot remove
    /// them, so the run does; and since they lie in the run's own folder, even a run that is itself killed leaves
    /// them to the next run, which removes that folder.
    QString Home(const QString& start) const { return QString("%1/homes/%2").arg(StressFolder(), start); }
    QString Home(int station) const { return Home(QString("s%1.%2").arg(station).arg(generations[station])); }

    void GiveHome(QProcess& process, const QString& home) const
    {
        QDir().mkpath(home);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", home);
        process.setProcessEnvironment(environment);
    }

    void Start(int station)
    {
        auto& process = stations[station];
        process = std::make_unique<QProcess>();
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QString("%1/station-%2.err").arg(folder).arg(station), QIODevice::Append);
        ++generations[station];
        GiveHome(*process, Home(station));
        QStringList arguments{"--station",    QString::number(station),
                              "--generation", QString::number(generations[station]),
                              "--seed",       QString::number(seed * 1000 + station * 100 + generations[station]),
                              "--journal",    Journal(station),
                              "--stop",       folder + "/stop"};
        if (station >= kFirstOfReturns)
            arguments << "--returns" << Files();
        process->start(Program("tavelmor-station"), ServerArguments() + arguments);
        ASSERT_TRUE(process->waitForStarted(60'000)) << process->errorString().toStdString();
    }

    QString Journal(int station) const { return QString("%1/station-%2.log").arg(folder).arg(station); }
    /// Where the stations of the returns write the declaration's file.
    QString Files() const { return folder + "/files"; }

    /// Kills a station, and notes when: a step that it left unfinished was stored then or never.
    void Kill(int station)
    {
        stations[station]->kill();
        stations[station]->waitForFinished();
        QDir(Home(station)).removeRecursively();
        killed[QString("s%1.%2").arg(station).arg(generations[station])] = RunClock();
    }

    /// By when a step that may have been stored was stored: its end, the kill of its station, or the end of the run.
    qint64 StoredBy(const Step& step) const
    {
        if (step.ended)
            return step.ended;
        const auto kill = killed.find(step.Start());
        return kill != killed.end() ? kill->second : std::numeric_limits<qint64>::max();
    }

    /// Before the stations start: the approved month and what the returns work on, through the program.
    void Prepare()
    {
        QProcess prepare;
        prepare.setProcessChannelMode(QProcess::MergedChannels);
        GiveHome(prepare, Home("prepare"));
        prepare.start(Program("tavelmor-station"), ServerArguments() << "--prepare");
        ASSERT_TRUE(prepare.waitForFinished(120'000) && prepare.exitCode() == 0)
            << QString::fromUtf8(prepare.readAll()).toStdString();
        approved = Books()->Execute(kApprovedMonth);
        ASSERT_TRUE(QDir().mkpath(Files()));
    }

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
        for (const QStringList& row : Books()->Execute(
                 "SELECT ACIKLAMA, HES_KOD || ':' || CASE BA WHEN '1' THEN 'B' ELSE 'A' END || ':' || "
                 "TO_CHAR(TUTAR, 'FM9999999990.00') FROM TBLTAVFIS WHERE (YIL_KODU, AY_KODU) = (2025, 3)")) {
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
            // No month is half-numbered: its journal numbers follow its vouchers' dates, no two vouchers hold one,
            // and each lies between where the month before ended and where the month's results say it ended.
            {"journal numbers held by two vouchers", R"(SELECT YIL_KODU, AY_KODU, RES_YEVM_NO, COUNT(*) FROM TBLTAVMAS
                WHERE RES_YEVM_NO > 0 GROUP BY 1, 2, 3 HAVING COUNT(*) > 1)"},
            {"journal numbers against the order of dates", R"(
                WITH v AS (SELECT m.YIL_KODU, m.AY_KODU, m.MAS_FISNO, m.RES_YEVM_NO, MAX(f.TARIH) AS TARIH
                           FROM TBLTAVMAS m JOIN TBLTAVFIS f ON (f.YIL_KODU, f.AY_KODU, f.FISNO) =
                                                                (m.YIL_KODU, m.AY_KODU, m.MAS_FISNO)
                           WHERE m.RES_YEVM_NO > 0 GROUP BY 1, 2, 3, 4)
                SELECT a.MAS_FISNO, a.RES_YEVM_NO, a.TARIH, b.MAS_FISNO, b.RES_YEVM_NO, b.TARIH
                FROM v a JOIN v b ON (a.YIL_KODU, a.AY_KODU) = (b.YIL_KODU, b.AY_KODU)
                                 AND a.RES_YEVM_NO < b.RES_YEVM_NO AND a.TARIH > b.TARIH)"},
            {"journal numbers outside their month's", R"(SELECT m.AY_KODU, m.MAS_FISNO, m.RES_YEVM_NO
                FROM TBLTAVMAS m JOIN TAVARES r ON r.YIL_KODU = m.YIL_KODU
                WHERE m.RES_YEVM_NO > 0 AND NOT (
                    m.RES_YEVM_NO > CASE m.AY_KODU WHEN 3 THEN r.YEVMIYE02 ELSE 0 END AND
                    m.RES_YEVM_NO <= CASE m.AY_KODU WHEN 2 THEN r.YEVMIYE02 WHEN 3 THEN r.YEVMIYE03 ELSE 0 END))"},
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

    /// A declaration has one draft, the one last saved; every other declaration is a copy that a station made, and
    /// holds the draft that it was made with.
    void CheckDeclarations()
    {
        std::map<QString, const Step*> named;
        QList<const Step*> saves;
        std::set<QString> copies;
        for (const auto& station : journals) {
            for (const Step& step : station) {
                if (step.kind != "save" && step.kind != "copy")
                    continue;
                named[step.id] = &step;
                if (step.kind == "save")
                    saves << &step;
                else if (step.end == Step::End::Done)
                    copies.insert(step.result);
            }
        }
        for (const QStringList& row : Books()->Execute(R"(
                 SELECT b.BEYANNAMENO, COUNT(t.INCKEYNO), COALESCE(MIN(encode(t.FORMDATA, 'hex')), '')
                 FROM TBLBEYANNAME b LEFT JOIN TBLBEYANNAMETASLAK t ON t.BEYANNAMENO = b.BEYANNAMENO
                 GROUP BY 1 ORDER BY 1)")) {
            const QString& number = row[0];
            if (row[1].toInt() > 1)
                Fault(QString("declaration %1 has %2 drafts").arg(number, row[1]));
            const QString saver = stepName.match(QString::fromUtf8(QByteArray::fromHex(row[2].toLatin1()))).captured();
            const Step* step = named.contains(saver) ? named.at(saver) : nullptr;
            if (number == kDeclaration) {
                if (row[1] == "0") {
                    if (std::ranges::any_of(saves, [](const Step* save) { return save->end == Step::End::Done; }))
                        Fault("the declaration that stations saved has no draft");
                    continue;
                }
                if (!step || step->kind != "save" || step->end == Step::End::Refused) {
                    Fault("the declaration's draft is none that a station saved: " + saver);
                    continue;
                }
                for (const Step* later : saves) {
                    if (later != step && later->end == Step::End::Done && later->begun > StoredBy(*step)) {
                        Fault(QString("the declaration's draft is that of %1, where %2 saved it later")
                                  .arg(step->id, later->id));
                        break;
                    }
                }
                continue;
            }
            copies.erase(number);
            if (!step || step->kind != "copy" || step->end == Step::End::Refused)
                Fault(QString("declaration %1 is no copy that a station made; its draft is %2's").arg(number, saver));
            else if (step->end == Step::End::Done && step->result != number)
                Fault(QString("declaration %1 holds the draft of %2, which made %3").arg(number, saver, step->result));
        }
        for (const QString& number : copies)
            Fault("the copy that a station saw made is missing: " + number);
    }

    /// A file under its final name is whole: what a writer killed halfway leaves lies under another name.
    void CheckFiles()
    {
        std::map<QString, const Step*> writers;
        bool written = false;
        for (const auto& station : journals) {
            for (const Step& step : station) {
                if (step.kind == "file") {
                    writers[step.id] = &step;
                    written = written || step.end == Step::End::Done;
                }
            }
        }
        int whole = 0, others = 0;
        for (const QFileInfo& file : QDir(Files()).entryInfoList(QDir::Files)) {
            if (file.suffix() != "xml") {
                ++others;
                continue;
            }
            const QByteArray bytes = [&] {
                QFile opened(file.filePath());
                return opened.open(QIODevice::ReadOnly) ? opened.readAll() : QByteArray();
            }();
            QXmlStreamReader reader(bytes);
            QString root;
            while (!reader.atEnd())
                if (reader.readNext() == QXmlStreamReader::StartElement && root.isEmpty())
                    root = reader.name().toString();
            const QString writer = stepName.match(QString::fromLatin1(bytes)).captured();
            if (reader.hasError() || root != "beyanname")
                Fault(QString("%1 is not a whole declaration (%2 bytes): %3")
                          .arg(file.fileName())
                          .arg(bytes.size())
                          .arg(reader.hasError() ? reader.errorString() : "its root is " + root));
            else if (!writers.contains(writer) || writers.at(writer)->end == Step::End::Refused)
                Fault(QString("%1 holds what no station wrote: %2").arg(file.fileName(), writer));
            else
                ++whole;
        }
        if (written && whole == 0)
            Fault("stations wrote the declaration's file, and none is there");
        figures << QString("declaration files whole/other: %1/%2").arg(whole).arg(others);
    }

    /// The month that the authority approved is as it was, and no preparation of its e-ledger ran.
    void CheckApprovedMonth()
    {
        for (const auto& station : journals)
            for (const Step& step : station)
                if (step.kind == "eledger" && step.words.value(0) == "2025-02" && step.end == Step::End::Done)
                    Fault(QString("%1 prepared the e-ledger of the approved month").arg(step.id));
        if (const TextRows now = Books()->Execute(kApprovedMonth); now != approved)
            Fault(QString("the approved month changed: %1 where it was %2")
                      .arg(RowsText(now.mid(0, 8)), RowsText(approved.mid(0, 8))));
    }

    /// A fresh start of the program on these books.
    void CheckFreshStart()
    {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        GiveHome(check, Home("check"));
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
    /// When each start of a station was killed.
    std::map<QString, qint64> killed;
    /// The approved month before the run.
    TextRows approved;
    QList<Step> journals[kStations];
    QStringList faults;
    QStringList figures;
};

TEST_F(StressRun, LosesNothingThatAStationSawSaved)
{
    const int seconds = qEnvironmentVariableIntValue("TAVELMOR_STRESS_SECONDS") ?: 30;
    std::printf("stress run: %d seconds, seed %llu (TAVELMOR_STRESS_SEED=%llu repeats the choices)\n", seconds,
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    // The suite cannot know how long a run was asked to work, so the run keeps its own time limit: each of its phases
    // is bounded, and one that is still going ten minutes after its work should have ended hangs.
    // A hung run, like a failed one, leaves its journals for the seed and its server stopped.
    std::thread([seconds, seed = seed, folder = folder] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds + kHungAfterWork));
        std::fprintf(stderr, "stress run: hung, %d s after its work should have ended; seed %llu\n", kHungAfterWork,
                     static_cast<unsigned long long>(seed));
        QDir().rename(folder, QString("/tmp/tavelmor-stress-seed-%1").arg(seed));
        try {
            StopServerImmediately();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "stress run: %s\n", error.what());
        }
        std::_Exit(1);
    }).detach();
    std::mt19937_64 random(seed);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };

    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_FATAL_FAILURE(Prepare());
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
                Kill(station);
                Start(station);
            }
        }
        if (between(0, 3) > 0) {
            const int station = between(0, kStations - 1);
            Kill(station);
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
            Kill(station);
        } else if (stations[station]->exitCode() != 0) {
            Fault(QString("station %1 ended with status %2; see station-%1.err")
                      .arg(station)
                      .arg(stations[station]->exitCode()));
        }
    }

    CheckLines();
    CheckBooks();
    CheckDeclarations();
    CheckFiles();
    CheckApprovedMonth();
    CheckFreshStart();
    std::printf("stress run: %d stations, %d kills, %d server stops, %.1f s; %s (done/refused/lost/killed)\n",
                kStations, kills, stops, clock.elapsed() / 1000.0, qUtf8Printable(figures.join(", ")));
    EXPECT_TRUE(faults.isEmpty()) << "seed " << seed << ":\n" << faults.mid(0, 30).join('\n').toStdString();
    if (!faults.isEmpty())
        QDir().rename(folder, QString("/tmp/tavelmor-stress-seed-%1").arg(seed));
}

} // namespace
} // namespace tavelmor
