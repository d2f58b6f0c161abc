/*
 * Keeps the fixed texts and numbers of both forms in one constant table and hands out references
 * into it.
 */
#include "ledger/bforms/bform_sides.h"

namespace tavelmor {

namespace {

const BFormSide kSides[] = {
    {TBFormType::bftPurchase, "A", "2", "1", "1111111111", "3333333333",
     "Muhtelif Satıcılar (7143 sayılı Kanun Madde 6/1)", "FORMBA_8", "alisBildirimi", "ba", "toplamAlimBedeli",
     "B form alış bilgileri için dosya adını giriniz.", "B Formu Alış Listesi", "B Formu Alış Belge Detayları"},
    {TBFormType::bftSale, "S", "1", "2", "2222222222", "4444444444", "Muhtelif Alıcılar (7143 sayılı Kanun Madde 6/2)",
     "FORMBS_8", "satisBildirimi", "bs", "toplamSatisBedeli", "B form satış bilgileri için dosya adını giriniz.",
     "B Formu Satış Listesi", "B Formu Satış Belge Detayları"},
};

} // namespace

const BFormSide& SideOf(TBFormType type)
{
    // Both lookups go by position, so the purchase row must stay first.
    return kSides[type == TBFormType::bftPurchase ? 0 : 1];
}

const BFormSide& SideOfLetter(const QString& letter)
{
    // Only an exact "S" gives the sales row; an empty or unknown letter gives the purchase row.
    return kSides[letter == "S" ? 1 : 0];
}

} // namespace tavelmor
