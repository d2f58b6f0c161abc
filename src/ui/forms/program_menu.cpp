/*
 * Turns a menu tree into indented object text and back, and keeps that text in the user's desktop
 * settings. `WriteItem` and `MenuReader` are two halves of one format: the writer leaves out
 * values that equal the defaults of `ProgramMenuItem`, and the reader starts from those defaults.
 * Handlers are not part of the text, so a loaded menu needs its `OnClick` set before it can run
 * anything. The searches walk the same tree, by name or by the program number parsed from a name.
 */
#include "ui/forms/program_menu.h"

#include "core/lib/desktop_settings.h"
#include "core/lib/menu_rights.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavelmor {

namespace {

const QString lineEnd = "\r\n";
constexpr int charactersPerPiece = 64;

/// Printable ASCII stands in quotes, any other character as "#" and its code: 'Hesap Plan'#305.
QString QuotedPiece(QStringView text)
{
    QString result;
    bool inQuotes = false;
    for (const QChar character : text) {
        // An apostrophe counts as not plain and becomes #39, so a quoted run never contains a
        // quote and `UnquotedText` can end it at the next one.
        const bool plain = character.unicode() >= 32 && character.unicode() <= 127 && character != u'\'';
        // One test both opens and closes the quotes, as it fires at each change of kind: "aıb"
        // becomes 'a'#305'b'.
        if (plain != inQuotes)
            result += u'\'';
        inQuotes = plain;
        result += plain ? QString(character) : "#" + QString::number(character.unicode());
    }
    return inQuotes ? result + u'\'' : result;
}

QString QuotedText(const QString& text, const QString& indent)
{
    if (text.size() <= charactersPerPiece)
        return QuotedPiece(text);
    QStringList pieces;
    // A text of 70 characters gives pieces of 64 and 6, each on a line of its own and joined by "
    // +". Nothing then follows the "=" on the property's line, by which the reader knows that the
    // value starts below.
    for (qsizetype start = 0; start < text.size(); start += charactersPerPiece)
        pieces += lineEnd + indent + "  " + QuotedPiece(QStringView(text).mid(start, charactersPerPiece));
    return pieces.join(" +");
}

QString UnquotedText(const QString& value)
{
    // Whatever lies between tokens, such as the " +" of joined pieces, is skipped. A "#" or "+"
    // inside quotes is safe from this, because the quoted run matches as a whole.
    static const QRegularExpression token(R"('([^']*)'|#(\d+))");
    QString text;
    for (const QRegularExpressionMatch& match : token.globalMatch(value))
        text += match.hasCaptured(2) ? QString(QChar(match.captured(2).toUShort())) : match.captured(1);
    return text;
}

void WriteItem(QString& text, const ProgramMenuItem& item, const QString& className, const QString& indent)
{
    const QString inner = indent + "  ";
    // Writes the line only when `stored` holds, which is when the value differs from the default.
    const auto property = [&](const char* name, bool stored, const QString& value) {
        if (stored)
            text += inner + name + " = " + value + lineEnd;
    };
    text += indent + "object " + item.Name + ": " + className + lineEnd;
    property("Tag", item.Tag != 0, QString::number(item.Tag));
    property("Caption", !item.Caption.isEmpty(), QuotedText(item.Caption, inner));
    property("Enabled", !item.Enabled, "False");
    property("Hint", !item.Hint.isEmpty(), QuotedText(item.Hint, inner));
    property("ImageIndex", item.ImageIndex != -1, QString::number(item.ImageIndex));
    property("Visible", !item.Visible, "False");
    for (const ProgramMenuItem& child : item.Items)
        WriteItem(text, child, "TMenuItem", inner);
    text += indent + "end" + lineEnd;
}

// Reads forward through the lines with one shared position. Each `ReadItem` consumes everything up
// to its own "end", so nested items need no count of depth.
class MenuReader {
public:
    explicit MenuReader(const QString& text) : lines_(text.split(u'\n', Qt::SkipEmptyParts)) {}

    ProgramMenuItem ReadItem(const QString& opening)
    {
        if (!opening.startsWith("object "))
            Refuse();
        // "object Menu1: TMenuItem" gives "Menu1"; the class is not kept.
        ProgramMenuItem item{.Name = opening.section(u' ', 1).section(u':', 0, 0)};
        for (QString line = NextLine(); line != "end"; line = NextLine()) {
            if (line.startsWith("object "))
                item.Items.push_back(ReadItem(line));
            else
                SetProperty(item, line.section(u'=', 0, 0).trimmed(), WholeValue(line.section(u'=', 1).trimmed()));
        }
        return item;
    }

