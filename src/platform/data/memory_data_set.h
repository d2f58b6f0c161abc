#pragma once

#include "platform/data/data_set.h"

#include <functional>

namespace tavelmor {

/// A data set whose rows live in memory only. Moving away from a changed row posts it, and from a new row that holds
/// only its defaults drops it; closing keeps the rows.
///
///     TMemoryDataSet rates({{"ORAN", ftInteger}, {"TUTAR", ftFloat}});
///     rates.Open();
///     rates.AppendRecord({18, 100.50_d});
class TMemoryDataSet : public TDataSet {
public:
    using Record = QList<Variant>;

    explicit TMemoryDataSet(const std::vector<TFieldDef>& definitions = {}, QObject* owner = nullptr);

    /// Closes the data set and drops its rows.
    void SetFieldDefs(const std::vector<TFieldDef>& definitions);

    int RecordCount() const { return static_cast<int>(rows_.size()); }
    /// The current row's position from 0, or where a new one will stand; -1 without rows.
    int RecordIndex() const;
    void SetRecordIndex(int index);
    /// A saved row's value, without moving: what a grid paints.
    const Variant& ValueAt(int row, int column) const;

    /// `Append`, the values in field order, `Post`.
    void AppendRecord(const Record& values);
    void EmptyDataSet();
    /// Stable; the current row stays current.
    void Sort(const std::function<bool(const Record&, const Record&)>& less);

    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;
    int MoveBy(int distance) override;
    bool IsEmpty() const override { return rows_.empty(); }
    TBookmark GetBookmark() const override;
    bool GotoBookmark(const TBookmark& bookmark) override;

    void Edit() override;
    void Insert() override;
    void Append() override;
    void Post() override;
    void Cancel() override;
    void Delete() override;

protected:
    void InternalOpen() override;
    void PositionAfterOpen() override;
    void InternalClose() override;

private:
    struct Row {
        qint64 id;
        Record values;
    };

    void FinishEditing();
    void BeginInsert(bool atEnd);
    void Show(int index, bool bof = false, bool eof = false);

    std::vector<Row> rows_;
    int current_ = -1;
    int insertAt_ = 0;
    qint64 lastId_ = 0;
};

} // namespace tavelmor
