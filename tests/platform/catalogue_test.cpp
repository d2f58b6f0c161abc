/*
 * Checks the message numbers written in the sources against the catalogues in messages/tr, and the
 * form of those catalogues. UseFinder strips each source with BareCode and collects the module
 * constants; Uses then learns which functions take a caption, searches the stripped code with a
 * list of patterns and lets MessageOf turn each match into a message. One test proves the patterns
 * on a small sample. Two others read src and messages/tr by relative path, so they need the
 * project's root as working directory.
 */
#include "platform/messages.h"
#include "platform/turkish_text.h"
#include "support/printers.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using Sources = QMap<QString, QString>;

/// The code without its comments and with its texts emptied; lines keep their numbers.
QString BareCode(const QString& source)
{
    // Whatever opens first is consumed whole, so a // inside a text stays part of the text and a
    // quote inside a comment part of the comment. The last alternative takes one character or one
    // escape between apostrophes: '"' therefore opens no text, and the separators in 1'000'000 are
    // left alone.
    static const QRegularExpression noise(
        R"re(//[^\n]*|/\*[\s\S]*?\*/|R"(\w*)\([\s\S]*?\)\1"|"(?:\\.|[^"\\\n])*+"|'(?:\\.|[^'\\\n])')re");
    QString code;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : noise.globalMatch(source)) {
        code += source.sliced(copied, match.capturedStart() - copied);
        // A comment leaves nothing and a literal leaves an empty pair of quotes, but both leave
        // the newlines they spanned. A raw text over three lines becomes "" and two newlines, so a
        // line counted in the result is the line in the file.
        code += (match.captured().startsWith(u'/') ? "" : "\"\"") + QString(match.captured().count(u'\n'), u'\n');
        copied = match.capturedEnd();
    }
    // The rest after the last match; with no match at all this is the whole source.
    return code + source.sliced(copied);
}

/// Finds the message numbers that are written in the code. It learns from the declarations which functions take one.
class UseFinder {
public:
    explicit UseFinder(const Sources& sources)
    {
        static const QRegularExpression named(R"(\b(nm\w+|k\w+MessageModule) = (-?\d+))");
        // Every file is read here, before Uses searches any of them, because a call may name a
        // module constant that another file declares.
        for (const auto& [file, source] : sources.asKeyValueRange()) {
            code_[file] = BareCode(source);
            for (const QRegularExpressionMatch& match : named.globalMatch(code_[file]))
                modules_[match.captured(1)] = match.captured(2).toInt();
        }
    }

