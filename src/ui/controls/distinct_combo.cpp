/*
 * Gathers the choices of an editable combo from two sources: a grouped query on the bound column,
 * run when the list drops down, and the text left in the edit at each exit. Both go through
 * `Offer`, which merges them into the list. `listUpdated_` keeps the query from running again
 * until `ClearItems` or a new filter resets it.
 */
#include "ui/controls/distinct_combo.h"

#include "core/db/query.h"
#include "core/db/sql.h"
#include "platform/data/field_type.h"
#include "platform/turkish_text.h"
#include "platform/whole_characters.h"
#include "ui/controls/custom_edit.h"
#include "ui/controls/quick_view.h"

namespace tavelmor {
namespace {

ComboOptions Editable(ComboOptions options)
{
    options.Editable = true;
    return options;
}

} // namespace

TDBDistCombo::TDBDistCombo(TDataSource& source, const Options& options) : TKovComboBox(source, Editable(options))
{
    OnDropDown += [this] {
        if (!listUpdated_)
            ReadValues();
        // Set only after the reading, so one that throws is tried again at the next opening.
        listUpdated_ = true;
    };
}

void TDBDistCombo::ClearItems()
{
    listUpdated_ = false;
    SetItems({});
}

void TDBDistCombo::SetFilter(const QString& filter)
{
    // `exchange` stores the new filter and hands back the old one. The same filter again keeps the
    // list and costs no query.
    if (std::exchange(filter_, filter) != filter)
        ClearItems();
}

void TDBDistCombo::DoEnter()
{
    TKovComboBox::DoEnter();
    if (MaxLength() == 0 && Field() && Field()->Size() > 0)
        SetMaxLength(Field()->Size());
}

void TDBDistCombo::DoExit()
{
    // The column's length counts characters, as its field does: one outside the basic plane counts once and is
    // never cut in half.
    if (Field() && Field()->Size() > 0 && CharacterCount(Text()) > Field()->Size())
        SetText(FirstCharacters(Text(), Field()->Size()));
    // The typed value is on offer at once, without reading the table again.
    if (!Text().isEmpty())
        Offer({Text()});
    TKovComboBox::DoExit();
    SetFieldSonDeger(lastValue_, Text());
}

void TDBDistCombo::KeyDown(KeyStroke& key)
{
    if (key.Is(Qt::Key_Down, Qt::ControlModifier)) {
        key.Handled = true;
        ShowQuickView(QuickView, Field(), Text());
    } else if (key.Is(Qt::Key_Right, Qt::ControlModifier) && lastValue_) {
        key.Handled = true;
        // The focus moves on below even if the change is not accepted.
        if (Field() && AcceptChange())
            Field()->SetText(*lastValue_);
        FocusNext();
    } else {
        TKovComboBox::KeyDown(key);
    }
}

void TDBDistCombo::ReadValues()
{
    // The table name is taken from a `TXQuery`; with any other dataset the list keeps only what
    // was typed.
    const auto* query = dynamic_cast<const TXQuery*>(DataLink().DataSet());
    if (!query || query->TableName.isEmpty())
        return;
    const QString table = TableName.trimmed().isEmpty() ? query->TableName : TableName.trimmed();
    // A text of spaces alone is no value to offer, and must not take one of the places that `MaxDistincts` gives.
    const QString blank = Field() && IsTextFieldType(Field()->DataType()) ? " AND (TRIM(%1) <> '')" : "";
    // `blank` is joined in before `arg` runs, so its %1 is filled too. One call fills all the
    // places together, which leaves a "%1" inside the filter as it is.
    const QString sql = QString("SELECT %1 FROM %2 WHERE (%1 IS NOT NULL)" + blank + "%3 GROUP BY %1 ORDER BY %1")
                            .arg(DataField(), table, filter_.isEmpty() ? QString() : " AND (" + filter_ + ")");
    QStringList values;
    for (const DbRow& row : SelectReadOnly(sql, {}, MaxDistincts > 0 ? MaxDistincts : -1))
        values << row[0].AsString();
    Offer(values);
}

void TDBDistCombo::Offer(const QStringList& values)
{
    // Starts from the present items, so typed values survive a reading. The list is replaced only
    // if the result differs.
    QStringList items = Items() + values;
    items.removeIf([](const QString& item) { return item.trimmed().isEmpty(); });
    items.removeDuplicates();
    std::ranges::sort(items, TurkishLess);
    if (items != Items())
        SetItems(items);
}

} // namespace tavelmor
