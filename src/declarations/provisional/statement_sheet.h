#pragma once

// A statement of fixed rows known by their place: the balance sheet's assets and liabilities, the income statement.
// Each total row has a rule over other rows (statement files beside this one); a total is never entered, and every
// change works all totals out again, each reading the totals it needs as worked out in the same pass.

#include "platform/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavelmor {

class StatementSheet {
public:
    /// The rows of the resource file; raises for one that does not read.
    explicit StatementSheet(const QString& path);

    const QStringList& Captions() const { return captions_; }
    int RowCount() const { return int(captions_.size()); }
    /// A total row, which is worked out and not entered.
    bool IsTotal(int row) const;
    /// Every total from the rows' amounts (an empty one counting 0), in the place of each total row. A row's signed
    /// amount is less when its caption holds "(-)", so that a contra item is entered as a positive amount.
    std::vector<std::pair<int, Decimal>> Totals(const std::function<Decimal(int row)>& amount) const;

    /// The sheets of the declaration, read once.
    static const StatementSheet& Aktif();
    static const StatementSheet& Pasif();
    static const StatementSheet& GelirTablosu();

private:
    struct Term {
        int row = 0;
        int sign = 1;
        bool signedByCaption = false;
    };
    QStringList captions_;
    QList<QList<Term>> rules_;
};

} // namespace tavelmor
