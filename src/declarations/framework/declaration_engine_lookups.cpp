/*
 * Answers a window's questions about its lookup tables and lets the user pick a row of one in a
 * grid box. Requests by name go through `GetRehber`, which looks in the engine's map and, on a
 * miss, has the virtual `RehberleriOlustur` build that table and looks again. The display, field
 * and validation calls then pass the question on to the table found. The project-code table takes
 * another path: the caller hands its lines to `RehbereEkle`, which files the result in the same
 * map.
 */
#include "declarations/framework/declaration_engine.h"

#include "declarations/lookups/shared_lookups.h"
#include "platform/errors.h"
#include "ui/grid/grid_box.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message RehberBasligi{3256};
constexpr Message Aciklama{541};
} // namespace msg

/// The one table that an engine builds from lines it is handed.
constexpr char kProjeKoduRehberi[] = "projeKoduRehberi";

// These sizes stand in where a table or column gives a width or height of zero or less.
constexpr int kDefaultColumnWidth = 150;
constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 250;

Qt::Alignment AlignmentOf(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignCenter;
    case taLeftJustify: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

void TBeyannameBaseEngine::RehberleriOlustur(const QString& name)
{
    if (TBynRehberP shared = SharedLookup(name))
        AddRehber(name, std::move(shared));
}

void TBeyannameBaseEngine::AddRehber(const QString& name, TBynRehberP table)
{
    // `emplace` leaves a table already filed under the name untouched, so pointers that
    // `GetRehber` gave out stay good even when this raises.
    if (!rehberler_.emplace(name, std::move(table)).second)
        throw EDuplicateListKey(name);
}

bool TBeyannameBaseEngine::HasRehber(const QString& name) const
{
    return rehberler_.contains(name);
}

const TBynRehber* TBeyannameBaseEngine::GetRehber(const QString& name)
{
    auto found = rehberler_.find(name);
    if (found == rehberler_.end()) {
        // A miss is not remembered: an unknown name runs the builders again at each request, and a
        // table filed later is still found.
        RehberleriOlustur(name);
        found = rehberler_.find(name);
    }
    return found == rehberler_.end() ? nullptr : found->second.get();
}

QString TBeyannameBaseEngine::GetRehberDisplayValue(const QString& name, const QString& key)
{
    const TBynRehber* table = GetRehber(name);
    return table ? table->GetDisplayValue(key) : key;
}

QString TBeyannameBaseEngine::GetRehberFieldValue(const QString& name, const QString& key, const QString& fieldName)
{
    const TBynRehber* table = GetRehber(name);
    return table ? table->GetFieldValue(key, fieldName) : key;
}

bool TBeyannameBaseEngine::ValidateRehberValue(const QString& name, const QString& key)
{
    const TBynRehber* table = GetRehber(name);
    return table && table->ValidateRehberValue(key);
}

QString TBeyannameBaseEngine::GetValueFromRehber(const QString& name, const Caption& caption)
{
    const TBynRehber* table = GetRehber(name);
    if (!table)
        return {};
    TKovGridBoxParams box;
    // The table's own caption comes first, then the caller's, then the general title.
    box.Caption = !table->Caption.isEmpty() ? Caption(table->Caption)
                  : !caption.IsEmpty()      ? caption
                                            : Caption(msg::RehberBasligi);
    for (int index = 0; index < table->Columns.Count(); ++index) {
        const TBynRehColumn& column = table->Columns[index];
        TableColumn shown(QString("col_%1").arg(index), column.Caption,
                          column.Width > 0 ? column.Width : kDefaultColumnWidth);
        shown.Aligned(AlignmentOf(column.Alignment));
        // A code is chosen by its name: the names read whole, however long, and the box widens to hold them.
        shown.WholeTexts = true;
        // The older editions write "ISTANBUL" and "VERGI DAIRESI": typed as Turkish is written, a name is found too.
        shown.FindsWithoutMarks = true;
        // A hidden column still goes into the box, so that the "col_N" names keep matching the
        // places of the cells below.
        if (!column.Visible)
            shown.Hidden();
        box.Columns.push_back(std::move(shown));
    }
    for (const QStringList* row : table->SortRowList()) {
        std::vector<Variant> values;
        // A row shorter than the columns is filled up with empty cells: with 3 columns, a row of 2
        // cells gets an empty third.
        for (int index = 0; index < table->Columns.Count(); ++index)
            values.emplace_back(index < row->size() ? row->at(index) : QString());
        box.ListSource.push_back(std::move(values));
    }
    // The answer is read from the first column, so a table must keep its code there, shown or
    // hidden.
    box.ReturnField = "col_0";
    box.FilterRow = true;
    box.ApplyBestFit = true;
    box.MaxAllowedSelection = 1;
    box.ShowDefaultPopUp = false;
    box.Width = table->Width > 0 ? table->Width : kDefaultWidth;
    box.Height = table->Height > 0 ? table->Height : kDefaultHeight;
    if (!ShowGridBox(box) || box.ReturnValue != 1)
        return {};
    const QStringList chosen = box.ResultValues();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void TBeyannameBaseEngine::RehbereEkle(const QString& name, const QStringList& lines)
{
    if (name != kProjeKoduRehberi)
        return;
    auto table = std::make_shared<TBynRehber>(name, QString(), 1, 300, 400);
    table->Columns.AddColumn(msg::Aciklama.Text(), ftString, taLeftJustify, 225);
    for (const QString& line : lines) {
        // Only the first "=" separates: "P1=Depo=A" gives "Depo=A". The name before it is dropped,
        // and the value serves as both key and text.
        const qsizetype separator = line.indexOf(u'=');
        const QString value = separator < 0 ? QString() : line.mid(separator + 1);
        // A value that repeats an earlier one names the same project: it is listed once.
        if (!table->Rows.Contains(value))
            table->Rows.AddRow(value, {value});
    }
    // A second call on the same engine raises here, since the first one's table is still filed.
    AddRehber(name, std::move(table));
}

} // namespace tavelmor
