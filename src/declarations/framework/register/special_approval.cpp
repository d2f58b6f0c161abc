#include "declarations/framework/register/special_approval.h"

namespace tavelmor {

const std::array<const char*, kCezaiIslemCount> kCezaiIslemAdlari = {
    "KSS_1", "KSS_DUZELTME_1", "KSS_2", "PIS_1", "PIS_2", "IZAH_1", "IZAH_2", "IZAH_DUZELTME_1"};

namespace {

/// Enables a box and, when it may not stay ticked, unticks it.
void Set(SpecialApproval::Box& box, bool enabled, bool untick)
{
    box.enabled = enabled;
    if (untick)
        box.checked = false;
}

} // namespace

SpecialApproval SpecialApproval::FromRow(bool kanSurGec, bool pisTal, bool izah, bool ihtKay, bool duzeltme, int mask)
{
    SpecialApproval group;
    group.kanSurGec.checked = kanSurGec;
    group.pisTal.checked = pisTal;
    group.izah.checked = izah;
    group.ihtKay.checked = ihtKay;
    group.duzeltme.checked = duzeltme;

    const bool enabledBy[kCezaiIslemCount] = {kanSurGec, duzeltme && kanSurGec, kanSurGec, pisTal, pisTal, izah,
                                              izah,      duzeltme && izah};
    for (int bit = 0; bit < kCezaiIslemCount; ++bit)
        group.items[bit] = {.checked = bool(unsigned(mask) >> bit & 1u), .enabled = enabledBy[bit]};

    group.gerekceEnabled = izah || ihtKay;
    group.gerekceLabelEnabled = true;
    group.izahFieldsEnabled = izah;
    group.duzeltmeAciklamaEnabled = duzeltme;
    group.kanSurGec.enabled = !izah && !pisTal;
    group.pisTal.enabled = !izah && !kanSurGec;
    group.izah.enabled = !kanSurGec && !pisTal;
    group.ihtKay.enabled = kanSurGec;
    return group;
}

void SpecialApproval::StartRule()
{
    clearRefNo = clearGerekce = clearDuzeltmeAciklama = false;
}

void SpecialApproval::SetItems(CezaiIslem first, CezaiIslem second, bool enabled)
{
    Set(Item(first), enabled, !enabled);
    Set(Item(second), enabled, !enabled);
}

void SpecialApproval::ObjectionFollowsLegalPeriod()
{
    const bool objected = ihtKay.checked;
    Set(ihtKay, kanSurGec.checked, !kanSurGec.checked);
    // An objection that goes takes its reason with it, as unticking it does: kept, the reason would be sent as that
    // of the way of filing ticked next. An explanation has a reason of its own.
    if (objected && !ihtKay.checked && !izah.checked) {
        gerekceEnabled = false;
        clearGerekce = true;
    }
}

void SpecialApproval::CorrectionRule()
{
    const bool d = duzeltme.checked;
    duzeltmeAciklamaEnabled = d;
    if (!d)
        clearDuzeltmeAciklama = true;
    const bool afterLegalPeriod = d && kanSurGec.checked;
    Set(Item(CezaiIslem::KSS_DUZELTME_1), afterLegalPeriod, !afterLegalPeriod);
    const bool explained = d && izah.checked;
    Set(Item(CezaiIslem::IZAH_DUZELTME_1), explained, !explained);
}

void SpecialApproval::KanSurGecClicked()
{
    StartRule();
    const bool k = kanSurGec.checked;
    Set(pisTal, !k, true);
    Set(izah, !k, true);
    ObjectionFollowsLegalPeriod();
    SetItems(CezaiIslem::KSS_1, CezaiIslem::KSS_2, k);
    CorrectionRule();
}

void SpecialApproval::PisTalClicked()
{
    StartRule();
    const bool p = pisTal.checked;
    Set(kanSurGec, !p, true);
    Set(izah, !p, p);
    ObjectionFollowsLegalPeriod();
    SetItems(CezaiIslem::PIS_1, CezaiIslem::PIS_2, p);
    CorrectionRule();
}

void SpecialApproval::IzahClicked()
{
    StartRule();
    const bool i = izah.checked;
    gerekceEnabled = gerekceLabelEnabled = izahFieldsEnabled = i;
    if (!i)
        clearRefNo = clearGerekce = true;
    Set(kanSurGec, !i, true);
    Set(pisTal, !i, false);
    ObjectionFollowsLegalPeriod();
    SetItems(CezaiIslem::IZAH_1, CezaiIslem::IZAH_2, i);
    CorrectionRule();
}

void SpecialApproval::IhtKayClicked()
{
    StartRule();
    if (ihtKay.checked) {
        gerekceEnabled = gerekceLabelEnabled = true;
        return;
    }
    gerekceEnabled = false;
    gerekceLabelEnabled = true;
    clearGerekce = true;
}

void SpecialApproval::DuzeltmeClicked()
{
    StartRule();
    CorrectionRule();
}

int SpecialApproval::Mask() const
{
    unsigned mask = 0;
    for (int bit = 0; bit < kCezaiIslemCount; ++bit)
        mask |= unsigned(items[bit].checked) << bit;
    return int(mask);
}

} // namespace tavelmor
