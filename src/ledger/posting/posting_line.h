#pragma once

// What a document of another module hands to a posting provider.

#include "core/session/connection_settings.h"
#include "ledger/posting/voucher.h"

#include <optional>

namespace tavelmor {

/// KAYITTIPI of a staged row.
enum class StagingState { New = 1, Reposted = 2, Cancelled = 3, RepostedWithoutRows = 4, Log = 5 };

/// One line of a posting. Start from `InitEntegRec`, and finish with `EntegRecTamamla`.
struct Enteg_rec {
    /// What the document moves: KA and KB cash, CA and CB a customer, SA and SB a supplier, DD anything else. The
    /// second letter is that account's side, and a positive line takes the other one; DD's positive lines are debits.
    QString MGecDK;
    QString Ks_Kod; ///< The cash register.
    QDate Tarih;
    QString Kod; ///< The account.
    QString Aciklama;
    Decimal Miktar;
    Decimal Tutar;
    int Kull_Id = 0;
    QDate EvrakTarihi;
    QString TavRefKod;
    QString RefKod; ///< The transaction type.
    /// Starts with the module's number, and names the document within it.
    QString EntegrefKey;
    StagingState KayitTipi = StagingState::New;
    int Doviz_Tipi = 0;
    Decimal DovTut;
    QString Update_kodu;
    QString modulchoice;
    QString yontem;
    QString yedek;
    QString proje_kodu;
    QString yedek1; ///< The second description.
    int VadeGunu = 0;
    int OnayNum = 0;
    QString OnayTipi; ///< "A" once approved.
    /// A receipt's line is for the branch `Yedek9`.
    bool Yedek5 = false;
    int Yedek9 = 0;
    int IslemSiraNo = 0;
    QString KayitSekli;
    QString GUID;
    QString CustomErrorDesc;
    std::optional<int> Sube_Kodu;

    QString Belge_No;
    QDate Belge_Tarih;
    QString Belge_Tipi;
    QString Odeme_Turu;
    QString KaynakDovKurBilgisi;
    /// The caller's own index.
    int SOURCELISTIND = 0;
};

/// The accounts and switches with which a provider posts.
struct PackAccountData {
    /// The counter accounts of customers' and suppliers' postings.
    QString cariheskod;
    QString saticiheskod;
    /// Takes a balancing debit that has no other account.
    QString yuvheskod;
    bool SubeliTav = false;
    int FirmaDovTipi = 0;
    /// The voucher's third description names the user.
    bool User_Sor = false;
    /// Leads the voucher numbers unless the books are kept per branch.
    int MerkezKodu = 0;
    /// Takes a balancing credit that has no other account.
    QString yuvalacakheskod;
};

/// Another company to post to.
struct Connect_Rec {
    TDataBaseType Db_Type = dtPostgreSQL;
    QString Db_Name;
    QString Db_UserName;
    QString Db_Password;
};

/// An approved line of the session's user and first cash register.
Enteg_rec InitEntegRec();
/// Marks it complete; without a document date it takes its own.
void EntegRecTamamla(Enteg_rec& line);
/// Cuts the texts to their columns, and drops a project where projects are not in use.
void Normalise(Enteg_rec& line);

/// Whether a positive amount under this posting code is a credit.
bool PositiveIsCredit(const QString& postingCode);
bool IsCashCode(const QString& postingCode);

/// How current accounts reach the books.
struct CariPostingRules {
    bool integrated = false;
    /// Off, all customers, or suppliers, post to the collective account.
    bool customerDetail = false;
    bool supplierDetail = false;
    QString customersAccount;
    QString suppliersAccount;
};

/// Sets the posting code of a current account's line for `side` ('A' or 'B'), and its account where that is the
/// collective one. Kinds 'M' and 'S' are suppliers. Returns whether the line can be posted.
bool SetCariMGecDK(QChar side, QChar kind, QString& account, QString& postingCode, const CariPostingRules& rules);

/// The start of an integration key: the module's number, by default the running one, in at least two digits.
QString SetEntegRefKeyModul(int modul = -1);

/// Finds a document's rows by their integration key. A key's own "_" and "%" stand for themselves, and a blank key
/// finds nothing.
/// A document's key as postings stored it before keys were cut by characters: its first 50 units, a character
/// outside the basic plane counting twice, and half of one at the end stored as a question mark. Those postings are
/// found by it.
QString FormerlyStoredKey(const QString& key);

struct KeySearch {
    QString key;
    /// Else the key is the start of those that are found.
    bool exact = false;

    /// A receipt's key with "_____" in place of its branch, which stands for any.
    bool AnyBranch() const;
    /// The condition on the column, which `ToParams` fills.
    QString Condition(const QString& column = "ENTEGREFKEY") const;
    /// The same on ENTEGREFKEY, and for a key of any branch only among the session's branch's rows.
    QString OwnBranchCondition() const;
    Params ToParams(const Params& more = {}) const;

private:
    /// Postings stored before keys were cut by characters hold a key that fills its column otherwise.
    bool StoredFormerlyOtherwise() const;
};

} // namespace tavelmor
