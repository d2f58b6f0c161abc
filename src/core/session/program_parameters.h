#pragma once

#include <QHash>
#include <QString>

namespace tavelmor {

/// A program's small settings in TBLPRGPRM: those of program 0 are kept per branch, the others for all branches.
/// They are read once, when the object is made.
class KovPrgParams {
public:
    explicit KovPrgParams(int programId);

    /// Empty when the key is not stored.
    QString GetParam(const QString& key) const;
    void SaveParam(const QString& key, const QString& value);

private:
    int programId_;
    QHash<QString, QString> values_;
};

} // namespace tavelmor
