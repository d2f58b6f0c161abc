/*
 * Checks the rules that tie a group of tick boxes together, with no window involved. A group is
 * built from stored flags and a bit mask; after that a click is always two steps, setting the box
 * and then running its rule. The rule works out which boxes and fields are enabled, unticks what
 * is no longer allowed, and raises a clear flag where a text has to be emptied. Three boxes,
 * kanSurGec, pisTal and izah, exclude one another, and the items, the objection and the correction
 * depend on them.
 */
#include "declarations/framework/register/special_approval.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using enum CezaiIslem;

/// Ticks or unticks a box as the user does, and runs its rule.
void Click(SpecialApproval& group, SpecialApproval::Box SpecialApproval::*box, void (SpecialApproval::*rule)(),
           bool checked)
{
    // A disabled box cannot be clicked, so the rule that should have enabled it is checked first.
    // On failure only this helper returns, with the box and its rule untouched. The box and the
    // rule passed in must belong together; nothing here checks that they do.
    ASSERT_TRUE((group.*box).enabled);
    (group.*box).checked = checked;
    (group.*rule)();
}

void KanSurGec(SpecialApproval& group, bool checked)
{
    Click(group, &SpecialApproval::kanSurGec, &SpecialApproval::KanSurGecClicked, checked);
}

TEST(SpecialApproval, AStoredRowShowsItsItemsAndWhatTheyAllow)
{
    // Bits 0 and 2: KSS_1 and KSS_2.
    const SpecialApproval group = SpecialApproval::FromRow(true, false, false, false, false, 5);
    EXPECT_TRUE(group.Item(KSS_1).checked);
    // Bit 1 belongs to this item, and 5 = 1 + 4 leaves it clear.
    EXPECT_FALSE(group.Item(KSS_DUZELTME_1).checked);
    EXPECT_TRUE(group.Item(KSS_2).checked);
    EXPECT_TRUE(group.Item(KSS_1).enabled);
    // Its way is ticked, but the correction, the last of the five flags, is not, and the item
    // needs both.
    EXPECT_FALSE(group.Item(KSS_DUZELTME_1).enabled);
    EXPECT_FALSE(group.Item(PIS_1).enabled);
    EXPECT_FALSE(group.pisTal.enabled);
    EXPECT_FALSE(group.izah.enabled);
    EXPECT_TRUE(group.ihtKay.enabled);
    // The mask is put together again from the ticked items, so a row that is read and not changed
    // gives back its number.
    EXPECT_EQ(group.Mask(), 5);

    // The third flag is the explanation and the fifth the correction.
    const SpecialApproval explained = SpecialApproval::FromRow(false, false, true, false, true, 0);
    EXPECT_TRUE(explained.izahFieldsEnabled);
    EXPECT_TRUE(explained.gerekceEnabled);
    EXPECT_TRUE(explained.duzeltmeAciklamaEnabled);
    EXPECT_TRUE(explained.Item(IZAH_DUZELTME_1).enabled);
    EXPECT_FALSE(explained.kanSurGec.enabled);
}

TEST(SpecialApproval, AfterTheLegalPeriodExcludesRepentanceAndExplanationAndAllowsObjection)
{
    // The correction is ticked from the start, so that its item is enabled as soon as the way is
    // chosen.
    SpecialApproval group = SpecialApproval::FromRow(false, false, false, false, true, 0);
    KanSurGec(group, true);
    EXPECT_FALSE(group.pisTal.enabled);
    EXPECT_FALSE(group.izah.enabled);
    EXPECT_TRUE(group.ihtKay.enabled);
    EXPECT_TRUE(group.Item(KSS_1).enabled);
    EXPECT_TRUE(group.Item(KSS_2).enabled);
    EXPECT_TRUE(group.Item(KSS_DUZELTME_1).enabled);

    group.ihtKay.checked = true;
    group.IhtKayClicked();
    EXPECT_TRUE(group.gerekceEnabled);
    for (const CezaiIslem item : {KSS_1, KSS_DUZELTME_1, KSS_2})
        group.Item(item).checked = true;
    // Setting `checked` is enough for an item to count: 1 + 2 + 4 = 7.
    EXPECT_EQ(group.Mask(), 7);

    // Unticking the way undoes everything below it: the objection and the three items are unticked
    // as well as disabled, so the mask falls back to 0 and no item of an abandoned way would be
    // stored.
    KanSurGec(group, false);
    EXPECT_FALSE(group.ihtKay.checked);
    EXPECT_FALSE(group.ihtKay.enabled);
    for (const CezaiIslem item : {KSS_1, KSS_DUZELTME_1, KSS_2}) {
        EXPECT_FALSE(group.Item(item).checked);
        EXPECT_FALSE(group.Item(item).enabled);
    }
    EXPECT_TRUE(group.pisTal.enabled);
    EXPECT_TRUE(group.izah.enabled);
    EXPECT_EQ(group.Mask(), 0);
}

