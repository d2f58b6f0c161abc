#pragma once

#include "core/db/params.h"

#include <QList>
#include <QString>

#include <deque>

namespace tavelmor {

enum TKullanpTip { ktUser, ktGroup };
enum TSubeKoduUsageType { skutNone, skutUseSubeKoduRestriction, skutDontUseSubeKoduRestriction };

/// A user, or with a negative number a group.
struct TKullanP {
    bool SECIM = false; ///< The mark of the window that picks.
    int KULLANICI_NO = 0;
    QString KULLANICI_ISIM;
    QString ISIM_SOYAD;
    QString GRUPKODU;
    int SSOUSERID = 0;
    QString GRUP_ISIM;
    QString EMAIL;
    QString CEPTEL;
    QString SUBEISYERI; ///< The branch.

    TKullanpTip Tip() const;
};

/// The users or the groups, by name, for windows that pick among them. What the finds return stays valid until the
/// list is emptied or switched.
class TKullanPEngine {
public:
    struct Options {
        /// A row for each branch of a user. Otherwise a person is listed once, under the single-sign-on number.
        bool perBranch = true;
        /// Loads all users at once; the finds then never read again.
        bool dataPrepared = true;
        /// For the lookup list: no e-mail, group name or telephone.
        bool lookUpExUsage = false;
        /// `skutNone` keeps to the session's branch when `perBranch`.
        TSubeKoduUsageType branches = skutNone;
    };

    explicit TKullanPEngine(const Options& options);

    /// Replaces the list by all entries of that kind.
    void Switch(TKullanpTip tip);
    void SelectAll(bool selected);
    /// Whether anything is selected.
    bool CheckControl() const;

    TKullanP* FindUserBySSOUserId(int id);
    TKullanP* FindUserByKovrelUserName(const QString& name);
    /// These two read what the list lacks, unless it was prepared.
    TKullanP* FindUserByKovrelUserName(TKullanpTip tip, const QString& name);
    TKullanP* FindUserByKulNo(TKullanpTip tip, int number, const QString& branch = {});
    QList<TKullanP*> GetUsersByGrupId(const QString& group);
    /// The name of a group or user; empty when there is none.
    static QString GetGrupKodById(int number);

    std::deque<TKullanP> List;
    TKullanpTip Tip = ktUser;

private:
    void Load(TKullanpTip tip, const QString& filter = {}, const Params& params = {});
    QString Statement(TKullanpTip tip, const QString& filter) const;

    Options options_;
};

/// The name of a user of the session's branch, read once per login; empty when there is none.
QString GetKullaniciIsim(int number);

} // namespace tavelmor
