#include "ui/forms/group_form.h"

#include "core/session/session.h"
#include "platform/turkish_text.h"

namespace tavelmor {

namespace {

/// The product that has no business units.
constexpr int integratedProduct = 2;

} // namespace

TGrup1Form::TGrup1Form(const ProgramContext& context) : TFormChild(context)
{
    SetDesignedSize(96, 30);
}

void TGrup1Form::ShowGrup_Form(TDataSource& source, const Setup& setup)
{
    query_ = &dynamic_cast<TXQuery&>(*source.DataSet());
    // Only the first "&" marks a key; a second one belongs to the caption.
    QString caption = setup.caption.Text();
    if (const qsizetype mark = caption.indexOf(u'&'); mark >= 0)
        caption.remove(mark, 1);
    setWindowTitle(caption);
    grup_kod_l.SetCaption(setup.codeLabel);
    grup_isim_l.SetCaption(setup.nameLabel);
    Form{
        Panel{pnlUst, Field{grup_kod_l, grup_kod, setup.afterCode}, Field{grup_isim_l, grup_isim}, setup.more},
        SubeIsl,
        golge_text,
        GrupGrid,
    }
        .AttachTo(*this);

    grup_kod.SetDataField(setup.codeField);
    grup_isim.SetDataField(setup.nameField);
    grup_kod.SetDataSource(&source);
    grup_isim.SetDataSource(&source);
    AddColumn(setup.codeLabel, setup.codeField);
    AddColumn(setup.nameLabel, setup.nameField);
    GrupGrid.SetSourceQuery(query_);
    SubeIsl.Entegre = (Session().UrunNumarasi & 0xFF) == integratedProduct;
    SubeIsl.Attach(source);
    // The integrated product keeps the panel's values, but does not show it.
    query_->AfterOpen += [this] { SubeIsl.SetVisible(SubeIsl.Visible() && !SubeIsl.Entegre); };
    golge_text.OnEnter += [this] {
        // An import saves each row itself, once all its values are in. A row that holds nothing typed has nothing to
        // save, and passing it must not tell a user who may only look that he may not add one.
        if (query_->Editing() && query_->Modified() && !ImportDataFlag())
            query_->Post();
    };
    BindNavigator(source);
}

void TGrup1Form::AddColumn(const Caption& title, const QString& field)
{
    GrupGrid.AddColumn({field, TurkishUpper(WithoutAccelerator(title.Text()))});
}

void TGrup1Form::FormCreate()
{
    query_->Open();
}

} // namespace tavelmor
