#include "core/lib/user_list.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"

#include <algorithm>
#include <mutex>

namespace tavelmor {
namespace {

template <class Matches>
TKullanP* FindIn(std::deque<TKullanP>& list, Matches matches)
{
    const auto found = std::find_if(list.begin(), list.end(), matches);
    return found == list.end() ? nullptr : &*found;
}

struct UserNames {
    std::mutex mutex;
    QHash<int, QString> byNumber;
};

} // namespace

TKullanpTip TKullanP::Tip() const
{
    return KULLANICI_NO > 0 ? ktUser : ktGroup;
}

TKullanPEngine::TKullanPEngine(const Options& options) : options_(options)
{
    if (options.dataPrepared)
        Switch(ktUser);
}

void TKullanPEngine::Switch(TKullanpTip tip)
{
    List.clear();
    Tip = tip;
    Load(tip);
}

void TKullanPEngine::SelectAll(bool selected)
{
    for (TKullanP& entry : List)
        entry.SECIM = selected;
}

bool TKullanPEngine::CheckControl() const
{
    return std::ranges::any_of(List, &TKullanP::SECIM);
}

TKullanP* TKullanPEngine::FindUserBySSOUserId(int id)
{
    return FindIn(List, [&](const TKullanP& entry) { return entry.SSOUSERID == id; });
}

TKullanP* TKullanPEngine::FindUserByKovrelUserName(const QString& name)
{
    return FindIn(List, [&](const TKullanP& entry) { return entry.KULLANICI_ISIM == name; });
}

TKullanP* TKullanPEngine::FindUserByKovrelUserName(TKullanpTip tip, const QString& name)
{
    if (!options_.dataPrepared && !FindUserByKovrelUserName(name))
        Load(tip, " AND KULLANICI_ISIM = :isim", {{"isim", name}});
    return FindUserByKovrelUserName(name);
}

TKullanP* TKullanPEngine::FindUserByKulNo(TKullanpTip tip, int number, const QString& branch)
{
    const auto matches = [&](const TKullanP& entry) {
        return entry.KULLANICI_NO == number && (branch.isEmpty() || DBSameText(entry.SUBEISYERI, branch));
    };
    if (!options_.dataPrepared && !FindIn(List, matches)) {
        const bool byPerson = tip == ktUser && !options_.perBranch;
        QString filter = byPerson ? " AND SSOUSERID = :no" : " AND KULLANICI_NO = :no";
        if (!branch.isEmpty())
            filter += " AND " + Session().GetLogicalSegmentName() + " = " + SQLQuotedStr(branch);
        Load(tip, filter, {{"no", number}});
    }
    return FindIn(List, matches);
}

QList<TKullanP*> TKullanPEngine::GetUsersByGrupId(const QString& group)
{
    QList<TKullanP*> members;
    for (TKullanP& entry : List) {
        if (entry.GRUPKODU == group)
            members << &entry;
    }
    return members;
}

QString TKullanPEngine::GetGrupKodById(int number)
{
    return SelectValue("SELECT KULLANICI_ISIM FROM KULLANP WHERE KULLANICI_NO = :no", {{"no", number}}).AsString();
}

void TKullanPEngine::Load(TKullanpTip tip, const QString& filter, const Params& params)
{
    if (tip != Tip)
        List.clear();
    for (const DbRow& row : Select(Statement(tip, filter), params)) {
        const auto detail = [&](const char* column) { return row.Has(column) ? row[column].AsString() : QString(); };
        List.push_back({
            .KULLANICI_NO = row["KULLANICI_NO"].AsInteger(),
            .KULLANICI_ISIM = row["KULLANICI_ISIM"].AsString(),
            .ISIM_SOYAD = row["ISIM_SOYAD"].AsString(),
            .GRUPKODU = row["GRUP_KODU"].AsString(),
            .SSOUSERID = row["SSOUSERID"].AsInteger(),
            .GRUP_ISIM = detail("GRUP_ISIM"),
            .EMAIL = detail("EMAIL"),
            .CEPTEL = detail("CEPTEL"),
            .SUBEISYERI = detail("SUBEISYERI"),
        });
    }
}

QString TKullanPEngine::Statement(TKullanpTip tip, const QString& filter) const
{
    const bool ownBranch =
        options_.branches == skutNone ? options_.perBranch : options_.branches == skutUseSubeKoduRestriction;
    const QString where = " WHERE 1 = 1" + filter + (ownBranch ? " AND" + Session().WhereXValue() : "");
    const QString branch = options_.perBranch ? ", " + Session().GetLogicalSegmentName() + " SUBEISYERI" : "";
    const QString names = "KULLANICI_ISIM, ISIM_SOYAD, SSOUSERID";
    const QString person = names + (options_.lookUpExUsage ? "" : ", EMAIL, GRUP_ISIM, CEPTEL");
    // People pick a user or a group by the name, in the order in which a Turkish reader looks for it.
    const QString order = " ORDER BY " + TurkishOrderSQL("KULLANICI_ISIM");

    if (tip == ktGroup) {
        return "SELECT KULLANICI_NO, GRUPKODU GRUP_KODU, " + names + branch + " FROM KULLANP" + where +
               " AND KULLANICI_NO < -1" + order;
    }
    if (options_.perBranch)
        return "SELECT KULLANICI_NO, GRUP_KODU, " + person + branch + " FROM REHKULLANP" + where + order;
    return "SELECT SSOUSERID KULLANICI_NO, 0 GRUP_KODU, " + person + " FROM REHKULLANPALL" + where + " GROUP BY " +
           person + order;
}

QString GetKullaniciIsim(int number)
{
    if (number < 0)
        return {};
    auto& names = Session().Owned<UserNames>();
    const std::lock_guard lock(names.mutex);
    if (!names.byNumber.contains(number)) {
        if (const DbRow row =
                SelectRow("SELECT KULLANICI_ISIM FROM KULLANP WHERE KULLANICI_NO = :no AND" + Session().WhereXValue(),
                          {{"no", number}}))
            names.byNumber.insert(number, row[0].AsString());
    }
    return names.byNumber.value(number);
}

} // namespace tavelmor