    /// By "file:line".
    QMultiMap<QString, Message> Uses() const
    {
        const QString number = R"((?<number>-?\d+))";
        // The number must be the whole argument: Tell(7) and Field{8, edit} match, Tell(7 + n)
        // does not.
        const QString last = number + R"(\s*[,)}])";
        // The module may be left out, and may be a number or a name; MessageOf resolves it.
        const QString withModule = number + R"(\s*(?:,\s*(?<module>-?\w+)\s*)?[)}])";
        // One argument without commas or brackets. A comma inside a text does no harm, since
        // BareCode has emptied it: TableColumn("KOD, AD", 9) is searched as TableColumn("", 9).
        const QString argument = R"([^,(){};]+,\s*)";
        const QString first = TakersOfCaptions("");
        // The third pattern walks through an array: its first match ends after the first number,
        // and \G lets each further match begin where the last one ended. The closing bracket or
        // comma is only looked at, so that the comma is still there to open the next match; {5, 6}
        // gives "{5" and then ", 6". The (?!\A) keeps \G from matching at the start of the file.
        const QStringList idioms = {
            R"(\b(?:Message(?:\s+\w+)?(?:\s*=\s*)?|Caption|GetMesaj|GetModulMesaj)[({]\s*)" + withModule,
            R"((?:Message\s+\w+|Caption|\.Hint)\s*=\s*)" + number + R"(\s*[;,}])",
            R"((?:\bMessage\s+\w+\[\w*\]\s*=?\s*\{|\G(?!\A),)\s*)" + number + R"(\s*(?=[,}]))",
            R"(\b)" + first + R"((?:\s+\w+)?[({]\s*)" + last,
            R"(\b)" + TakersOfCaptions(argument) + R"([({]\s*)" + argument + last,
            R"(\bAdd<)" + first + R"(>\(\s*"",\s*)" + last,
            R"(\{"",\s*)" + number + R"(,\s*\[)", // A row of a menu.
        };

        QMultiMap<QString, Message> uses;
        for (const QString& idiom : idioms) {
            const QRegularExpression pattern(idiom);
            // The patterns are put together from names found in the sources, so their validity
            // shows only at run time.
            EXPECT_TRUE(pattern.isValid()) << qPrintable(pattern.errorString());
            for (const auto& [file, code] : code_.asKeyValueRange()) {
                for (const QRegularExpressionMatch& match : pattern.globalMatch(code)) {
                    // Counted to the number and not to the start of the match, as a call may be
                    // spread over several lines.
                    const qsizetype line = QStringView(code).first(match.capturedStart("number")).count(u'\n') + 1;
                    // Drops a written 0 as well as a module that MessageOf could not resolve.
                    if (const Message message = MessageOf(match); message.number != 0)
                        uses.insert(QString("%1:%2").arg(file).arg(line), message);
                }
            }
        }
        return uses;
    }

private:
    /// A pattern for the names whose parameter after `before` is a caption, and in no overload a number.
    QString TakersOfCaptions(const QString& before) const
    {
        // Takes a type followed by a space and a parameter name, which a declaration has and an
        // ordinary call has not. The function's name must begin with a capital letter.
        const QRegularExpression declaration(
            R"(\b([A-Z]\w*)\(\s*)" + before +
            R"((?:const )?(?:tavelmor::)?(Caption|Message|int|qint64|Decimal|Variant)&? \w)");
        // These two count as takers of a caption in their first parameter, whether or not a
        // declaration is found.
        QSet<QString> captions = {"Exception", "EKovrelWarning"};
        QSet<QString> numbers;
        for (const QString& code : code_) {
            // A name can land in both sets through its overloads. Put(Caption text) and Put(int
            // count) together take Put out of the result, since Put(90) could mean either.
            for (const QRegularExpressionMatch& match : declaration.globalMatch(code))
                (match.captured(2) == u"Caption" || match.captured(2) == u"Message" ? captions : numbers) +=
                    match.captured(1);
        }
        // For a later parameter the two names are ruled out, whatever their declarations say.
        if (!before.isEmpty())
            numbers += QSet<QString>{"Exception", "EKovrelWarning"};
        return "(?:" + (captions - numbers).values().join(u'|') + ")";
    }

    /// Number 0 when the module is only known at run time.
    Message MessageOf(const QRegularExpressionMatch& match) const
    {
        // Empty when the call gives no module and for the patterns that have no such group; the
        // message then belongs to the program's own module.
        const QString name = match.captured("module");
        // A known constant gives its value, digits give themselves, and any other name gives 0:
        // nmCari becomes 5, "4" becomes 4, "computed" becomes 0.
        const int module = name.isEmpty() ? kOwnMessageModule : modules_.value(name, name.toInt());
        // A 0 that was written as 0, or that a known constant holds, is a real module; any other 0
        // means an unresolved name.
        if (module == 0 && name != u"0" && !modules_.contains(name))
            return {};
        return {match.captured("number").toInt(), module == kCurrentMessageModule ? kOwnMessageModule : module};
    }

    // The stripped code by file path, with the line breaks of the source.
    Sources code_;
    // Module numbers by constant name. If a name is declared twice, the file whose path sorts last
    // decides.
    QMap<QString, int> modules_;
};

