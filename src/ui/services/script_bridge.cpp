/*
 * Links windows and their components to the script engine. Two listeners attach an engine when a
 * window is created and remove it when the window goes, by the id kept in the form's data. Script
 * objects come from a table of factories that ScriptDescriptor objects fill and clear over their
 * lifetime; CreateScriptWrapper searches it by the object's class and then by its bases.
 */
#include "ui/services/script_bridge.h"

#include "platform/class_name.h"
#include "platform/services.h"
#include "platform/turkish_text.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_data.h"
#include "ui/forms/form_extensions.h"

#include <QHash>

#include <deque>

#include <cxxabi.h>

namespace tavelmor {

namespace {

constexpr const char* engineId = "ScriptEngineId";

QHash<QString, ScriptDescriptor::Factory>& Descriptors()
{
    // Built on first use, so descriptors with static storage in other units can register whatever
    // the order of initialisation. It also outlives them, since it is complete before their
    // constructors end.
    static QHash<QString, ScriptDescriptor::Factory> descriptors;
    return descriptors;
}

QString DescriptorName(const QString& className)
{
    static const QHash<QString, QString> grids{
        {"TKovrelGrid", "KovPTXGrid"},          {"TKovrelGrid2", "KovPTcxXGrid"},
        {"TStrGrid2", "KovPTcxStrGrid"},        {"TKovrelSpreadSheet", "KovPRaporBook"},
        {"TKovrelCxGrid", "KovPTcxKovrelGrid"}, {"TKovrelCxGridBase", "KovPTcxBaseGrid"}};
    // Six classes have names of their own; others get the prefix, so TMemo becomes KovPTMemo.
    return grids.value(className, "KovP" + className);
}

void AppendBases(const std::type_info& type, std::deque<const std::type_info*>& types)
{
    // The C++ ABI describes a class with one plain base by the first type, and several or virtual
    // bases by the second. A class without bases is neither and adds nothing, which lets the
    // search end.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        types.push_back(single->__base_type);
    else if (const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        const abi::__base_class_type_info* bases = several->__base_info;
        for (unsigned index = 0; index < several->__base_count; ++index)
            types.push_back(bases[index].__base_type);
    }
}

const FormListener attach(FormStage::Created, [](TBasisKovForm& window) {
    if (auto* engine = FindService<ScriptEngine>(); engine && window.CanRunScript())
        window.FormData().SetData(engineId, engine->SetRunTimeScriptEngine(window));
});

const FormListener detach(FormStage::Destroying, [](TBasisKovForm& window) {
    // A window that got no engine has no entry, and 0 stands for that.
    const int id = window.FormData().Contains(engineId) ? window.FormData().GetData(engineId).AsInteger() : 0;
    if (auto* engine = FindService<ScriptEngine>(); engine && id != 0)
        engine->RemoveRunTimeScriptEngine(id);
});

} // namespace

ScriptDescriptor::ScriptDescriptor(QString name, Factory factory) : name_(std::move(name))
{
    // A name has one factory: a second descriptor of the same name replaces the first.
    Descriptors().insert(name_, std::move(factory));
}

ScriptDescriptor::~ScriptDescriptor()
{
    Descriptors().remove(name_);
}

std::unique_ptr<ScriptObject> CreateScriptWrapper(QObject& object)
{
    // The queue goes level by level from the object's actual class, so the nearest base with a
    // factory wins over a more distant one.
    for (std::deque types{&typeid(object)}; !types.empty(); types.pop_front()) {
        if (const auto factory = Descriptors().value(DescriptorName(ClassNameOf(*types.front()))))
            return factory(object);
        AppendBases(*types.front(), types);
    }
    return nullptr;
}

QObject* GetComponentByName(TBasisKovForm& window, const QString& name)
{
    // The window's own names come first and hide a component of the same name.
    if (SameText(name, window.ClassName()) || SameText(name, window.GetSettingsName()))
        return &window;
    return window.Find<QObject>(name);
}

std::unique_ptr<ScriptObject> GetComponentObject(TBasisKovForm& window, const QString& name)
{
    QObject* object = GetComponentByName(window, name);
    return object ? CreateScriptWrapper(*object) : nullptr;
}

QString GetComponentCaption(const Component& component)
{
    // A caption of blanks only counts as none, and the component's text takes its place.
    QString caption = component.GetCaption().trimmed().isEmpty() ? component.Text() : component.GetCaption();
    // A "&Kaydet" on a TKovBitButton gives "Kaydet(TKovBitButton)"; an empty caption stays empty,
    // without the class name.
    return caption.isEmpty() ? caption : QString(caption.remove(u'&') + "(" + component.ClassName() + ")");
}

} // namespace tavelmor
