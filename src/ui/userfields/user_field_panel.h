#pragma once

#include "platform/data/data_set.h"
#include "platform/widgets/layout.h"
#include "ui/controls/fold_headers.h"
#include "ui/userfields/user_field.h"

#include <QPointer>
#include <QTimer>

namespace tavelmor {

class TBasisKovForm;
class TKovLabel;

/// A table's user-defined fields in two columns. With a data source its controls are bound; without one the window
/// moves the values in and out as items. See docs/guide/user-fields.md.
class TPnlCRMKulAlan : public TFrame, public Enlargeable {
public:
    using Options = UserFieldTables;
    explicit TPnlCRMKulAlan(const Options& tables);
    TPnlCRMKulAlan(TDataSource& source, const Options& tables);
    ~TPnlCRMKulAlan() override;

    /// Builds the controls, once; then tells of lists whose queries failed.
    void DrawUserDefinedFields();
    int GetUserDefinedFieldCount() const;
    const TCRMKulAlanListe& UserDefinedObj() const;
    bool CheckErrorCondition() const;
    bool Izleme() const;
    /// For viewing only.
    void SetIzleme(bool viewing);
    bool HasAnyEnableField() const;
    bool GetVisibleAndAnyEnableField() const;

    /// An unbound field without a default is emptied; a list goes to its item "0", if it has one, and a check list
    /// stays as it is.
    void SetUserFieldDefaultValues();
    /// The first mandatory field that is empty, which gets the focus; null when there is none.
    Control* ControlFieldsMustBeEntered();
    /// Raises when a mandatory field is empty, or with `OnKulAlanBeforePostWarning` calls that and returns false.
    bool BeforePost();

    /// The panel's values, or those of a row of the table.
    TUretCustCtrlItemArray GetNewCustCtrlItemsInstance() const;
    TUretCustCtrlItemArray GetNewCustCtrlItemsInstance(const TDataSet& row) const;
    void SetCustCtrlItemsValues(const TUretCustCtrlItemArray& items);
    /// From {"Controls": [{"Name", "Value"}]}; a field that it does not name is emptied.
    void SetCustCtrlItemsValuesFromJSON(const QJsonObject& json);

    QJsonObject Serialize() const;
    bool DataImportValidation(TBaseExcel& row) const;
    /// Takes the values of the row's included columns.
    void ImportValues(const TBaseExcel& row);

    QWidget& AddTwin(ComponentOwner& window, const QString& name) const override;

    /// Whether drawing makes the data set check the mandatory fields, and give new rows the defaults.
    bool AttachOnBeforePost = true;
    bool AttachOnAfterInsert = true;
    /// Qualifies the bound fields' names.
    QString SuppViewName;
    Event<Control&> OnKulAlanBeforePostWarning;

private:
    void ArrangeUserDefinedFields();
    LayoutItem Place(TCRMKulAlanNesne& field);
    Control& AddControl(const TCRMKulAlanNesne& field);
    Control& AddEdit(const TCRMKulAlanNesne& field);
    void OpenSpecialLookup(const TCRMKulAlanNesne& field);
    void LinkCaption(TKovLabel& label, const QString& linkData);
    void AttachToDataSet();
    QString DataField(const TCRMKulAlanNesne& field) const;
    /// The window that holds the panel, through the frames that may hold it inside the window.
    const TBasisKovForm* OwnerForm() const;
    QString LayoutKey() const;
    void SaveSplit();
    TUretCustCtrlItem ItemOf(const TCRMKulAlanNesne& field) const;
    void SetValue(const TCRMKulAlanNesne& field, const QString& value);
    void SetListedValue(const TCRMKulAlanNesne& field, const QString& value);

    const UserFieldTables tables_;
    TDataSource* source_ = nullptr;
    QPointer<TDataSet> dataSet_;
    TCRMKulAlanListe fields_;
    bool izleme_ = false;
    QString layoutKey_;
    QPointer<QTimer> splitSettles_;
};

/// The same panel, made without a data source.
using TUretKulTanSaha = TPnlCRMKulAlan;

/// Whether products are configured on this kind of commercial document.
bool BelgedeKonfigurasyonVarmi(int documentKind);

} // namespace tavelmor