    QString NextLine()
    {
        // A text that stops before its last "end" is refused here instead of being read past its
        // end.
        if (next_ == lines_.size())
            Refuse();
        // Trimming removes the indentation and the "\r" that splitting at "\n" leaves, so "end"
        // and a closing plus can be compared directly.
        return lines_[next_++].trimmed();
    }

private:
    [[noreturn]] static void Refuse() { throw EConvertError("Program listesi okunamadı."); }

    /// A long text starts on the next line, and goes on while its lines end in a plus.
    QString WholeValue(QString value)
    {
        // A caption that itself ends in a plus does not continue the value, since its piece ends
        // in a quote.
        while (value.isEmpty() || value.endsWith(u'+'))
            value += NextLine();
        return value;
    }

    // Properties of other names are ignored. A number that cannot be read becomes 0, and a flag is
    // true only for the exact word "True".
    static void SetProperty(ProgramMenuItem& item, const QString& name, const QString& value)
    {
        if (name == "Tag")
            item.Tag = value.toInt();
        else if (name == "Caption")
            item.Caption = UnquotedText(value);
        else if (name == "Enabled")
            item.Enabled = value == "True";
        else if (name == "Hint")
            item.Hint = UnquotedText(value);
        else if (name == "ImageIndex")
            item.ImageIndex = value.toInt();
        else if (name == "Visible")
            item.Visible = value == "True";
    }

    QStringList lines_;
    qsizetype next_ = 0;
};

QString SettingName(const QString& prefix, int module)
{
    // The product type is reduced to its remainder by 128: type 129 and module 5 give
    // "DESKTOP_MENU_1_5", the same setting as type 1.
    return QString("%1_%2_%3").arg(prefix).arg(Session().GetUrunTipi() % 128).arg(module);
}

} // namespace

bool ProgramMenuItem::IsSeparator() const
{
    return Caption == "-";
}

// Each item is compared before those below it. The pointer leads into an `Items` vector, so adding
// or removing items there can make it invalid.
ProgramMenuItem* ProgramMenuItem::Find(const QString& name)
{
    for (ProgramMenuItem& item : Items) {
        if (ProgramMenuItem* found = SameText(item.Name, name) ? &item : item.Find(name))
            return found;
    }
    return nullptr;
}

void ProgramMenuItem::ForEach(const std::function<void(ProgramMenuItem&)>& visit)
{
    for (ProgramMenuItem& item : Items) {
        // The visitor may change the item's own `Items`, which are walked only afterwards, but not
        // the list that holds the item.
        visit(item);
        item.ForEach(visit);
    }
}

ProgramNumber ParseMenuItemName(const QString& name)
{
    if (GetMenuItemProgramLevel(name) != 2)
        return {};
    return {GetMenuItemModulNo(name), GetMenuItemProgramNo(name)};
}

const ProgramMenuItem* FindProgramMenuItem(const ProgramMenuItem& menu, ProgramNumber number)
{
    // Names without a program parse to this same empty number, so without the test a plain submenu
    // would be taken for a match.
    if (number == ProgramNumber())
        return nullptr;
    for (const ProgramMenuItem& item : menu.Items) {
        if (item.Visible && item.Enabled && ParseMenuItemName(item.Name) == number)
            return &item;
        if (const ProgramMenuItem* found = FindProgramMenuItem(item, number))
            return found;
    }
    return nullptr;
}

QString GetMenuText(const ProgramMenuItem& menu)
{
    QString text;
    WriteItem(text, menu, "TMainMenu", {});
    return text;
}

ProgramMenuItem ParseMenuText(const QString& text)
{
    MenuReader reader(text);
    // The first line must open the root item; lines after the root's "end" are not read.
    return reader.ReadItem(reader.NextLine());
}

QString GetDesktopMenuName(int module)
{
    return SettingName("DESKTOP_MENU", module);
}

QString GetDesktopHashName(int module)
{
    return SettingName("DESKTOP_HASH", module);
}

int SaveProgramList(const ProgramMenuItem& menu, int module)
{
    SaveDesktopSetting(GetDesktopMenuName(module), GetMenuText(menu), dskMenu);
    SaveDesktopSetting(GetDesktopHashName(module), GetFileVersionStr(), dskHash);
    return 1;
}

ProgramMenuItem LoadProgramList(int module)
{
    const QString text = GetDesktopSetting(dskMenu, GetDesktopMenuName(module)).RegData;
    // An empty setting counts as no menu, whereas a damaged text raises from `ParseMenuText`.
    return text.isEmpty() ? ProgramMenuItem() : ParseMenuText(text);
}

} // namespace tavelmor
