/*
 * Builds a tree of accounts from the chart's rows and keeps which of them are chosen.
 * PrepareAccountData passes the rows in code order to AddAccountData, which looks parents up by
 * code, so a parent has to come before what stands below it. nodes_ owns the accounts; byCode_,
 * shown_ and the children lists hold plain pointers to them. A choice is written down the tree and
 * read back from below.
 */
#include "ledger/controls/account_tree.h"

#include "core/db/sql.h"
#include "platform/messages.h"

#include <algorithm>

namespace tavelmor {

TBaseAccountData::TBaseAccountData(QString hesapKod, QString hesapAd, QChar agm, QChar calismaTip)
    : HesapKod(std::move(hesapKod)),
      HesapAd(std::move(hesapAd)),
      AGM(agm),
      CalismaTip(calismaTip),
      CurrentCalismaTip(calismaTip)
{
}

TAccountType TBaseAccountData::AccountType() const
{
    // Any letter other than "A" and "G" counts as a detail account, though HesapTur shows an
    // unknown letter as it is.
    return AGM == u'A' ? actLedger : AGM == u'G' ? actGroup : actSubsidiary;
}

bool TBaseAccountData::Secim() const
{
    if (children.empty())
        return secim_;
    // Unchoosing one child makes its parents read as unchosen without touching their own flags, so
    // choosing it again restores them. The account's own flag has to be set as well.
    return secim_ && std::ranges::all_of(children, [](const TBaseAccountData* child) { return child->Secim(); });
}

void TBaseAccountData::SetSecim(bool chosen)
{
    secim_ = chosen;
    for (TBaseAccountData* child : children)
        child->SetSecim(chosen);
}

QString TBaseAccountData::HesapTur() const
{
    const int message = AGM == u'A' ? 510 : AGM == u'G' ? 511 : AGM == u'M' ? 512 : 0;
    return message ? Message{message}.Text() : QString(AGM);
}

QString TBaseAccountData::CalismaTipAcik() const
{
    return CalismaTip == u'B' ? Message{514}.Text() : CalismaTip == u'A' ? Message{515}.Text() : QString();
}

void TBaseAccountData::SwapCalismaTip()
{
    if (CalismaTip == u'A')
        CalismaTip = u'B';
    else if (CalismaTip == u'B')
        CalismaTip = u'A';
}

TBaseAccountData* TAccountManager::AddAccountData(const QString& code, const QString& name, QChar agm, QChar calismaTip)
{
    // A code that is already loaded keeps its first name, kind and type.
    if (TBaseAccountData* known = byCode_.value(code))
        return known;
    const auto make = [&](const QString& ownCode, const QString& ownName, QChar kind, QChar type) {
        // Each account is allocated on its own, so pointers to it stay valid when nodes_ grows.
        nodes_.push_back(std::make_unique<TBaseAccountData>(ownCode, ownName, kind, type));
        byCode_.insert(ownCode, nodes_.back().get());
        return nodes_.back().get();
    };
    if (agm == u'A')
        return make(code, name, agm, calismaTip);
    TBaseAccountData* parent = nullptr;
    if (agm == u'G') {
        // In a chart of more than three levels a group stands under the group before its last "-", so that choosing
        // that group chooses it too; one whose upper group the chart lacks stands under its main account.
        const qsizetype last = code.lastIndexOf('-');
        if (TBaseAccountData* upper = last < 0 ? nullptr : byCode_.value(code.left(last)); upper && upper->AGM == u'G')
            parent = upper;
        const QString ledger = code.section('-', 0, 0);
        if (!parent)
            parent = byCode_.value(ledger);
        // A group whose main account the chart lacks hangs under one that the grid does not show.
        if (!parent)
            parent = make(ledger, {}, u'A', QChar());
    } else if (agm == u'M') {
        // "100-01-001" stands under "100-01", whatever kind that account is.
        const qsizetype last = code.lastIndexOf('-');
        if (last < 0)
            return nullptr;
        parent = byCode_.value(code.left(last));
        if (!parent)
            return nullptr;
    } else {
        return nullptr;
    }
    // Made only once a parent is found, so a refused account leaves nothing in byCode_.
    TBaseAccountData* node = make(code, name, agm, calismaTip);
    parent->children.push_back(node);
    return node;
}

void TAccountManager::PrepareAccountData()
{
    if (loaded_)
        return;
    // The order by code puts "100" before "100-01", so parents are there when their children
    // arrive.
    for (const DbRow& row : Select("SELECT HESAP_KODU, HS_ADI, CALIS_TIP, AGM FROM MUPLAN ORDER BY HESAP_KODU")) {
        const QString agm = row["AGM"].AsString(), type = row["CALIS_TIP"].AsString();
        // An empty kind is read as a detail account and an empty type as "B".
        if (TBaseAccountData* node =
                AddAccountData(row["HESAP_KODU"].AsString(), row["HS_ADI"].AsString(),
                               agm.isEmpty() ? u'M' : agm.front(), type.isEmpty() ? u'B' : type.front()))
            if (std::ranges::find(shown_, node) == shown_.end())
                shown_.push_back(node);
    }
    loaded_ = true;
}

} // namespace tavelmor
