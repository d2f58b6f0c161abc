#pragma once

#include "ledger/posting/voucher.h"

#include <vector>

namespace tavelmor {

/// Decides what becomes of a line's amount in the company's currency: it is kept, cleared, or followed by a line that
/// books its difference from the local amount on the account's inflation-difference account.
class CurrencyRules {
public:
    /// Every line is judged by the parameters alone.
    static CurrencyRules ForImport();
    /// What one line of a document changes in the modes holds for the lines after it.
    static CurrencyRules ForPosting(int companyCurrency);

    /// The line, and its difference line with the next number if it needs one. Either may be left without an amount.
    std::vector<TavFis_rec> Apply(TavFis_rec line);

private:
    struct Modes {
        /// The session's kind of currency accounting.
        QString kind;
        /// The consolidated method.
        QString method;
        /// The parameters ask for inflation accounting.
        bool inflation = false;
    };

    void Adjust(Modes& modes, const TavFis_rec& line) const;

    Modes modes_;
    int companyCurrency_ = 0;
    bool posting_ = false;
};

} // namespace tavelmor
