/*
 * Flattens a posting line into the numbered values of a kernel record, which the list creates and
 * owns.
 */
#include "ledger/posting/kernel_records.h"

namespace tavelmor {

void AddAccountRecordToList(IAccountRecordList& list, const Enteg_rec& line)
{
    // The place in this array is the position passed to Set, so an entry added or moved shifts all
    // behind it: MGecDK goes to 1, Tarih to 3 and Yedek9 to 24.
    const Variant values[] = {
        0,
        line.MGecDK,
        line.Ks_Kod,
        line.Tarih,
        line.Kod,
        line.Aciklama,
        line.Miktar,
        line.Tutar,
        line.Kull_Id,
        line.EvrakTarihi,
        line.TavRefKod,
        line.RefKod,
        line.EntegrefKey,
        static_cast<int>(line.KayitTipi),
        line.Doviz_Tipi,
        line.DovTut,
        line.Update_kodu,
        line.modulchoice,
        line.yontem,
        line.yedek,
        line.proje_kodu,
        line.yedek1,
        line.VadeGunu,
        line.Yedek5,
        line.Yedek9,
    };
    IAccountRecord& record = list.Add();
    for (int position = 0; const Variant& value : values)
        record.Set(position++, value);
}

} // namespace tavelmor
