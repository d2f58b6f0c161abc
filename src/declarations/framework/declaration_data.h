#pragma once

#include "declarations/framework/declaration_types.h"

#include <QDate>
#include <QString>

namespace tavelmor {

class DbRow;

/// The expression, over a row of BEYANNAME, of who wrote it first and when.
QString BeyannameYazildi();
/// The expression, over a row of BEYANNAME, of what its figures are made for: the family, the version, the period,
/// whether the branches are included, and the payroll workplaces. A window's figures belong to the declaration only
/// while this stays as it read it.
QString BeyannameKapsami();

/// One declaration's identity, period, tax office, state and special-approval data: what the register hands to the
/// window of a declaration, which owns it from then on. A plain value; `FromRow` fills it from a row of BEYANNAME
/// (or of the register's view, which adds the tax office's name).
struct TBeyannameBaseData {
    QString BeyannameNo;
    TBeyannameTipi BeyannameTipi = TBeyannameTipi::btKDV1;
    QString Surum;
    int BasYil = 0;
    int BasAy = 0;
    int BitYil = 0;
    int BitAy = 0;
    /// The provisional-tax period 1 to 3; 0 or -1 for the other families.
    int Donem = 0;
    /// 0 monthly, 1 quarterly; for provisional tax 0 ordinary, 1 special.
    int DonemTipi = 0;
    QString VergiDairesiNo;
    QString VergiDairesiAdi;
    /// The version the declaration was last saved into, when that was another one than `Surum`.
    QString YeniSurum;
    /// The payroll company codes of the payroll-linked declarations.
    QString PersonelSirket;
    bool PersonelBaglantisi = false;
    int Durum = 0;
    QString BeyannameId;
    QString BeyannameGibDurum;
    bool DuzeltmeBeyan = false;
    QString DuzeltmeBeyanAcik;
    bool KanSurGec = false;
    bool PisTal = false;
    bool Izah = false;
    bool IhtKay = false;
    /// Bit i set: item i of the penalty procedure is ticked.
    int CezIslTur = 0;
    QDate TebTar;
    QString RefNo;
    QString Gerekce;
    /// The company's return made at the head office for all its branches ("Şubeler Dahil"), not for the session's
    /// branch alone.
    bool SubelerDahil = false;
    /// Who wrote the declaration's row first, and when, as `BeyannameYazildi` gives it: a declaration that another
    /// station registered anew under the number has another. Empty where the row was not read.
    QString Yazildi;
    /// What the declaration's figures are made for, as `BeyannameKapsami` gives it. Empty where the row was not read.
    QString Kapsam;

    /// From a row that has the columns of BEYANNAME; CLC_VERGIDAIRESIADI is read when the row has it.
    static TBeyannameBaseData FromRow(const DbRow& row);
    /// The row of that number; empty `BeyannameNo` when there is none.
    static TBeyannameBaseData Read(const QString& beyannameNo);

    TBeyannameDurum State() const { return static_cast<TBeyannameDurum>(Durum); }
    /// The first day of the first month of the period.
    QDate GetBasTar() const;
    /// The last day of the last month of the period.
    QDate GetBitTar() const;
};

} // namespace tavelmor
