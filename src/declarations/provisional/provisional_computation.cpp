#include "declarations/provisional/provisional_computation.h"

#include "core/lib/conversions.h"
#include "declarations/provisional/provisional_rows.h"

namespace tavelmor {
namespace {

/// The general rate of the provisional tax, in percent.
const Decimal kGenelOran(15);
/// The stamp duty of the declaration itself, and of each business-account summary and self-employment row.
const Decimal kDamgaVergisi(665);
const Decimal kSatirDamgaVergisi = 247.4_d;

class Hesap {
public:
    explicit Hesap(GeciciVergiAlanlari& alanlar) : alanlar_(alanlar) {}

    Decimal operator()(const char* field) const { return SafeStrToFloat(alanlar_.Text(field)); }
    void Set(const char* field, Decimal value) { alanlar_.SetText(field, alanlar_.Formatted(value)); }
    /// The value when it is above 0, else 0.
    void SetPositive(const char* field, Decimal value) { Set(field, value > Decimal() ? value : Decimal()); }
    void Copy(const char* field, const char* from) { alanlar_.SetText(field, alanlar_.Text(from)); }
    int Rows(const char* grid) const { return alanlar_.RowCount(grid); }

private:
    GeciciVergiAlanlari& alanlar_;
};

} // namespace

void CalculateMatrahBildirimi(GeciciVergiAlanlari& alanlar)
{
    using namespace gecici;
    Hesap h(alanlar);
    h.SetPositive(KalanTicariKazanc, h(TicariKar) - h(YatirimIndirimi));
    h.Set(KarToplami, h(KalanTicariKazanc) + h(SerbestMeslekKar));
    h.Set(ZararToplami, h(TicariZarar) + h(SerbestMeslekZarar));
    h.SetPositive(Zarar, h(ZararToplami) - h(KarToplami));
    h.SetPositive(Kar, h(KarToplami) - h(ZararToplami));
    h.SetPositive(IndirimeEsasTutar, h(Kar) - h(GecmisYilZararlari));
    h.Copy(DonemZarari, Zarar);
    h.SetPositive(GeciciVergiMatrahi, h(IndirimeEsasTutar) - h(IndirimToplami));
    h.SetPositive(GenelOranMatrahi, h(GeciciVergiMatrahi) - h(IndirimliMatrah));
    CalculateVergiBildirimi(alanlar);
}

void CalculateVergiBildirimi(GeciciVergiAlanlari& alanlar)
{
    using namespace gecici;
    Hesap h(alanlar);
    h.Set(HasilatEsasliMatrah, Decimal::MulDiv(h(HasilatEsasliKazanc), 1, 10));
    h.Set(VergiMatrahi, h(HasilatEsasliMatrah) + h(GeciciVergiMatrahi));
    // The reduced-rate part, and the general rate on what is left of the base; a base wholly at the reduced rate
    // leaves nothing at the general rate.
    const Decimal genel = h(GenelOranMatrahi);
    h.Set(HesaplananVergi, Decimal::MulDiv(h(IndirimliMatrah), h(IndirimliOran), 100) +
                               (genel > Decimal() ? Decimal::MulDiv(genel, kGenelOran, 100) : Decimal()));
    h.SetPositive(OdenmesiGereken, h(HesaplananVergi) - h(OncekiDonemVergisi));
    h.Set(MahsupTevkifatToplami, h(OncekiDonemVergisi) + h(MahsupTevkifat));
    h.SetPositive(Odenecek, h(HesaplananVergi) - h(MahsupTevkifatToplami));
    h.SetPositive(DevredenTevkifat, h(MahsupTevkifat) - h(OdenmesiGereken));
    h.Copy(DevredenVergi, h(HesaplananVergi) > h(OncekiDonemVergisi) ? HesaplananVergi : OncekiDonemVergisi);
    const int satirlar = h.Rows(IsletmeHesabi) + h.Rows(SerbestMeslek);
    h.Set(DamgaVergisi, kDamgaVergisi + kSatirDamgaVergisi * Decimal(satirlar));
}

} // namespace tavelmor
