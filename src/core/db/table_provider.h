#pragma once

#include "core/db/row_provider.h"

#include <optional>

namespace tavelmor {

struct SortField {
    QString Name;
    bool Descending = false;
    /// Known never to be null, which lets the server walk an index.
    bool NotNull = false;

    /// "KOD", "KOD ASC" or "TARIH DESC". Raises when the name is none.
    static SortField Parse(const QString& text);
};

/// What table mode reads.
struct TableStatement {
    TDataBaseType DBType = dtPostgreSQL;
    QString SelectedFields = "*";
    /// All that follows FROM.
    QString TableName;
    QStringList Conditions;
    Params Parameters;
    std::vector<SortField> IndexFields;
    /// They come before the index fields, which decide ties.
    std::vector<SortField> OrderFields;
    /// Rows of a packet; -1 for all.
    int MaxRecord = -1;
};

/// Walks a table in order, a packet at a time: each statement continues behind the sort values of a known row.
/// Nulls sort first.
class TIntSQLQuery : public RowProvider {
public:
    using Runner = std::function<DbRows(QString sql, const Params& params)>;

    TIntSQLQuery(TableStatement source, Runner run);

    const DbColumns& Columns() override;
    bool IsEmpty() override;
    bool Navigate(TFetchOperation operation) override;
    TBookmark Bookmark() const override;
    bool GotoBookmark(const TBookmark& bookmark) override;
    void Changed(const DbRow& updated) override;

    /// The values of the first index fields, in those fields' types. The empty text also finds a null.
    bool FindKey(const QList<Variant>& values);

private:
    struct Packet {
        DbRows rows;
        /// Read against the order.
        bool reversed = false;
        /// No row comes before its first; none comes after its last.
        bool startsAtEdge = false;
        bool reachesEdge = false;
    };

    bool GoToEdge(bool last);
    bool Step(bool backwards);
    bool Load(bool reversed, const DbRow& after);
    bool Stand(int position);
    DbRows Read(const QString& condition, const Params& params, bool reversed, int limit);
    QString OrderList(bool reversed) const;
    QString Continuation(const DbRow& after, bool reversed, Params& params) const;

    TableStatement source_;
    Runner run_;
    std::vector<SortField> sortFields_;
    std::optional<DbColumns> columns_;
    std::optional<bool> empty_;
    Packet packet_;
    int position_ = -1;
    /// The table was written since the packet was read, so the rows already passed may be out of date.
    bool stale_ = false;
};

} // namespace tavelmor
