#pragma once

#include "platform/data/data_set.h"

#include <QMap>
#include <QStringList>

namespace tavelmor {

class TXQuery;

/// Saves a document's many rows in few round trips. The statements of one document line form a group, and groups go
/// out together in a block, within which a variable hands a new row's key to the rows that depend on it.
class TKovBatchInsertUpdate {
public:
    virtual ~TKovBatchInsertUpdate();

    /// In these tables ("A;B") the column takes the key of the row inserted last.
    void AddToDependentTableList(const QString& column, const QString& tables);
    /// "DECLARE name INT". This and the next take the program's own SQL.
    void AddToVariableList(const QString& declaration);
    void AddToExpressionList(const QString& statement);
    /// Stamps the query's current row, and adds the insert or update of its edited fields to the group.
    void GetFromXQuery(TXQuery& query, bool useLastIdentity, TDataSetState recStatus);
    /// Closes the group.
    void AddToQueryList();

    /// All groups in one block; they stay.
    void Execute();
    /// In blocks of so many groups, which are forgotten as they are sent.
    void Execute(int itemsPerPage);
    int GroupCount() const;

    /// An error's text without the block that the server echoed in front of it.
    static QString RemoveSqlBlock(const QString& message);

    /// The variable that holds the last new key.
    QString VarForInckeyNo;

protected:
    /// Follows every statement.
    QString fGo;

private:
    bool IsDependentKey(const QString& column, const QString& table) const;
    void Send(const QStringList& groups) const;

    QStringList variables_;
    QStringList statements_;
    QStringList groups_;
    QMap<QString, QStringList> dependentTables_;
};

} // namespace tavelmor
