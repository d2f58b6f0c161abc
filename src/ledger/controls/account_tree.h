#pragma once

// The chart of accounts as the electronic control's selection shows it: main accounts, their groups and their detail
// accounts, read once. Choosing an account chooses all below it; an account reads as chosen when all below it are.

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace tavelmor {

enum TAccountType { actLedger, actGroup, actSubsidiary };

class TBaseAccountData {
public:
    TBaseAccountData(QString hesapKod, QString hesapAd, QChar agm, QChar calismaTip);

    QString HesapKod;
    QString HesapAd;
    QChar AGM;
    /// "B" the account must carry a debit balance, "A" a credit one; the user may swap it.
    QChar CalismaTip;
    /// As the chart holds it.
    const QChar CurrentCalismaTip;

    TAccountType AccountType() const;
    bool Secim() const;
    void SetSecim(bool chosen);
    /// Messages 510 to 512 for the kinds, else the letter.
    QString HesapTur() const;
    /// Messages 514 and 515 for the working types.
    QString CalismaTipAcik() const;
    /// "A" and "B" change places; any other type stays.
    void SwapCalismaTip();

    std::vector<TBaseAccountData*> children;

private:
    bool secim_ = false;
};

/// The accounts in the order of their codes; a group or detail account whose parent is missing is not loaded, and a
/// group without its main account gets one that is not shown.
class TAccountManager {
public:
    /// Reads the chart the first time only.
    void PrepareAccountData();
    const std::vector<TBaseAccountData*>& AccountDataList() const { return shown_; }
    /// Any loaded account by its code.
    TBaseAccountData* Find(const QString& code) const { return byCode_.value(code); }
    /// Adds an account under its parent: for a group the group before its last "-", else the main account before its
    /// first "-"; for a detail account the account before its last "-". Returns the account that stands for it, or
    /// none.
    TBaseAccountData* AddAccountData(const QString& code, const QString& name, QChar agm, QChar calismaTip);

private:
    std::vector<std::unique_ptr<TBaseAccountData>> nodes_;
    std::vector<TBaseAccountData*> shown_;
    QHash<QString, TBaseAccountData*> byCode_;
    bool loaded_ = false;
};

} // namespace tavelmor