// The numbers 1 to 14 must be found, while 0 and the nineties must not.
TEST(Catalogue, TheFinderKnowsEveryIdiom)
{
    // What stays out, and why: 90 goes to a function that also takes an int, 91 stands in a text,
    // 92 goes to a function that takes no caption, 93 has a module known only at run time, 0 is no
    // message and 94 stands in a comment.
    const UseFinder finder(Sources{{"a.cpp", R"code(
        enum { nmCari = 5 };
        void Tell(const Caption& text); Field(Caption caption, QWidget& control); explicit TLabel(const Caption& c = {});
        TableColumn(QString name, Caption title); void Put(Caption text); void Put(int count);
        constexpr Message A{1}; constexpr Message B{-2}; constexpr Message C{3, nmCari}; Message D = 4;
        constexpr Message kAll[] = {5, 6};
        Tell(7); Field{8, edit}; TableColumn("KOD, AD", 9); Add<TLabel>("Baslik", 10); {"Yaz", 11, [] {}};
        GetMesaj(12); GetModulMesaj(13, 4); Request{.Caption = 14};
        Put(90); Tell("Tell(91)"); text.left(92); GetModulMesaj(93, computed); Tell(0); // Tell(94);
    )code"}});
    // A set, because two patterns may match the same number and Uses would then hold it twice.
    QSet<QString> found;
    for (const Message message : finder.Uses())
        found += QString("%1/%2").arg(message.module).arg(message.number);
    QStringList sorted = found.values();
    sorted.sort();
    // Module/number, sorted as text, so 12/10 comes before 12/4. B{-2} appears as 255/2, because a
    // negative number means the general module; C{3, nmCari} appears as 5/3 and GetModulMesaj(13,
    // 4) as 4/13.
    EXPECT_EQ(sorted.join(u' ').toStdString(),
              "12/1 12/10 12/11 12/12 12/14 12/4 12/5 12/6 12/7 12/8 12/9 255/2 4/13 5/3");
}

TEST(Catalogue, HasEveryNumberThatTheCodeUses)
{
    Sources sources;
    for (QDirIterator files("src", {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString file = files.next();
        sources[file] = ReadTextFile(file);
    }
    const auto uses = UseFinder(sources).Uses();
    // Without this, a run from another folder would find no files and pass with nothing checked.
    ASSERT_FALSE(uses.isEmpty()) << "the test runs in the project's root";
    for (const auto& [place, message] : uses.asKeyValueRange()) {
        EXPECT_TRUE(message.Exists()) << qPrintable(place) << ": messages/tr/" << message.module << ".tsv lacks "
                                      << message.number;
    }
}

// An entry is a number without leading zeros, a tab, and 1 to 255 characters with no further tab
// or carriage return.
TEST(Catalogue, HasEachNumberOnceWithATextThatFits)
{
    const QRegularExpression entry(R"(\A([1-9]\d*)\t[^\t\r]{1,255}\z)");
    const QFileInfoList files = QDir("messages/tr").entryInfoList({"*.tsv"});
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files) {
        // Begun anew for each file: the same number may stand in the catalogues of two modules.
        QSet<int> seen;
        // Skipping empty parts allows blank lines and a newline at the end of the file.
        for (const QString& line : ReadTextFile(file.filePath()).split(u'\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = entry.match(line);
            // A malformed line counts as number 0, so a second one in the same file is also
            // reported as a duplicate of 0.
            const int number = match.captured(1).toInt();
            EXPECT_TRUE(match.hasMatch()) << qPrintable(file.filePath() + ": " + line);
            EXPECT_FALSE(seen.contains(number)) << qPrintable(file.filePath()) << " has " << number << " twice";
            seen += number;
        }
    }
}

TEST(Catalogue, ReadsLineBreaksAndQuotesAsWritten)
{
    // Escapes in the file become the characters they stand for; quotes and apostrophes stay as they are written.
    const std::tuple<int, QString, QString> cases[] = {
        {14812, "2.1", "Tavelmor 2.1\nGenel muhasebe"},
        {14919, "Aylık",
         "Okunan \"Aylık\" taslağı bu kısıtlarla güncellensin mi?\nHayır derseniz yeni bir taslak saklanır."},
        {14913, "1,2,3", "'1,2,3' geçerli bir sayı değil."},
    };
    for (const auto& [number, argument, text] : cases)
        EXPECT_EQ(Message(number).Format(argument).Text(), text) << number;
}

} // namespace
} // namespace tavelmor
