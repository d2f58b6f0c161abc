#pragma once

// Account codes in the company's level structure, and what the chart says about one.

#include <QString>

namespace tavelmor {

/// AGM. Only a detail account takes lines.
enum class AccountLevel : char { Main = 'A', Group = 'G', Detail = 'M' };

/// Whether the code fits the levels. One typed without "-" gets them: 10001001 becomes 100-01-001.
bool HesapKoduFormatla(QString& code);
/// Whether the code is one the chart may hold: one with its "-" stands as written, since an account opened before
/// the levels were changed keeps its code, which the levels may no longer write; one without is formatted first.
bool AccountCodeAsKept(QString& code);
/// Whether the code is a detail account; `name` is then its name, else empty. One typed without "-" is formatted
/// first; one with them is looked up as it stands, since an account keeps its code when the levels change. With
/// `checkCalisBag` an account that follows the current accounts is refused, and the user told so.
bool HesapKoduKontrol(QString& code, QString& name, bool checkCalisBag = false);
/// The same for an account of any level.
bool HesapAdiGetir(QString& code, QString& name);
/// Whether the chart has exactly this code as a detail account.
bool IsDetailAccount(const QString& code);
/// The same, read where a line is about to be written and its row held until the caller's transaction ends, so that
/// no other station turns the account into a group account or deletes it before the line stands.
bool HoldDetailAccount(const QString& code);

struct AccountNameAndUnit {
    QString name;
    QString unit;
};

/// Both are empty for an unknown code.
AccountNameAndUnit HesapAdiBirimGetir(const QString& code, bool firstLanguage = true);
/// The account's type letter; empty for an unknown code.
QString HsBlkzGetir(const QString& code);
/// Whether the code has its "-" where the mask ("999-99-999") has them, and ends where a level does.
bool HesapKoduAyracUyumlu(const QString& code, const QString& mask);

/// The code before the last "-"; empty for a main account.
QString ParentAccountCode(const QString& code);

struct UpperAccount {
    bool isDetail = false;
    /// True also for a main account, which needs none.
    bool exists = false;
    bool codeIsMain = false;
};

UpperAccount UstHesapBilgisi(const QString& code);

/// The account that takes the inflation difference of this one: its own, else its main account's, else itself.
QString EnfFarkHesapKodu(const QString& code);
/// The same as an expression of the SQL `code` (a column or a cast parameter), for a statement over many accounts.
QString EnfFarkHesapKoduSql(const QString& code);
bool StokHesDegHesabiMi(const QString& code);
/// The account that documents of the transaction type post to in place of this one.
QString ConvertIslemHesKodu(const QString& code, const QString& transactionType);

/// Adds the accounts and groups that the other company lacks; those it has stay as they are.
void HesapPlaniKopyala(const QString& targetCompany);

} // namespace tavelmor
