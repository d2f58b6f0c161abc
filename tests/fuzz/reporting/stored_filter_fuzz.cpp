// A report's restriction and sort order as a saved draft or a window's stored settings give it back: the text that a
// restriction frame saved, read into the frame again, and the condition and order that the report's statement is then
// given. An input is the stored text, its XML alone or behind a condition. Whatever it holds, the frame refuses it in
// words or gives SQL made only of the known fields, the comparisons and quoted or numeric literals, which reads the
// same once saved and read back. With TAVELMOR_FUZZ_SEED set to a path, the program writes there the stored text of
// a restriction with every kind of line and a sort order, and stops.

#include "platform/errors.h"
#include "platform/widgets/application.h"
#include "reporting/parameters/conditions.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/forms/kov_form.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tavelmor;

namespace {

QList<ReportField> Fields()
{
    return {{"Fiş No", "F.FISNO", ftString, "TAVFIS", "FISNO"},
            {"Tutar", "F.TUTAR", ftFloat, "TAVFIS", "TUTAR"},
            {"Sıra", "F.SIRA", ftInteger, "TAVFIS", "SIRA"},
            {"Tarih", "F.TARIH", ftDate, "TAVFIS", "TARIH"},
            {"Etiket", "(SELECT E.KOD FROM ETIKET E WHERE E.NO = F.NO)", ftString, {}, "ETIKET", true}};
}

[[noreturn]] void Fault(const QString& what, const QString& sql)
{
    std::fprintf(stderr, "%s\n%s\n", qPrintable(what), qPrintable(sql));
    std::abort();
}

/// Where the text at `at` starts with one of `words`, the length of the longest.
qsizetype Match(const QString& text, qsizetype at, const QStringList& words)
{
    qsizetype longest = 0;
    for (const QString& word : words) {
        if (word.size() > longest && QStringView(text).sliced(at).startsWith(word))
            longest = word.size();
    }
    return longest;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// Fails unless `sql` is made of the fields, the words of a condition or an order, and literals; and its brackets,
/// outside literals, pair.
void RequireOnlyKnownWords(const QString& sql)
{
    static const QStringList words = [] {
        QStringList known{"and",           "or",     "not",       "(",        ")",
                          " = ",           " < ",    " <= ",      " > ",      " >= ",
                          " <> ",          " like ", " between ", " in ",     " is null",
                          " is not null",  ",",      " LIKE ",    " ESCAPE ", "1=0",
                          "1=1",           " AND ",  " DESC",     " , ",      kNotBracketOpen,
                          kNotBracketClose};
        for (const ReportField& field : Fields())
            known << field.sql << "CAST(" + field.sql + " AS VARCHAR)";
        return known;
    }();
    int depth = 0;
    for (qsizetype at = 0; at < sql.size();) {
        const QChar c = sql[at];
        if (c == u'\'') {
            qsizetype end = at + 1;
            while (end < sql.size() && !(sql[end] == u'\'' && (end + 1 == sql.size() || sql[end + 1] != u'\'')))
                end += sql[end] == u'\'' ? 2 : 1;
            if (end >= sql.size())
                Fault("A literal is not closed", sql);
            at = end + 1;
        } else if (const qsizetype length = Match(sql, at, words); length > 0) {
            for (const QChar letter : QStringView(sql).sliced(at, length))
                depth += letter == u'(' ? 1 : letter == u')' ? -1 : 0;
            at += length;
        } else if (IsDigit(c) || (c == u'-' && at + 1 < sql.size() && IsDigit(sql[at + 1]))) {
            ++at;
            while (at < sql.size() && (IsDigit(sql[at]) || sql[at] == u'.'))
                ++at;
        } else if (c == u' ') {
            ++at;
        } else {
            Fault("Not a word of a condition at " + QString::number(at), sql);
        }
        if (depth < 0)
            Fault("A bracket closes that was not opened", sql);
    }
    if (depth != 0)
        Fault("The brackets do not pair", sql);
}

QString SqlOf(const ViewFilter& filter)
{
    try {
        return filter.SQLTxt();
    } catch (const Exception&) {
        return "refused";
    }
}

TViewKisit& Frame()
{
    static TKovForm* window = [] {
        auto* made = new TKovForm;
        Form{made->Add<TViewKisit>("Kisit")}.AttachTo(*made);
        made->Show();
        return made;
    }();
    return *window->Find<TViewKisit>("Kisit");
}

void WriteSeed(const char* path)
{
    TViewKisit& frame = Frame();
    frame.Activate(Fields());
    frame.AddFilter("FISNO", FilterOperator::In, "1, 'a,b', x");
    frame.AddFilter("TUTAR", FilterOperator::Between, "5", "1.200,5");
    frame.AddFilter("TARIH", FilterOperator::GreaterOrEqual, "01.03.2025");
    frame.AddFilter("ETIKET", FilterOperator::Like, "K%");
    frame.AddFilter("SIRA", FilterOperator::IsNull);
    ViewFilter filter = frame.Filter();
    filter.lines.insert(1, FilterLine{.field = FilterLine::kOpen, .negated = true});
    filter.lines.insert(3, FilterLine{.field = FilterLine::kClose});
    filter.lines[4].joinedByOr = true;
    filter.order = {{1, true}, {3, false}};
    QFile file(path);
    const QByteArray text = filter.FullData().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The frame reads the user's settings, which are kept apart from any real user's.
    const QString home = QDir::temp().filePath("stored-filter-fuzz");
    QDir().mkpath(home);
    qputenv("TAVELMOR_HOME", home.toUtf8());
    static const Application* application = new Application(*argc, *argv);
    (void)application;
    if (const char* seed = std::getenv("TAVELMOR_FUZZ_SEED")) {
        WriteSeed(seed);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TViewKisit& frame = Frame();
    frame.Activate(Fields());
    try {
        frame.RestoreState(text);
    } catch (const Exception&) {
        return 0;
    }
    const ViewFilter& filter = frame.Filter();
    const QString sql = SqlOf(filter);
    if (sql != "refused")
        RequireOnlyKnownWords(sql);
    RequireOnlyKnownWords(filter.OrderTxt());
    (void)filter.UserSQLTxt();
    (void)filter.UserOrderTxt();
    (void)frame.Text();

    // What the frame saves is what it reads again.
    ViewFilter again{filter.fields};
    try {
        again.SetFullData(frame.SaveState());
    } catch (const Exception& error) {
        Fault("A saved restriction is not read back: " + error.Message, frame.SaveState());
    }
    if (SqlOf(again) != sql || again.OrderTxt() != filter.OrderTxt())
        Fault("A saved restriction reads back as another: " + SqlOf(again), sql);
    return 0;
}
