// Steps that prepare and check the company, its files, and what the user is asked and told.

#include "core/session/module_exports.h"
#include "core/session/session.h"
#include "host/administration.h"
#include "host/module_library.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"
#include "platform/widgets/ending_signals.h"
#include "support/drive/scenario.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

#include <csignal>

#include <sys/stat.h>

namespace tavelmor {
namespace {

/// 657, -12 (general), 22/1682 (another module), or a text.
Caption Expected(const QString& word)
{
    if (word.toInt() != 0)
        return word.toInt();
    if (const int module = word.section('/', 0, 0).toInt(), number = word.section('/', 1).toInt(); module && number)
        return Message{number, module};
    return Unquoted(word);
}

void GiveAnswer(Scenario& scenario, QString word)
{
    static const QHash<QString, Answer> answers{{"yes", Answer::Yes}, {"no", Answer::No}, {"cancel", Answer::Cancel}};
    if (!answers.contains(word))
        scenario.Fail("an answer is yes, no or cancel");
    scenario.GiveAnswer(answers[word]);
}

void ExpectNotice(Scenario& scenario, QString what)
{
    // A worker's notice may still be on its way.
    scenario.WaitUntil(
        [&, timer = QDeadlineTimer(5000)] { return !scenario.messages.unclaimed.isEmpty() || timer.hasExpired(); },
        "a notice");
    // "^text": the line that the user reads begins with the text, with no other words before it.
    if (const QString text = Unquoted(what); text.startsWith('^')) {
        if (scenario.messages.unclaimed.isEmpty())
            return scenario.Fail("nothing was told");
        if (!scenario.messages.unclaimed.first().text.simplified().startsWith(text.mid(1).simplified()))
            return scenario.Fail("the notice was " + Describe(scenario.messages.unclaimed.first()));
        scenario.messages.unclaimed.removeFirst();
        return;
    }
    if (!scenario.messages.Told(Expected(what)))
        scenario.Fail(scenario.messages.unclaimed.isEmpty() ? "nothing was told" : "something else was told");
}

/// The oldest unclaimed notice keeps the text in its folded details, out of the line that the user reads.
void ExpectFolded(Scenario& scenario, QString what)
{
    scenario.WaitUntil(
        [&, timer = QDeadlineTimer(5000)] { return !scenario.messages.unclaimed.isEmpty() || timer.hasExpired(); },
        "a notice");
    if (scenario.messages.unclaimed.isEmpty())
        return scenario.Fail("nothing was told");
    const Notice& notice = scenario.messages.unclaimed.first();
    const QString text = Unquoted(what).simplified();
    if (!notice.details.simplified().contains(text) || notice.text.simplified().contains(text) ||
        ShowsStatement(notice))
        scenario.Fail("the notice was " + Describe(notice));
}

/// The oldest unclaimed notice bears the sign of information, a warning or an error.
void ExpectSign(Scenario& scenario, QString word)
{
    static const QHash<QString, MessageKind> signs{
        {"information", MessageKind::Information}, {"warning", MessageKind::Warning}, {"error", MessageKind::Error}};
    if (!signs.contains(word))
        return scenario.Fail("a sign is information, warning or error");
    scenario.WaitUntil(
        [&, timer = QDeadlineTimer(5000)] { return !scenario.messages.unclaimed.isEmpty() || timer.hasExpired(); },
        "a notice");
    if (scenario.messages.unclaimed.isEmpty())
        return scenario.Fail("nothing was told");
    const MessageKind kind = scenario.messages.unclaimed.first().kind;
    if (kind != signs[word])
        scenario.Fail(QString("the notice bears the sign %1").arg(signs.key(kind, QString::number(int(kind)))));
}

void ExpectQuestion(Scenario& scenario, QString what)
{
    // A key typed into a page reaches the window once the page's engine has left it, after the key's step: an answer
    // given for the question that the key brings still waits for it.
    if (scenario.messages.questions.isEmpty() && !scenario.messages.answers.isEmpty())
        HandleEventsUntil([&] { return !scenario.messages.questions.isEmpty(); }, 5000);
    if (scenario.messages.questions.isEmpty())
        scenario.Fail("nothing was asked");
    const Notice question = scenario.messages.questions.takeLast();
    if (!NoticeHolds(question, Expected(what)))
        scenario.Fail("the question was " + Describe(question));
}

void ExpectRows(Scenario& scenario, QString rest)
{
    const TextRows rows = scenario.database.AsSession().Execute(rest.section("=>", 0, -2));
    scenario.Expect(RowsText(rows), rest.section("=>", -1).trimmed());
}

/// "network": the program reaches the books over the network from now on; "network silent [MS]": the network goes
/// without a word, as a cable pulled, until "network back" or for so many milliseconds; then what was sent meanwhile
/// arrives.
void Network(Scenario& scenario, QString rest)
{
    if (rest.isEmpty())
        return scenario.UseNetwork();
    if (!scenario.Relay())
        scenario.Fail("the program does not reach the books over the network: take the step network first");
    const QString mode = TakeWord(rest);
    if (mode == "silent")
        scenario.Relay()->Silence(rest.toInt());
    else if (mode == "back")
        scenario.Relay()->Resume();
    else
        scenario.Fail("network takes nothing, silent [MS] or back");
}

void Login(Scenario& scenario, QString rest)
{
    const QString user = TakeWord(rest);
    const int branch = TakeWord(rest).toInt();
    scenario.Login(user, branch, rest.isEmpty() ? testCompany : rest);
}

/// "AYSE 0" of the test company, "DIGER/AYSE 0" of another.
UserKey TakeUser(QString& rest)
{
    const QString name = TakeWord(rest);
    const QString company = name.contains(u'/') ? name.section(u'/', 0, 0) : QString(testCompany);
    return {company, TakeWord(rest).toInt(), name.section(u'/', -1)};
}

QDate TakeDate(QString& rest)
{
    return QDate::fromString(TakeWord(rest), Qt::ISODate);
}

Administration Books(Scenario& scenario)
{
    return Administration(scenario.database.Admin());
}

void Grant(Scenario& scenario, QString rest)
{
    const UserKey user = TakeUser(rest);
    const int program = TakeWord(rest).toInt();
    Books(scenario).Grant(user, program, ParseRights(rest));
}

void LockDates(Scenario& scenario, QString rest)
{
    const UserKey user = TakeUser(rest);
    const DateLock lock{TakeDate(rest), TakeDate(rest)};
    Books(scenario).SetDateLock(user, lock, rest.isEmpty() ? std::nullopt : std::optional(rest.toInt()));
}

/// "approved 3.0.3": the suite's version that the host vouches for, which gates programs of the menu. The module makes
/// its menu once, so it is closed and made again, as the host does when it starts anew; windows that are open close.
void SetApprovedVersion(Scenario& scenario, QString rest)
{
    const QStringList parts = rest.trimmed().split(u'.');
    bool numbers = parts.size() == 3;
    TOnayliVer version;
    for (int part = 0; numbers && part < 3; ++part)
        (part == 0 ? version.Major : part == 1 ? version.Minor : version.Release) = parts[part].toInt(&numbers);
    if (!numbers)
        scenario.Fail("a version is three numbers, as 3.0.3");
    ModuleLibrary& module = scenario.Module();
    module.Export<decltype(&ModulKapat)>("ModulKapat")();
    module.GetSession()->OnayliVer = version;
    module.Export<decltype(&InitDll)>("InitDll")(module.GetSession(), ModuleLibrary::kModule);
}

/// The printing system from now on, as the program finds it: a spooler that keeps what a job hands over in `path`,
/// and its arguments, one a line, beside it in `path`.args.
void StandInSpooler(Scenario& scenario, QString path)
{
    const QFileInfo kept(Unquoted(path).trimmed());
    const QString folder = kept.absolutePath() + "/spooler";
    QFile spooler(folder + "/lp");
    const QString script =
        QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.args'\nexec cat > '%1'\n").arg(kept.absoluteFilePath());
    if (!QDir().mkpath(folder) || !spooler.open(QIODevice::WriteOnly) || spooler.write(script.toUtf8()) < 0 ||
        !spooler.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        scenario.Fail("the spooler could not be made in " + folder);
    qputenv("PATH", (folder + ':').toUtf8() + qgetenv("PATH"));
}

void AppendLine(Scenario& scenario, QString rest)
{
    QFile file(TakeWord(rest));
    if (!file.open(QIODevice::Append) || file.write(Unquoted(rest).toUtf8() + '\n') < 0)
        scenario.Fail(file.errorString());
}

/// A file that cannot be read fails the step that looks into it, by its name: read as a window reads, it would only
/// leave a notice for the end of the run.
QString CheckedFileText(Scenario& scenario, const QString& path)
{
    try {
        return ReadTextFile(path);
    } catch (const EFileError&) {
        scenario.Fail("the file cannot be read: " + path);
    }
}

void ExpectInFile(Scenario& scenario, QString rest)
{
    const QString text = CheckedFileText(scenario, TakePath(rest));
    if (!text.contains(Unquoted(rest)))
        scenario.Fail("the file holds:\n" + text.left(3000));
}

/// A written file is, byte for byte, the one kept beside the scenario: the first place where they part is shown.
void ExpectSameBytes(Scenario& scenario, QString rest)
{
    const QString path = TakePath(rest);
    const QString expected = scenario.Beside(Unquoted(rest).trimmed());
    QFile written(path);
    QFile kept(expected);
    if (!written.open(QIODevice::ReadOnly))
        scenario.Fail("the file cannot be read: " + path);
    if (!kept.open(QIODevice::ReadOnly))
        scenario.Fail("the file cannot be read: " + expected);
    const QByteArray seen = written.readAll();
    const QByteArray wanted = kept.readAll();
    if (seen == wanted)
        return;
    qsizetype place = 0;
    while (place < seen.size() && place < wanted.size() && seen[place] == wanted[place])
        ++place;
    const qsizetype line = seen.left(place).count('\n') + 1;
    scenario.Fail(QString("the file parts from %1 at byte %2, on line %3:\n%4\nwhere it should read:\n%5")
                      .arg(expected)
                      .arg(place)
                      .arg(line)
                      .arg(QString::fromLatin1(seen.mid(place, 200)), QString::fromLatin1(wanted.mid(place, 200))));
}

void ExpectNotInFile(Scenario& scenario, QString rest)
{
    const QString text = CheckedFileText(scenario, TakePath(rest));
    if (text.contains(Unquoted(rest)))
        scenario.Fail("the file holds what it should not:\n" + text.left(3000));
}

/// An XML file that parses to its end, declares the encoding named, and is written in it: a file of a single-byte
/// encoding whose Turkish letters are UTF-8 sequences was encoded twice.
void ExpectWellFormed(Scenario& scenario, QString rest)
{
    const QString path = TakeWord(rest);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return scenario.Fail("the file cannot be read: " + path);
    const QByteArray bytes = file.readAll();
    QXmlStreamReader reader(bytes);
    QString declared;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartDocument)
            declared = reader.documentEncoding().toString();
    }
    if (reader.hasError())
        return scenario.Fail(QString("the file is not well formed at line %1, column %2: %3")
                                 .arg(reader.lineNumber())
                                 .arg(reader.columnNumber())
                                 .arg(reader.errorString()));
    const QString expected = Unquoted(rest);
    if (declared.compare(expected, Qt::CaseInsensitive) != 0)
        return scenario.Fail("the file declares the encoding \"" + declared + "\"");
    const bool utf8 = expected.compare("UTF-8", Qt::CaseInsensitive) == 0;
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (utf8 ? !QByteArrayView(bytes).isValidUtf8() : !ascii && QByteArrayView(bytes).isValidUtf8())
        scenario.Fail("the file is not written in " + expected);
}

const Step steps[] = {
    {"answer", GiveAnswer},
    {"told", ExpectNotice},
    {"folded", ExpectFolded},
    {"sign", ExpectSign},
    {"desktop", [](Scenario& scenario, QString) { scenario.UseDesktop(); }},
    // "boxshot FILE.png...": the next boxes, after desktop, leave a picture of themselves as they open, in turn; those
    // of an earlier boxshot that no box took are forgotten.
    {"boxshot",
     [](Scenario& scenario, QString rest) {
         scenario.messages.pictures.clear();
         while (!rest.isEmpty())
             scenario.messages.pictures << TakeWord(rest);
     }},
    {"asked", ExpectQuestion},
    {"sql", [](Scenario& scenario, QString sql) { scenario.database.AsSession().Execute(sql); }},
    {"rows", ExpectRows},
    {"login", Login},
    {"network", Network},
    {"approved", SetApprovedVersion},
    // "today 2025-03-31 [09:05]": with a time, the clock stands still at that moment.
    {"today",
     [](Scenario&, QString rest) {
         const QDate date = TakeDate(rest);
         if (const QTime time = QTime::fromString(rest.trimmed(), "HH:mm"); time.isValid())
             SetNow(QDateTime(date, time));
         else
             SetToday(date);
     }},
    {"include", [](Scenario& scenario, QString file) { scenario.Include(file); }},
    {"user", [](Scenario& scenario, QString rest) { Books(scenario).AddUser(TakeUser(rest)); }},
    {"grant", Grant},
    {"password",
     [](Scenario& scenario, QString rest) {
         const UserKey user = TakeUser(rest);
         Books(scenario).SetPassword(user, Unquoted(rest));
     }},
    {"datelock", LockDates},
    // "dblogin NAME PASSWORD": a database login of the server that must give its password.
    {"dblogin",
     [](Scenario&, QString rest) {
         const QString name = TakeWord(rest);
         AddPasswordLogin(name, Unquoted(rest));
     }},
    {"branch",
     [](Scenario& scenario, QString rest) {
         // Of the test company, unless another is named first.
         QString company = testCompany;
         bool isCode = false;
         if (rest.section(u' ', 0, 0).toInt(&isCode); !isCode)
             company = TakeWord(rest);
         Books(scenario).AddBranch(company, {TakeWord(rest).toInt(), rest});
     }},
    {"company",
     [](Scenario& scenario, QString rest) {
         const QString name = TakeWord(rest);
         Books(scenario).AddCompany({name, name, rest.toInt()});
     }},
    {"samples", [](Scenario& scenario, QString) { Books(scenario).AddSampleBooks(testCompany); }},
    {"choose",
     [](Scenario& scenario, QString rest) {
         const QString path = TakePath(rest);
         scenario.files.append({path, rest});
     }},
    {"printer", [](Scenario& scenario, QString file) { scenario.printers << Unquoted(file); }},
    {"spooler", StandInSpooler},
    {"proposed",
     [](Scenario& scenario, QString text) {
         // The last file dialog started in a folder that exists, from a name that holds the text.
         const QFileInfo proposed(scenario.proposedFile);
         if (!proposed.dir().exists() || !proposed.fileName().contains(Unquoted(text)))
             scenario.Fail("the dialog proposed " + scenario.proposedFile);
     }},
    {"write", AppendLine},
    {"holds", ExpectInFile},
    {"lacks", ExpectNotInFile},
    // "samebytes FILE EXPECTED": the file is byte for byte the one named beside the scenario.
    {"samebytes", ExpectSameBytes},
    // "nofile PATH": nothing stands under the name, as a stopped or failed write leaves it.
    {"nofile",
     [](Scenario& scenario, QString path) {
         if (QFileInfo::exists(path.trimmed()))
             scenario.Fail("a file stands at " + path.trimmed());
     }},
    // "folder PATH": a folder stands under the name, as something in the way of a file of that name.
    {"folder",
     [](Scenario& scenario, QString path) {
         if (!QDir().mkpath(path.trimmed()))
             scenario.Fail("the folder could not be made at " + path.trimmed());
     }},
    // "files FOLDER/PATTERN => N": so many files in the folder fit the pattern, hidden ones too.
    {"files",
     [](Scenario& scenario, QString rest) {
         const QFileInfo pattern(rest.section("=>", 0, -2).trimmed());
         const QStringList names =
             QDir(pattern.path()).entryList({pattern.fileName()}, QDir::Files | QDir::Hidden | QDir::System);
         scenario.Expect(QString::number(names.size()), rest.section("=>", -1).trimmed());
     }},
    {"wellformed", ExpectWellFormed},
    {"setting",
     [](Scenario&, QString rest) {
         // Of settings.ini; a session reads the installation's settings when it starts.
         const QString key = TakeWord(rest);
         Settings::User().Write(key, Unquoted(rest));
     }},
    {"environment",
     [](Scenario&, QString rest) {
         // Of the program's environment, which the database client reads as it connects.
         const QString name = TakeWord(rest);
         qputenv(name.toUtf8().constData(), Unquoted(rest).toUtf8());
     }},
    {"signal",
     [](Scenario&, QString name) {
         // As the system asks the program to end; the windows close as the next events are worked off.
         CloseWindowsOnEndingSignals();
         ::raise(name == "INT" ? SIGINT : name == "HUP" ? SIGHUP : SIGTERM);
         QCoreApplication::processEvents();
     }},
    {"symlink",
     [](Scenario& scenario, QString rest) {
         const QString target = TakeWord(rest);
         if (!QFile::link(target, Unquoted(rest)))
             scenario.Fail("the link could not be made");
     }},
    {"fifo",
     [](Scenario& scenario, QString rest) {
         // A named pipe, as another user may leave one in a folder that is shared: whoever opens it to write waits
         // until something reads it.
         if (::mkfifo(QFile::encodeName(Unquoted(rest)).constData(), 0666) != 0)
             scenario.Fail("the pipe could not be made");
     }},
};

} // namespace
} // namespace tavelmor
