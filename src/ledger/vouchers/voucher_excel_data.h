#pragma once

#include "ui/excel/import_row.h"

namespace tavelmor {

/// One voucher line of a spreadsheet. Rows that follow each other with the same number, and a date in the same month,
/// are one voucher.
struct TTavYevExcelData : TFormExcelData {
    int YilKod = 0;
    int AyKod = 0;
    QString FisNo;
    QString FisTip;
    QDate FisTarih;
    int Sira = 0;
    QString HesapKodu;
    QString BA;
    QString Aciklama1;
    QString Aciklama2;
    QDate EvrakTarih;
    QString RefKod;
    QString ProjeKodu;
    Decimal Miktar;
    Decimal Tutar;
    Decimal FirmaDovTut;
    int DovTip = 0;
    Decimal DovTut;
    QString Aciklama3;
    QString KaynakBelgeTuru;
    QString KaynakBelgeNo;
    QDate KaynakBelgeTarih;
    QString KaynakOdemeTur;
    QDate KaynakDovKurTarih;
    QString KaynakDovKur;

    static ImportColumns Columns();
};

/// The IFRS amount comes in `DovTut`; there is no other amount, and no rate.
struct TTavYevUFRSExcelData : TTavYevExcelData {
    static ImportColumns Columns();
};

} // namespace tavelmor
