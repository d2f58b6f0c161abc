#pragma once

// The fields that an administrator has added to a table. See docs/guide/user-fields.md.

#include "platform/data/field_type.h"
#include "platform/variant.h"

#include <QJsonObject>
#include <QStringList>

#include <vector>

namespace tavelmor {

class Control;
class TBaseExcel;

enum TCRMCustomField { CustFldKarakter, CustFldKarDiz, CustFldTamSay, CustFldOndalik, CustFldByte, CustFldTarih };
enum TCRMCustomCtrl { CustCtrlCombo, CustCtrlEdit, CustCtrlChBox, CustCtrlRadioGrp, CustCtrlMemo, CustCtrlChListBox };

/// What follows from a field's data type.
struct UserFieldType {
    TFieldType FieldType;
    /// The most characters that may be typed; 0 leaves it to the column, or to an unbound edit's kind. A number's
    /// limit is its digits and sign: a whole number of the integer column takes up to 11.
    int Size;
    /// The type's code and name in an import template.
    int TypeKind;
    const char* TypeName;
};

/// Where the fields are defined, and the table that has a column for each.
struct UserFieldTables {
    QString TableName = {};
    int FieldDefModuleType = 0;
    /// Lets one table carry several sets of the same fields: field X is then the column X_<suffix>.
    QString FieldSuffix = {};
    QString FieldTableName = "URTYENIALANTABLO";
    QString FieldDefTableName = "URTYENIALAN";
    QString FieldDefValTableName = "TBLURTYENIALANDEGER";

    QString WithSuffix(const QString& name) const;
};

struct TCRMKulAlanNesne {
    const UserFieldType& Type() const;
    bool HasValueList() const;

    /// The column, with its suffix.
    QString AlanAdi;
    TCRMCustomField AlanTipi = CustFldKarDiz;
    TCRMCustomCtrl EkranKontrolTipi = CustCtrlEdit;
    QString Baslik, OnDeger, GrupBaslik;
    bool Zorunlu = false;
    bool Cizgili = false;
    int Uzunluk = 0;
    int SutunSay = 1;
    /// The caption's link; empty without one.
    QString LinkData;
    bool EkRehber = false;
    /// The special lookup, and its page.
    int Tus = 0;
    int Sira = 0;
    /// What a list offers. A check box has two: checked, then unchecked.
    QStringList Items;
    /// Why a list that comes from a query is empty.
    QString QueryError;
    QString CtrlName;
    Control* KulAlanObj = nullptr;
};

using TCRMKulAlanListe = std::vector<TCRMKulAlanNesne>;

/// Active definitions, whether or not the table has their columns.
int CountUserFields(const UserFieldTables& tables);
/// The active fields that the table has a column for, in their order, with their lists.
TCRMKulAlanListe ReadUserFields(const UserFieldTables& tables);

/// One field's value on its way between a panel and a table.
struct TUretCustCtrlItem {
    /// Of the item's type; null for an empty text or no date.
    Variant Value() const;

    QString CtrlName, CtrlValue, DbFieldName;
    TFieldType FieldType = ftString;
};

using TUretCustCtrlItemArray = std::vector<TUretCustCtrlItem>;

/// Writes the items into the table's row with that key, adding the row if need be. An emptied field becomes NULL.
void KulTanSahaKaydet(const QString& table, const QString& keyField, const Variant& key,
                      const TUretCustCtrlItemArray& items);

/// The fields as further columns of a spreadsheet import.
QJsonObject UserFieldTemplate(const TCRMKulAlanListe& fields);
/// An element's "RefControlValue" as a user would type it; empty for no date.
QString ImportedText(const QJsonObject& element);
/// Fails the row at the first value that is missing, of the wrong type, or not on its list.
bool ValidateImportedFields(const TCRMKulAlanListe& fields, TBaseExcel& row);

} // namespace tavelmor
