/*
 * Works out the declaration's totals in a single pass without keeping any state. The order of the
 * assignments matters, since the summary reads the page totals set above it.
 */
#include "declarations/withholding/muhsgk_amounts.h"

namespace tavelmor {

MuhSgkToplamlar HesaplaMuhSgkToplamlari(const MuhSgkGirdiler& in, int decimals)
{
    const auto shown = [decimals](Decimal value) { return value.Round(decimals); };
    MuhSgkToplamlar out;
    // Both operands of a subtraction or sum are rounded before the result is.
    out.toplamGayriSafi = shown(shown(in.gayrisafi) - in.damgaGayrisafi);
    out.toplamVergiKesinti = shown(shown(in.vergiKesinti) - in.damgaVergiKesinti);
    out.kanun5225 = shown(shown(in.kulturYatirimTerkin) + shown(in.kulturGirisimTerkin));
    out.kanun5746 = shown(in.argeTerkin);
    out.kanun4691 = shown(in.teknolojiTerkin);
    // What is left may be below 0, when the write-offs exceed the withholding.
    out.terkinSonrasiKalan = shown(out.toplamVergiKesinti - (out.kanun5225 + out.kanun5746 + out.kanun4691));
    out.mahsupToplam = shown(shown(in.kvk34) + shown(in.menkulKiymet) + shown(in.gvk33) + shown(in.mevduat));

    out.matrah = out.toplamGayriSafi;
    out.tahakkukEden = out.terkinSonrasiKalan;
    out.mahsup = out.mahsupToplam;
    out.tecilEdilecek = shown(in.serbestBolgeTecil);
    // With 500 accrued and 700 deducted this is -200, so nothing is to pay and 200 is refunded; at
    // 0 both are 0.
    const Decimal kalan = out.tahakkukEden - out.mahsup;
    out.odenecekVergi = kalan > Decimal() ? kalan : Decimal();
    out.iadeEdilecek = kalan < Decimal() ? -kalan : Decimal();
    out.odenecekDamgaVergisi = shown(in.damgaVergisi);
    return out;
}

} // namespace tavelmor
