#pragma once

// New accounts from a text file of fixed-width lines:
//
//     PLAN
//     name of the import, kept in the first extra field of every new account
//     number of account lines
//     account lines: code, level, name, foreign name, group, kind, working side, valued in currency, monetary,
//     way of valuation
//
// Each new account is written on its own; accounts that exist are left as they are, and faulty lines are listed.

#include <QDate>
#include <QStringList>

#include <optional>

namespace tavelmor {

struct MuPlanRec {
    QString HesapKodu;
    QString Agm;
    QString HS_Adi;
    QString Hs_Yd_Adi;
    QString Hs_GrKod;
    QString Hs_Blkz;
    QString Calis_Tip;
    QString CALIS_BAG = "H";
    QString Dovizlimi = "H";
    QString DovizKontrol = "H";
    int Doviz_Tipi = 0;
    QString HesaplamaTuru;
    QString Yedek5;
    QString Yedek6;
    QString Update_Kodu = "X";
    QString KayitYapanKul;
    QDate KayitTarihi;
};

/// One account line, numbered in the file from 1; each field that fails adds its line to `errors`. A main account ("A")
/// is one of the chart's first level, and an account of the first level is a main account.
std::optional<MuPlanRec> ParseChartLine(const QString& line, int number, QStringList& errors);

/// The owner of the accounts that an import adds; -1 is common to all.
struct ChartOwner {
    int unit = -1;
    int branch = -1;
};

/// Writes the account with its group and its extra fields in a transaction of its own, and returns false, writing
/// nothing, for an account that exists in any business unit or branch. A group that exists is left as it is. A name
/// longer than its field is cut to it. An account below a detail account, or a detail account above accounts of the
/// chart, is not written either, and adds its line (numbered as in `ParseChartLine`) to `errors`: only a detail
/// account takes lines, and an account's lines count in those above it. Nor is an account whose main account the chart
/// lacks: its lines would count in no main account.
bool InsertImportedAccount(const MuPlanRec& account, const ChartOwner& owner, const QString& importName, int number,
                           QStringList& errors);

} // namespace tavelmor
