#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// Captions and messages of the declarations are named catalogue entries, so that the tables of two versions can be
// compared by eye: no text for people stands in their C++, and no bare number stands for a caption.

namespace {

using Sources = QMap<QString, QString>;

/// A source without its comments and with its texts emptied, lines kept; and the texts that it held, by line.
struct Scanned {
    QString code;
    QList<std::pair<int, QString>> texts;
};

Scanned Scan(const QString& source)
{
    static const QRegularExpression noise(
        R"re(//[^\n]*|/\*[\s\S]*?\*/|R"(\w*)\(([\s\S]*?)\)\1"|"((?:\\.|[^"\\\n])*+)"|'(?:\\.|[^'\\\n])')re");
    Scanned scanned;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : noise.globalMatch(source)) {
        scanned.code += source.sliced(copied, match.capturedStart() - copied);
        const QString text = match.captured(2).isNull() ? match.captured(3) : match.captured(2);
        if (match.captured().startsWith(u'"') || match.captured().startsWith(u'R'))
            scanned.texts.append({int(scanned.code.count(u'\n')) + 1, text});
        scanned.code +=
            (match.captured().startsWith(u'/') ? "" : "\"\"") + QString(match.captured().count(u'\n'), u'\n');
        copied = match.capturedEnd();
    }
    scanned.code += source.sliced(copied);
    return scanned;
}

/// The functions and constructors that take a caption as their first or their second parameter, learnt from the
/// declarations of the whole program, less those with an overload that takes a number there.
QString CaptionTakers(const Sources& program, bool second)
{
    const QString before = second ? R"([^,(){};]+,\s*)" : "";
    const QRegularExpression declaration(
        R"(\b([A-Z]\w*)\(\s*)" + before +
        R"((?:const )?(?:tavelmor::)?(Caption|Message|int|qint64|Decimal|Variant)&? \w)");
    QSet<QString> captions;
    QSet<QString> numbers;
    for (const QString& source : program) {
        for (const QRegularExpressionMatch& match : declaration.globalMatch(Scan(source).code))
            (match.captured(2) == u"Caption" || match.captured(2) == u"Message" ? captions : numbers) +=
                match.captured(1);
    }
    if (!second)
        captions += {"Caption", "Message"};
    return "(?:" + (captions - numbers).values().join(u'|') + ")";
}

/// "file:line: what", for each text for people and each bare number used as a caption in `checked`.
QStringList Faults(const Sources& checked, const Sources& program)
{
    static const QRegularExpression turkish(u"[çğıöşüÇĞİÖŞÜâîû]"_qs);
    const QString first = CaptionTakers(program, false);
    const QString second = CaptionTakers(program, true);
    const QString number = R"((?<number>-?\d+)\s*[,)}])";
    const QList<QRegularExpression> bare = {
        // A message is named where it is declared, `constexpr Message Name{3183};`, and used by its name.
        QRegularExpression(R"((?<!Message )(?<!Message\s)\b)" + first + R"(\s*[({]\s*)" + number),
        QRegularExpression(R"(\b)" + second + R"(\s*[({]\s*[^,(){};]+,\s*)" + number),
        QRegularExpression(R"(\bAdd<)" + first + R"(>\(\s*"",\s*)" + number),
        QRegularExpression(R"(\.(?:Caption|caption|Title|Hint)\s*=\s*)" + number),
    };
    QStringList faults;
    for (const auto& [file, source] : checked.asKeyValueRange()) {
        const Scanned scanned = Scan(source);
        for (const auto& [line, text] : scanned.texts) {
            if (text.contains(turkish))
                faults << QString("%1:%2: text \"%3\"").arg(file).arg(line).arg(text);
        }
        for (const QRegularExpression& pattern : bare) {
            for (const QRegularExpressionMatch& match : pattern.globalMatch(scanned.code)) {
                // `constexpr Message Name{3183}` and `Message names[] = {3158, ...}` are where numbers belong.
                const QString head = scanned.code.first(match.capturedStart()).section(u'\n', -1);
                if (QRegularExpression(R"(\bMessage\s+\w+(\[\w*\])?\s*=?\s*\{?[\d\s,-]*$)").match(head).hasMatch())
                    continue;
                const qsizetype line = scanned.code.first(match.capturedStart("number")).count(u'\n') + 1;
                faults << QString("%1:%2: number %3 as a caption").arg(file).arg(line).arg(match.captured("number"));
            }
        }
    }
    return faults;
}

Sources Read(const QString& folder)
{
    Sources sources;
    QDirIterator files(folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            sources[file.fileName()] = QString::fromUtf8(file.readAll());
    }
    return sources;
}

TEST(DeclarationTexts, TheFinderSeesTextsAndBareNumbersButNotNamedMessages)
{
    const Sources program = {{"ui.h", R"code(
        void Tell(const Caption& text); Field(Caption caption, QWidget& control); TableColumn(QString name, Caption title);
        explicit TLabel(const Caption& c = {}); void Put(Caption text); void Put(int count);)code"}};
    const Sources checked = {{"a.cpp", R"code(
        namespace msg { constexpr Message Kaydedildi{3159}; constexpr Message Durumlar[] = {3158, 3159}; }
        Tell(msg::Kaydedildi); Field{msg::Kaydedildi, edit}; Put(90); Tell(Message(-364, 255) == x ? a : b);
        Tell(657);
        Field{530, edit}; TableColumn("KOD", 9); Add<TLabel>("Baslik", 10); Message(3183).Text();
        Request{.Caption = 14};
        RaiseWarning("Kayıt silinemez"); Tell(R"(Şube)"); // Tell("Yorum içinde ş");
        const char* code = "XXX"; /* Tell(12); "ö" */
    )code"}};
    EXPECT_EQ(
        Faults(checked, program),
        QStringList({"a.cpp:7: text \"Kayıt silinemez\"", "a.cpp:7: text \"Şube\"", "a.cpp:3: number -364 as a caption",
                     "a.cpp:4: number 657 as a caption", "a.cpp:5: number 530 as a caption",
                     "a.cpp:5: number 3183 as a caption", "a.cpp:5: number 9 as a caption",
                     "a.cpp:5: number 10 as a caption", "a.cpp:6: number 14 as a caption"}));
}

TEST(DeclarationTexts, TheDeclarationsNameTheirCaptionsAndHoldNoTextForPeople)
{
    const Sources checked = Read("src/declarations");
    ASSERT_FALSE(checked.isEmpty());
    EXPECT_EQ(Faults(checked, Read("src")), QStringList());
}

} // namespace