TEST(SpecialApproval, AtMostOneOfTheThreeWaysCanBeTicked)
{
    SpecialApproval group = SpecialApproval::FromRow(false, false, false, false, false, 0);
    Click(group, &SpecialApproval::pisTal, &SpecialApproval::PisTalClicked, true);
    EXPECT_FALSE(group.kanSurGec.enabled);
    EXPECT_FALSE(group.izah.enabled);
    EXPECT_TRUE(group.Item(PIS_1).enabled);
    // The first way has to be unticked before the next one, which is disabled until then and would
    // fail the check in Click.
    Click(group, &SpecialApproval::pisTal, &SpecialApproval::PisTalClicked, false);
    Click(group, &SpecialApproval::izah, &SpecialApproval::IzahClicked, true);
    EXPECT_FALSE(group.kanSurGec.enabled);
    EXPECT_FALSE(group.pisTal.enabled);
    EXPECT_FALSE(group.pisTal.checked);
    EXPECT_TRUE(group.Item(IZAH_1).enabled);
    EXPECT_FALSE(group.Item(PIS_1).enabled);
}

TEST(SpecialApproval, UntickingTheExplanationEmptiesTheReferenceAndTheReasonButKeepsTheDate)
{
    // The enumerator's value is the number of the item's bit in the mask.
    SpecialApproval group = SpecialApproval::FromRow(false, false, true, false, false, 1 << int(IZAH_1));
    Click(group, &SpecialApproval::izah, &SpecialApproval::IzahClicked, false);
    EXPECT_TRUE(group.clearRefNo);
    EXPECT_TRUE(group.clearGerekce);
    EXPECT_FALSE(group.izahFieldsEnabled);
    EXPECT_FALSE(group.Item(IZAH_1).checked);
    EXPECT_TRUE(group.kanSurGec.enabled);
    // The notification date has no rule that empties it.
    Click(group, &SpecialApproval::izah, &SpecialApproval::IzahClicked, true);
    // A clear flag speaks for the last rule run only. If it stayed raised, ticking the explanation
    // again would empty the reference once more.
    EXPECT_FALSE(group.clearRefNo);
}

TEST(SpecialApproval, TheCorrectionItemsNeedTheCorrectionAndTheirWay)
{
    SpecialApproval group = SpecialApproval::FromRow(true, false, false, false, false, 0);
    EXPECT_FALSE(group.Item(KSS_DUZELTME_1).enabled);
    Click(group, &SpecialApproval::duzeltme, &SpecialApproval::DuzeltmeClicked, true);
    EXPECT_TRUE(group.Item(KSS_DUZELTME_1).enabled);
    // The correction enables the item of the ticked way and leaves the explanation's own
    // correction item disabled.
    EXPECT_FALSE(group.Item(IZAH_DUZELTME_1).enabled);
    EXPECT_TRUE(group.duzeltmeAciklamaEnabled);
    group.Item(KSS_DUZELTME_1).checked = true;

    Click(group, &SpecialApproval::duzeltme, &SpecialApproval::DuzeltmeClicked, false);
    EXPECT_FALSE(group.Item(KSS_DUZELTME_1).checked);
    EXPECT_TRUE(group.clearDuzeltmeAciklama);

    Click(group, &SpecialApproval::duzeltme, &SpecialApproval::DuzeltmeClicked, true);
    group.Item(KSS_DUZELTME_1).checked = true;
    // The correction stays ticked here, so losing the way is enough by itself to untick and
    // disable the item.
    KanSurGec(group, false);
    EXPECT_FALSE(group.Item(KSS_DUZELTME_1).checked);
    EXPECT_FALSE(group.Item(KSS_DUZELTME_1).enabled);
}

TEST(SpecialApproval, UntickingTheObjectionEmptiesTheReason)
{
    SpecialApproval group = SpecialApproval::FromRow(true, false, false, true, false, 0);
    EXPECT_TRUE(group.gerekceEnabled);
    Click(group, &SpecialApproval::ihtKay, &SpecialApproval::IhtKayClicked, false);
    EXPECT_FALSE(group.gerekceEnabled);
    // The label does not follow its field: it stays enabled while the field is disabled.
    EXPECT_TRUE(group.gerekceLabelEnabled);
    EXPECT_TRUE(group.clearGerekce);

    // Unticked with the legal period, the objection takes its reason too: kept, it would go to the authority as the
    // reason of a repentance request ticked next.
    group = SpecialApproval::FromRow(true, false, false, true, false, 0);
    KanSurGec(group, false);
    EXPECT_FALSE(group.ihtKay.checked);
    EXPECT_FALSE(group.gerekceEnabled);
    EXPECT_TRUE(group.clearGerekce);
    Click(group, &SpecialApproval::pisTal, &SpecialApproval::PisTalClicked, true);
    EXPECT_FALSE(group.gerekceEnabled);

    // Without an objection, the legal period has no reason to take.
    group = SpecialApproval::FromRow(true, false, false, false, false, 0);
    KanSurGec(group, false);
    EXPECT_FALSE(group.clearGerekce);
}

} // namespace
} // namespace tavelmor
