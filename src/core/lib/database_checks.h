#pragma once

// Small questions to the company's and the shared database that many programs ask.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace tavelmor {

/// Empty for a module or a program that is not known.
QString GetCachedModulAdi(int module);
QString GetCachedProgramAdi(int module, int program);

/// The branch's first cash register; "00" when it has none.
QString GetIlkKasaKodu();
/// 1 for SQL Server 8 up to 10 for version 16; 0 for any other server.
int GetSqlServerVersionIndex();
/// A table of the shared database.
QString SystemDbTableName(const QString& table);
/// The user's number in the single sign-on; -1 when the user has no row.
int GetSSOUserId();

/// Whether the deleted documents of that program, or with -1 of any of the module's, are kept for restoring.
bool SilinenKayitTakipAktif(int module, int program = -1);
/// Whether a current account may not be used in that program. `strict` also minds the lock for invoices.
bool CariKilitliMi(const QString& code, int module, int program, bool strict);

struct RefProje {
    QString referenceCode;
    QString projectCode;
};
/// The codes that are offered for a current account, which is the third key. An empty key in TBLREFPROJE fits any.
RefProje RefProjeGetir(const QString& first, const QString& second, const QString& account);

/// Where the books of the fiscal year before are.
struct PreviousYear {
    /// That year was closed without a carry-over, so it lies in this company.
    bool inThisCompany = false;
    /// Otherwise the company that was carried over into this one; empty when there is none.
    QString company;
};
/// For the fiscal year that holds `date`, by default the work date.
PreviousYear DevirSirketiBul(QDate date = {});

/// The company that this one was carried over into, which keeps the years from its own company year on.
struct NextYearsCompany {
    QString company;
    int year = 0;
};
/// None while no later company was carried over from this one.
std::optional<NextYearsCompany> DevredilenSirket();

/// A binary column of the first row of a SELECT. Nothing, or false, when there is no row or anything fails.
std::optional<QByteArray> ReadBlobField(const QString& select, const QString& field);
bool WriteBlobField(const QString& select, const QString& field, const QByteArray& bytes);

} // namespace tavelmor
