/*
 * Declares the sorting page, whose levels live in the referenced Criteria while the title,
 * cumulative and count choices live in its own controls. Call Refresh when fields or levels change
 * elsewhere, and before RestoreOptions, which looks up the title among the filled items.
 */
#pragma once

#include "reporting/parameters/criteria.h"
#include "reporting/result/report_layout.h"
#include "ui/controls/controls.h"
#include "ui/controls/list_box.h"

namespace tavelmor {

/// Edits the sort levels of a report's criteria, and how their groups are totalled. A choice holds as soon as it is
/// made.
class TSiralamaPage : public TFrame {
public:
    explicit TSiralamaPage(Criteria& criteria);

    void Refresh();
    void MoveTo(ReportLayout& layout) const;
    QJsonObject SaveOptions() const;
    void RestoreOptions(const QJsonObject& options);

private:
    void AddLevel();
    void RemoveLevel();
    void ShowLevel();
    void StoreLevel();

    // Held by reference, so the Criteria must outlive the page.
    Criteria& criteria_;
    // True while ShowLevel fills the controls; StoreLevel then returns at once, so showing a level
    // does not overwrite it.
    bool showing_ = false;
    TListBox& OrderSahaLB = Add<TListBox>("OrderSahaLB", {.Lines = 7});
    TKovSpeedButton& IncBtn2 = Add<TKovSpeedButton>("IncBtn2", "Sıralamaya ekle", QString("go-next"));
    TKovSpeedButton& ExcBtn2 = Add<TKovSpeedButton>("ExcBtn2", "Sıralamadan çıkar", QString("go-previous"));
    TListBox& OrderLB = Add<TListBox>("OrderLB", {.Lines = 3});
    TRadioGroup& SiralamaRG = Add<TRadioGroup>("SiralamaRG", {.Items = {-1241, -1242}});
    TKovCheckBox& DegisTopCB = Add<TKovCheckBox>("DegisTopCB", "Değişimde toplam alınsın");
    TKovComboBox& BaslikSaha = Add<TKovComboBox>("BaslikSaha");
    TKovCheckBox& KumDokCB = Add<TKovCheckBox>("KumDokCB", "Kümülatif döküm");
    TKovCheckBox& KirKaySay = Add<TKovCheckBox>("KirKaySay", "Kırılımlarda kayıt sayısı");
};

} // namespace tavelmor
