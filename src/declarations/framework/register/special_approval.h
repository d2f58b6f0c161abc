#pragma once

// How a declaration is filed outside the ordinary course: after the legal period, with a repentance request, with an
// explanation, under objection or as a correction, and which penalty procedures apply. The rules tie the boxes
// together: at most one of the first three, objection only after the legal period, and each penalty item only while
// the boxes it belongs to are ticked. They work on this plain state, which the register's group mirrors.

#include <array>

namespace tavelmor {

/// The penalty procedure items, by their bit in CEZAIISLEMTUR.
enum class CezaiIslem { KSS_1, KSS_DUZELTME_1, KSS_2, PIS_1, PIS_2, IZAH_1, IZAH_2, IZAH_DUZELTME_1 };
inline constexpr int kCezaiIslemCount = 8;
/// Their names, which are also what the list shows.
extern const std::array<const char*, kCezaiIslemCount> kCezaiIslemAdlari;

struct SpecialApproval {
    struct Box {
        bool checked = false;
        bool enabled = true;
        friend bool operator==(const Box&, const Box&) = default;
    };

    Box kanSurGec, pisTal, izah, ihtKay, duzeltme;
    std::array<Box, kCezaiIslemCount> items{};
    /// The reason, and its label.
    bool gerekceEnabled = false;
    bool gerekceLabelEnabled = false;
    /// The reference number and the notification date, with their labels.
    bool izahFieldsEnabled = false;
    /// The explanation of the correction.
    bool duzeltmeAciklamaEnabled = false;

    /// What a rule empties; the register empties the control and its column.
    bool clearRefNo = false;
    bool clearGerekce = false;
    bool clearDuzeltmeAciklama = false;

    /// The group as a stored row shows it: the five flags and the mask of the items.
    static SpecialApproval FromRow(bool kanSurGec, bool pisTal, bool izah, bool ihtKay, bool duzeltme, int mask);

    /// The rules of a click, with the box's new check already in place. Each clears the `clear...` flags first.
    void KanSurGecClicked();
    void PisTalClicked();
    void IzahClicked();
    void IhtKayClicked();
    void DuzeltmeClicked();

    /// Bit i set when item i is ticked.
    int Mask() const;
    Box& Item(CezaiIslem item) { return items[int(item)]; }
    const Box& Item(CezaiIslem item) const { return items[int(item)]; }

private:
    void StartRule();
    /// The correction's explanation and the two correction items follow the correction box.
    void CorrectionRule();
    /// Objection is possible only after the legal period.
    void ObjectionFollowsLegalPeriod();
    void SetItems(CezaiIslem first, CezaiIslem second, bool enabled);
};

} // namespace tavelmor
