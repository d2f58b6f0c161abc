#pragma once

#include "ui/controls/controls.h"

#include <QJsonArray>

namespace tavelmor {

class TableView;
class TRaporForm;

/// Where a report goes and how its pages look; and the scales of its numbers, which stand on a page of their own.
class TOutputPage : public TFrame {
public:
    explicit TOutputPage(const QString& title);

    QWidget& ScaleGrid() const;
    QJsonArray SaveScales() const;
    /// A scale that is missing, zero or unreadable is 1.
    void RestoreScales(const QJsonArray& scales);
    void MoveTo(TRaporForm& result) const;
    /// Takes the user to the page length, after a run that it refused.
    void ShowPageLength();

    /// The files that the report is written to. A draft keeps them apart from its other controls: they are given back
    /// to the draft's owner alone, since whoever runs a report writes them with that user's own rights.
    static const QStringList& FileControls();
    QJsonObject SaveFiles() const;
    void RestoreFiles(const QJsonObject& files);

    TKovEdit& Baslik = Add<TKovEdit>("Baslik");
    TRadioGroup& LandScape = Add<TRadioGroup>("LandScape", {.Caption = "Kâğıt", .Items = {-1252, -1253}});

private:
    void ApplyWebLayout();
    QString CompanyHeader() const;

    QString RapSvDir;
    TableView& ncOlcek;
    TRadioGroup& EkranYazici = Add<TRadioGroup>("EkranYazici", {.Caption = "Çıktı", .Items = {-1244, -1245, -151}});
    TKovComboBox& SirketAdi = Add<TKovComboBox>("SirketAdi", {.Items = {-5206, -5207, -5208}});
    TKovCheckBox& TarihSaat = Add<TKovCheckBox>("TarihSaat", "Tarih ve saat");
    TKovCheckBox& BaslikYaz = Add<TKovCheckBox>("BaslikYaz", "Başlık", true);
    TKovCheckBox& SayfaNo = Add<TKovCheckBox>("SayfaNo", "Sayfa numarası", true);
    TKovCheckBox& SifirBasma = Add<TKovCheckBox>("SifirBasma", "Sıfırlar basılmasın");
    TKovCheckBox& TaslakCB = Add<TKovCheckBox>("TaslakCB", "Taslak (nokta vuruşlu) basım");
    TKovCheckBox& cbSakTas = Add<TKovCheckBox>("cbSakTas", "Saklanmış ayarlarla");
    TKovEdit& Perfore = Add<TKovEdit>("Perfore", {.TypeOfField = taInteger, .MaxLength = 3, .Text = "66"});
    TKovCheckBox& YaziciAyar = Add<TKovCheckBox>("YaziciAyar", "Önce yazıcı ayarları");
    TKovEdit& Kopya = Add<TKovEdit>("Kopya", {.TypeOfField = taInteger, .MaxLength = 3, .Text = "1"});
    TGroupBox& Dosyalar = Add<TGroupBox>("Dosyalar", "Dosyaya da yazılsın");
    TKovEdit& ExcelDosya = Add<TKovEdit>("ExcelDosya");
    TKovEdit& TextDosya = Add<TKovEdit>("TextDosya");
    TKovEdit& HTMLDosya = Add<TKovEdit>("HTMLDosya");
    TKovEdit& PdfDosya = Add<TKovEdit>("PdfDosya");
    TKovEdit& PdfPassWordEdit = Add<TKovEdit>("PdfPassWordEdit", {.Width = 14, .Password = true});
    TKovSpeedButton& imgShowPass = Add<TKovSpeedButton>("imgShowPass", "Şifreyi göster", QString("view-visible"));
    TKovCheckBox& cbSignFiles = Add<TKovCheckBox>("cbSignFiles", "Dosyalar imzalansın");
};

} // namespace tavelmor
