// The half of TableModel that turns records into rows: filters, sorting, groups and footers.

#include "platform/formats.h"
#include "platform/table/table_model.h"

#include <algorithm>
#include <numeric>

namespace tavelmor {

int TableModel::ShownRowCount() const
{
    return IsArranged() ? static_cast<int>(rows_.size()) : RecordCount();
}

// Group rows are negative entries in rows_, so they fail the same check that rejects a record
// beyond the records held.
int TableModel::RecordOfRow(int row) const
{
    if (row < 0 || row >= ShownRowCount())
        return -1;
    const int record = IsArranged() ? rows_[row] : row;
    return record >= 0 && record < RecordCount() ? record : -1;
}

// Searches rows_ from the top, so the cost grows with the rows shown. The row of a group cannot
// match, since its entry is negative.
int TableModel::RowOfRecord(int record) const
{
    if (record < 0 || record >= RecordCount())
        return -1;
    if (!IsArranged())
        return record;
    const auto found = std::ranges::find(rows_, record);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

// The pointer leads into groups_, which Arrange clears, so it must not be kept across a
// rearrangement. An entry of -3 stands for groups_[2].
const RecordGroup* TableModel::GroupOfRow(int row) const
{
    return row >= 0 && row < std::ssize(rows_) && rows_[row] < 0 ? &groups_[~rows_[row]] : nullptr;
}

std::vector<int> TableModel::ShownRecords() const
{
    // shown_ keeps the members of closed groups, because closing a group changes rows_ alone.
    if (IsArranged())
        return shown_;
    std::vector<int> all(records_.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

const std::vector<SortKey>& TableModel::SortKeys() const
{
    return sortKeys_;
}

// The first key weighs most. Missing columns are dropped before the comparison, so setting the
// same order again neither rearranges the table nor fires the event.
void TableModel::SetSortKeys(std::vector<SortKey> keys)
{
    std::erase_if(keys, [this](const SortKey& key) { return FindColumn(key.column) < 0; });
    if (keys == sortKeys_)
        return;
    sortKeys_ = std::move(keys);
    Rearrange();
    OnSortingChanged();
}

void TableModel::SortBy(const ColumnRef& column, bool descending)
{
    SetSortKeys({{IndexOfColumn(column), descending}});
}

const std::map<int, ColumnFilter>& TableModel::Filters() const
{
    return filters_;
}

void TableModel::SetFilter(const ColumnRef& column, ColumnFilter filter)
{
    const int index = IndexOfColumn(column);
    // An empty expression without texts removes the filter. An empty set of texts still counts as
    // a filter, and lets no record through.
    if (!filter.expression.trimmed().isEmpty() || filter.texts)
        filters_[index] = std::move(filter);
    else if (filters_.erase(index) == 0)
        return;
    Rearrange();
    OnFilterChanged();
}

void TableModel::ClearFilters()
{
    if (filters_.empty())
        return;
    filters_.clear();
    Rearrange();
    OnFilterChanged();
}

// Functions cannot be compared, so this rearranges at each call. OnFilterChanged is not fired, as
// it tells of the user's filters.
void TableModel::SetRecordFilter(std::function<bool(int record)> accepts)
{
    recordFilter_ = std::move(accepts);
    Rearrange();
}

const std::vector<int>& TableModel::GroupColumns() const
{
    return groupColumns_;
}

void TableModel::SetGroupColumns(std::vector<int> columns)
{
    std::erase_if(columns, [this](int column) { return FindColumn(column) < 0; });
    groupColumns_ = std::move(columns);
    // The paths are built from the texts of the former grouping levels and would not fit the new
    // ones.
    closedGroups_.clear();
    Rearrange();
}

void TableModel::ExpandGroup(int row, bool expanded)
{
    const RecordGroup* group = GroupOfRow(row);
    if (!group)
        return;
    if (expanded)
        closedGroups_.remove(group->path);
    else
        closedGroups_.insert(group->path);
    // Opening or closing needs no new sort: the groups stand, and only the list of rows is made
    // again.
    ListRows();
    Announce(Change::Rows);
}

void TableModel::ExpandAllGroups(bool expanded)
{
    closedGroups_.clear();
    if (!expanded) {
        // Inner groups are closed too, so opening an outer group afterwards shows its subgroups
        // closed.
        for (const RecordGroup& group : groups_)
            closedGroups_.insert(group.path);
    }
    ListRows();
    Announce(Change::Rows);
}

void TableModel::Rearrange()
{
    arrangementStale_ = true;
    Announce(Change::Rows);
}

bool TableModel::IsArranged() const
{
    return !sortKeys_.empty() || !filters_.empty() || !groupColumns_.empty() || recordFilter_;
}

// Record 0 is prepared in any case, which lets a column that the handler writes become known in
// preparedColumns_ before later records are read.
Variant TableModel::ValueToArrange(int column, int record) const
{
    // Preparing a record may cost a query, so it is spared where the column comes straight from its field.
    if (record == 0 || fields_[column] < 0 || preparedColumns_.contains(column))
        PrepareRecord(record);
    return StoredValue(column, record);
}

// The order matters: filters need all records, sorting works on what they leave, and grouping
// needs equal keys side by side. Without any arrangement the three lists stay cleared, and row and
// record are one again.
void TableModel::Arrange()
{
    shown_.clear();
    groups_.clear();
    rows_.clear();
    if (!IsArranged())
        return;
    FetchAllRecords();
    FilterRecords();
    SortRecords();
    GroupRecords(shown_, 0, {});
    ListRows();
}

// A record must pass the window's condition and all column filters. The window's condition runs
// first, so what it rejects is not prepared or formatted for the others.
void TableModel::FilterRecords()
{
    shown_.resize(records_.size());
    std::iota(shown_.begin(), shown_.end(), 0);
    if (recordFilter_)
        std::erase_if(shown_, [this](int record) { return !recordFilter_(record); });
    for (const auto& entry : filters_) {
        const int column = entry.first;
        const ColumnFilter& wanted = entry.second;
        const CellFormat format = FormatOf(column);
        const CellFilter filter(wanted.expression, format);
        std::erase_if(shown_, [&](int record) {
            const Variant value = ValueToArrange(column, record);
            const QString text = TextOf(column, record, value, format);
            return !filter.Accepts(value, text) || (wanted.texts && !wanted.texts->contains(text));
        });
    }
}

// Grouped columns lead the keys, each taking its direction from the user's key for that column, if
// any. Grouping by 2 with the keys 0 ascending, 2 descending gives 2 descending, 0 ascending, 2
// descending; the repeat at the end changes nothing.
void TableModel::SortRecords()
{
    std::vector<SortKey> keys;
    for (const int column : groupColumns_) {
        const auto sorted = std::ranges::find(sortKeys_, column, &SortKey::column);
        keys.push_back({column, sorted != sortKeys_.end() && sorted->descending});
    }
    keys.insert(keys.end(), sortKeys_.begin(), sortKeys_.end());

    // Indexed by record number, not by place in shown_, so it covers all records even when few are
    // shown.
    std::vector<Variant> values(keys.empty() ? 0 : records_.size());
    // The least important key is sorted first; each later stable sort keeps that order among its
    // equals.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const CellFormat format = FormatOf(key->column);
        for (const int record : shown_)
            values[record] = format.Key(ValueToArrange(key->column, record));
        const int sign = key->descending ? -1 : 1;
        std::stable_sort(shown_.begin(), shown_.end(),
                         [&](int a, int b) { return sign * CellFormat::Compare(values[a], values[b]) < 0; });
    }
}

// Relies on SortRecords having put equal keys together. Each group is followed directly by its
// subgroups, the order that ListRows reads. A group "B" inside "A" has the path "\nA\nB", so it is
// told apart from a "B" elsewhere.
void TableModel::GroupRecords(const std::vector<int>& records, int level, const QString& parentPath)
{
    if (level == std::ssize(groupColumns_))
        return;
    const int column = groupColumns_[level];
    const CellFormat format = FormatOf(column);
    for (auto first = records.begin(); first != records.end();) {
        const Variant value = StoredValue(column, *first);
        const Variant key = format.Key(value);
        const auto end = std::find_if(first, records.end(), [&](int record) {
            return CellFormat::Compare(format.Key(StoredValue(column, record)), key) != 0;
        });
        const QString text = TextOf(column, *first, value, format);
        const QString path = parentPath + '\n' + text;
        // A copy of its own for the recursion: a reference into groups_ would dangle when a
        // subgroup's push_back reallocates it.
        const std::vector<int> members(first, end);
        groups_.push_back({level, column, text, path, members});
        GroupRecords(members, level + 1, path);
        first = end;
    }
}

// closedLevel holds the level of the closed group being passed over. With two levels and the
// groups A, A1 inside it, and B, closing A sets it to 0: A1 at level 1 is skipped, B at level 0 is
// listed.
void TableModel::ListRows()
{
    if (groups_.empty()) {
        rows_ = shown_;
        return;
    }
    rows_.clear();
    const int levels = static_cast<int>(groupColumns_.size());
    int closedLevel = levels;
    for (int index = 0; index < std::ssize(groups_); ++index) {
        RecordGroup& group = groups_[index];
        if (group.level > closedLevel)
            continue;
        group.expanded = !closedGroups_.contains(group.path);
        closedLevel = group.expanded ? levels : group.level;
        rows_.push_back(~index);
        // Outer groups hold the same records as their subgroups, so the innermost level alone
        // lists them.
        if (group.expanded && group.level == levels - 1)
            rows_.insert(rows_.end(), group.records.begin(), group.records.end());
    }
}

bool TableModel::HasFooters() const
{
    return std::ranges::any_of(columns_, [](const TableColumn& column) { return column.Footer != Summary::None; });
}

Variant TableModel::FooterValue(const ColumnRef& column, const RecordGroup* group) const
{
    const int index = IndexOfColumn(column);
    const Summary kind = columns_[index].Footer;
    if (kind == Summary::None)
        return {};
    const std::vector<int> records = group ? group->records : ShownRecords();
    // Counts records, those with an empty cell included, unlike the average.
    if (kind == Summary::Count)
        return records.size();

    const CellFormat format = FormatOf(index);
    Decimal sum;
    int numbers = 0;
    Variant extreme;
    Variant extremeKey;
    for (const int record : records) {
        const Variant value = ValueToArrange(index, record);
        const Variant key = format.Key(value);
        if (key.IsEmpty())
            continue;
        if (key.IsNumber()) {
            sum += key.AsDecimal();
            ++numbers;
        }
        // The factor turns the comparison round for the minimum, so one test serves both ends.
        if (extreme.IsNull() || CellFormat::Compare(key, extremeKey) * (kind == Summary::Max ? 1 : -1) > 0) {
            extreme = value;
            extremeKey = key;
        }
    }
    // Empty cells do not pull the average down: 10, empty and 20 give 15. Without any number the
    // result is null.
    if (kind == Summary::Average)
        return numbers > 0 ? Variant(sum / numbers) : Variant();
    return kind == Summary::Sum ? Variant(sum) : extreme;
}

QString TableModel::FooterText(const ColumnRef& column, const RecordGroup* group) const
{
    const Variant value = FooterValue(column, group);
    const Summary kind = ColumnAt(column).Footer;
    const CellFormat format = FormatOf(column);
    if (value.IsNull())
        return {};
    // An extreme is one of the column's own values, perhaps a date, so it takes the column's
    // format. A count is a plain number whatever the column holds.
    if (kind == Summary::Min || kind == Summary::Max || (kind != Summary::Count && format.Type() == CellType::Number))
        return format.Text(value);
    return FormatTrimmed(value.AsDecimal(), kind == Summary::Average ? 2 : Decimal::kPlaces);
}

} // namespace tavelmor
