// tavelmor-bench [--lines N] [--seed S] [--only WORD,...] [--list]: see docs/performance.md.

#include "bench/bench.h"
#include "platform/widgets/application.h"
#include "support/drive/scenario.h"
#include "support/test_database.h"
#include "support/test_home.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdio>

namespace tavelmor {

BenchOptions& Options()
{
    static BenchOptions options;
    return options;
}

namespace {

/// A row's file, and the sizes of the books at which it runs: "# at: empty, tenth, full", and "alone" for one that
/// runs only when `--only` names it.
struct Row {
    QString file;
    QStringList at;
};

QList<Row> Rows(const QString& folder)
{
    static const QRegularExpression tags(R"(^# at: *(.*)$)", QRegularExpression::MultilineOption);
    QList<Row> rows;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.scn"}, QDir::Files, QDir::Name)) {
        QFile source(file.filePath());
        source.open(QIODevice::ReadOnly);
        const QString at = tags.match(QString::fromUtf8(source.readAll())).captured(1);
        rows.append({file.absoluteFilePath(), at.split(QRegularExpression(", *"), Qt::SkipEmptyParts)});
    }
    return rows;
}

/// The whole run as one scenario: the chart, the rows on empty books, a tenth of the year and the rows that compare
/// with it, the rest of the year, and all rows.
QString Plan(const QList<Row>& rows)
{
    QStringList steps{"header", "chart", "login ADMIN 0"};
    const auto rowsAt = [&](const QString& size) {
        QStringList included;
        for (const Row& row : rows) {
            if (row.at.contains(size))
                included << "include " + row.file;
        }
        return included;
    };
    steps << rowsAt("empty") << "load 0 10";
    if (const QStringList tenth = rowsAt("tenth"); !tenth.isEmpty())
        steps << "floors" << tenth;
    steps << "load 10 100"
          << "floors" << rowsAt("full") << "summary";
    return steps.join('\n') + '\n';
}

int Usage()
{
    std::fputs("Usage: tavelmor-bench [--lines N] [--seed S] [--only WORD,...] [--list]\n", stderr);
    return 2;
}

} // namespace
} // namespace tavelmor

int main(int argc, char** argv)
{
    using namespace tavelmor;
    const TestHome home;
    const Application application(argc, argv);

    QStringList only;
    bool list = false;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    while (!arguments.isEmpty()) {
        const QString option = arguments.takeFirst();
        if (option == "--list") {
            list = true;
            continue;
        }
        if (arguments.isEmpty())
            return Usage();
        const QString value = arguments.takeFirst();
        if (option == "--lines")
            Options().lines = value.toLongLong();
        else if (option == "--seed")
            Options().seed = value.toULongLong();
        else if (option == "--only")
            only = value.split(',', Qt::SkipEmptyParts);
        else
            return Usage();
    }
    if (Options().lines < 1000)
        return Usage();

    QList<Row> rows = Rows(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../../bench/rows"));
    if (!only.isEmpty()) {
        rows.removeIf([&](const Row& row) {
            return std::ranges::none_of(
                only, [&](const QString& word) { return QFileInfo(row.file).baseName().contains(word); });
        });
    } else if (!list) {
        // A row that changes what the others meet, as a walk through every window does, runs only when named.
        rows.removeIf([](const Row& row) { return row.at.contains("alone"); });
    }
    const bool alone = std::ranges::any_of(rows, [](const Row& row) { return row.at.contains("alone"); });
    if (!list && alone && rows.size() > 1) {
        std::fputs("tavelmor-bench: a row that runs alone changes what the others meet; name it alone\n", stderr);
        return 2;
    }
    if (list || rows.isEmpty()) {
        for (const Row& row : rows)
            std::printf("%s\n", qUtf8Printable(QFileInfo(row.file).baseName()));
        return rows.isEmpty() ? 2 : 0;
    }

    UseDurableTestCluster();
    return RunSteps(Plan(rows), "tavelmor-bench");
}
