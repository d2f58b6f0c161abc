/*
 * Turns two text resources, programs.txt and menu.txt, into program entries and a menu tree.
 * ReadLines cuts a resource into Line values, which EntryOf and ItemOf then map onto the
 * structures handed out. Program lines are parsed once and kept for later lookups, while the menu
 * is parsed again at each call. Nesting in the menu comes from indentation alone, so the order of
 * its lines matters.
 */
#include "entry/program_table.h"

#include "core/session/modules.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"

#include <QMap>

namespace tavelmor {

namespace {

/// A line of one of the two data files: two leading words, options, and a text in double quotes.
struct Line {
    // At least one word must stand before the first quote, since words[0] is read unchecked.
    explicit Line(const QString& line) : quoted(line.section(u'"', 1, 1))
    {
        const QStringList words = line.section(u'"', 0, 0).split(u' ', Qt::SkipEmptyParts);
        // Two spaces make one level: a first word at column 4 gives depth 2.
        depth = int(line.indexOf(words[0])) / 2;
        first = words[0];
        second = words.value(1);
        // The second word is entered here too, so an option may stand there. "as=5" gives the
        // value 5, a bare "modal" an empty one.
        for (const QString& word : words.mid(1))
            options[word.section(u'=', 0, 0)] = word.section(u'=', 1);
    }

    int Number(const char* option, int fallback) const
    {
        return options.contains(option) ? options[option].toInt() : fallback;
    }

    int depth = 0;
    QString first, second, quoted;
    QMap<QString, QString> options;
};

QList<Line> ReadLines(const QString& resource)
{
    QList<Line> lines;
    for (const QString& line : ReadTextFile(resource).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#'))
            lines += Line(line);
    }
    return lines;
}

ProgramEntry EntryOf(const Line& line)
{
    const int program = line.first.toInt();
    return {
        .program = program,
        .window = line.second == "-" ? QString() : line.second,
        .modal = line.options.contains("modal"),
        .condition = line.options["if"],
        .context = {.module = nmTavelmor,
                    .program = line.Number("as", program),
                    .reportId = line.options["report"],
                    .argument = line.options["arg"],
                    .messageModule = line.Number("messages", -1),
                    .designer = line.options.contains("designer")},
    };
}

ProgramMenuItem ItemOf(const Line& line, int& separators)
{
    ProgramMenuItem item{
        .Name = line.first,
        .Caption = line.quoted,
        .Tag = line.second.toInt(),
        .Hint = line.options["picture"],
        .ImageIndex = line.Number("image", -1),
        .Visible = !line.options.contains("hidden"),
        .Enabled = !line.options.contains("disabled"),
    };
    if (line.first == "-") {
        // The caller's counter runs through the whole menu, so separators get distinct names:
        // Cizgi1, Cizgi2.
        item.Name = QString("Cizgi%1").arg(++separators);
        item.Caption = "-";
    } else if (item.Tag != 0) {
        item.Caption = Message(item.Tag).Text().remove(u'&');
    }
    return item;
}

} // namespace

QList<ProgramEntry> ProgramEntries(int program)
{
    static const QList<Line> lines = ReadLines(":/entry/programs.txt");
    QList<ProgramEntry> entries;
    for (const Line& line : lines) {
        if (line.first.toInt() == program)
            entries += EntryOf(line);
    }
    return entries;
}

std::vector<ProgramMenuItem> DesignedMenu()
{
    ProgramMenuItem menu;
    int separators = 0;
    for (const Line& line : ReadLines(":/entry/menu.txt")) {
        ProgramMenuItem* parent = &menu;
        // Depth 2 means the last child of the last top item. Each parent must come before its
        // children, because back() needs a non-empty list.
        for (int level = 0; level < line.depth; ++level)
            parent = &parent->Items.back();
        parent->Items.push_back(ItemOf(line, separators));
    }
    return menu.Items;
}

} // namespace tavelmor
