#pragma once

#include "platform/decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <shared_mutex>

namespace tavelmor {

/// A session's special parameters, and further named values put there while it runs. Names are compared exactly.
/// Safe to use from several threads.
class TOzelPrgParam {
public:
    struct Item {
        QString group;
        QString key;
        QString value;
    };

    /// Replaces everything by the session's rows of PRGOZELPRM. Of equal pairs the most specific row counts.
    void LoadPrgItems();
    /// Adds the pair unless it is present.
    void AddPrgItem(const QString& group, const QString& key, const QString& value = {});

    bool FindGrpVal(const QString& group, const QString& key) const;
    /// Empty when the pair is absent.
    QString Get_GrpStrValue(const QString& group, const QString& key) const;
    /// These raise when the value is absent or malformed.
    int Get_GrpIntVal(const QString& group, const QString& key) const;
    Decimal Get_GrpDblVal(const QString& group, const QString& key) const;
    QDate Get_GrpDateVal(const QString& group, const QString& key) const;

    /// A value under a plain name; a pair's name is `LookupKey`.
    QString Get_Value(const QString& name) const;
    void Set_Value(const QString& name, const QString& value);
    static QString LookupKey(const QString& group, const QString& key);

    /// Everything, in the order in which it came.
    QList<Item> Items() const;

private:
    void Add(const QString& name, const Item& item);

    mutable std::shared_mutex mutex_;
    QList<Item> items_;
    QHash<QString, qsizetype> positions_;
};

} // namespace tavelmor
