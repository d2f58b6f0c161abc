#pragma once

// The inflation differences that the stock account valuation (12/34) books on stock accounts, carried into the stock
// costing: each difference is spread over the items bought through its account, in proportion to the value that
// each item holds at the month's end (its quantity before the last day times the month's weighted average cost; where
// the books are kept by branch, what the session's own branch holds), and written as price-only movements
// "ENF_DEGERLEME", which the adjustment cancel (12/245) removes again.

#include "platform/decimal.h"

#include <QDate>
#include <QString>

#include <vector>

namespace tavelmor {

class StockCostDifferences {
public:
    /// The month whose end the items are valued at; the movements are dated `date`.
    StockCostDifferences(int year, int month, QDate date);

    /// A difference booked for a stock account, signed as booked: positive raises the items' cost.
    void Add(const QString& account, Decimal amount);

    /// Inside the caller's transaction: the movements of every difference added, in three statements whatever their
    /// number. An account without items, or whose items hold no value, receives nothing. Returns the rows written.
    int Write();

private:
    struct Difference {
        QString account;
        Decimal amount;
    };

    QDate first_;
    QDate last_;
    QDate date_;
    std::vector<Difference> differences_;
};

} // namespace tavelmor
