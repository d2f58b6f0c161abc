#pragma once

// The arithmetic of the withholding declaration's pages: the totals of "Vergiye Tabi İşlemler" and the summary
// "Tahakkuka Esas İcmal Cetveli", from the grids' sums and the entered deductions. Each result is rounded as the page
// shows it, and the next one reads the rounded figure, as a reader of the page would.

#include "platform/decimal.h"

namespace tavelmor {

/// What the pages' totals are worked out from.
struct MuhSgkGirdiler {
    /// The sums of the tax-base grid, and the same over its rows of the stamp-duty kinds 301, 302 and 303, which
    /// the totals leave out.
    Decimal gayrisafi;
    Decimal vergiKesinti;
    Decimal damgaGayrisafi;
    Decimal damgaVergiKesinti;
    /// The write-offs of the culture certificates (investment, venture), of R&D and of the technology zones.
    Decimal kulturYatirimTerkin;
    Decimal kulturGirisimTerkin;
    Decimal argeTerkin;
    Decimal teknolojiTerkin;
    /// The entered deductions, and the stamp duty on the withholding, which is not one of them.
    Decimal kvk34;
    Decimal menkulKiymet;
    Decimal gvk33;
    Decimal mevduat;
    Decimal damgaVergisi;
    /// The free-zone withholding that is deferred.
    Decimal serbestBolgeTecil;
};

struct MuhSgkToplamlar {
    Decimal toplamGayriSafi;
    Decimal toplamVergiKesinti;
    Decimal kanun5225;
    Decimal kanun5746;
    Decimal kanun4691;
    Decimal terkinSonrasiKalan;
    Decimal mahsupToplam;
    // The summary.
    Decimal matrah;
    Decimal tahakkukEden;
    Decimal mahsup;
    Decimal tecilEdilecek;
    Decimal odenecekVergi;
    Decimal iadeEdilecek;
    Decimal odenecekDamgaVergisi;
};

/// The totals with `decimals` places: the tax to pay is what accrued less the deductions when that is above 0, the
/// refund what the deductions exceed it by.
MuhSgkToplamlar HesaplaMuhSgkToplamlari(const MuhSgkGirdiler& girdiler, int decimals);

} // namespace tavelmor
