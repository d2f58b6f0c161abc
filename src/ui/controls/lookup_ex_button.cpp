/*
 * Turns the enabled lists of a button into one XML document, opens the lookup service with it and
 * brings the choice back as a single string. The same document can be built for one list, by index
 * or by name, and all these ways end in `DocumentOf`. Lists are told apart by `Numara`, which
 * `AddList` and `RenameList` keep from being given twice.
 */
#include "ui/controls/lookup_ex_button.h"

#include "core/db/statement_text.h"
#include "core/lib/lookup.h"
#include "platform/services.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

// Joins the rows with ";" and quotes those that hold a space, a semicolon or a quote, doubling the
// quotes inside: A1, B 2 and C"3 become A1;"B 2";"C""3".
QString Delimited(QStringList lines)
{
    for (QString& line : lines) {
        if (line.contains(u' ') || line.contains(u';') || line.contains(u'"'))
            line = '"' + line.replace("\"", "\"\"") + '"';
    }
    return lines.join(u';');
}

} // namespace

void TLUExItem::SetSQLText(const QString& text)
{
    QString sql;
    int clause = 0;
    for (const char* keyword : {"Select ", "\r\nfrom ", "\r\nWhere "}) {
        // The count goes on even when a clause is empty, so a missing FROM drops its keyword
        // without shifting WHERE.
        if (const QString part = QueryParse(text, qtSelect, ++clause).Query.trimmed(); !part.isEmpty())
            sql += keyword + part;
    }
    SQL = sql;
}

TKovLookupEx::TKovLookupEx(Control* edit) : TKovSpeedButton("Rehber", nbtnRehber), LUCustomEdit(edit)
{
    setAutoRaise(false);
}

bool TKovLookupEx::HasList(const QString& name) const
{
    return std::ranges::any_of(LUpList, [&name](const TLUExItem& list) { return list.Numara == name; });
}

TLUExItem& TKovLookupEx::AddList(const TRehberType& list)
{
    TLUExItem item{list};
    // A given name that is already taken is replaced too: with "KovrelRehber_1" in use the list
    // becomes "KovrelRehber_2".
    for (int number = 1; item.Numara.isEmpty() || HasList(item.Numara); ++number)
        item.Numara = "KovrelRehber_" + QString::number(number);
    if (item.Baslik.isEmpty())
        item.Baslik = item.Numara;
    // A deque that grows at its end keeps references to its elements valid, so the caller may hold
    // this one while adding more lists.
    return LUpList.emplace_back(item);
}

void TKovLookupEx::RenameList(TLUExItem& list, const QString& name)
{
    if (!HasList(name))
        list.Numara = name;
}

QString TKovLookupEx::DocumentOf(int first, int count) const
{
    TKovrelRehberType document{.Baslik = FormCaption};
    // The range must lie within the list. A disabled list is left out even when it is the only one
    // asked for.
    std::copy_if(LUpList.begin() + first, LUpList.begin() + first + count, std::back_inserter(document.Rehber),
                 std::mem_fn(&TLUExItem::Enabled));
    return document.ToXml();
}

QString TKovLookupEx::BuildXML() const
{
    return DocumentOf(0, int(LUpList.size()));
}

QString TKovLookupEx::BuildXMLFromID(int index) const
{
    // The cast makes a negative index huge, so one comparison refuses both ends.
    return size_t(index) < LUpList.size() ? DocumentOf(index, 1) : QString();
}

QString TKovLookupEx::BuildXMLFromName(const QString& name) const
{
    const auto found = std::ranges::find_if(LUpList, [&name](const TLUExItem& list) {
        return SameText(list.Numara, name) || TurkishSameText(list.Numara, name);
    });
    // With no match the index equals the size, and the result is empty.
    return BuildXMLFromID(int(found - LUpList.begin()));
}

void TKovLookupEx::Pressed()
{
    LookupResultText().clear();
    ResultStr.clear();
    // Runs before the document is built, so that changes to the lists still get into it.
    OnBeforeLaunch();
    const auto choice = RequireService<DefinedLookupService>().DonusTipliYeniRehberAc(BuildXML());
    LookupResultText() = ResultStr = (choice.severalRows ? Delimited(choice.lines) : choice.lines.value(0)).trimmed();
    // Without a choice the edit keeps its text.
    if (ResultStr.isEmpty())
        return;
    SetControlText(LUCustomEdit, ResultStr);
    TKovSpeedButton::Pressed();
}

} // namespace tavelmor
