#pragma once

// How a script engine meets the windows. Without one, none of this does anything.

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace tavelmor {

class Component;
class TBasisKovForm;

/// Attached to each window that `CanRunScript`, from its creation to its end.
struct ScriptEngine {
    static constexpr const char* kServiceName = "Betik sistemi";
    virtual ~ScriptEngine() = default;
    /// Returns a number other than 0 when there is something to remove later.
    virtual int SetRunTimeScriptEngine(TBasisKovForm& window) = 0;
    virtual void RemoveRunTimeScriptEngine(int id) = 0;
};

/// What a script holds in place of a component.
struct ScriptObject {
    virtual ~ScriptObject() = default;
};

/// Makes the script objects of a class, and of all that derive from it, while it lives. Its name is "KovP" and the
/// class's; the grids have names of their own.
class ScriptDescriptor {
public:
    using Factory = std::function<std::unique_ptr<ScriptObject>(QObject& object)>;

    ScriptDescriptor(QString name, Factory factory);
    ~ScriptDescriptor();
    ScriptDescriptor(const ScriptDescriptor&) = delete;
    ScriptDescriptor& operator=(const ScriptDescriptor&) = delete;

private:
    QString name_;
};

/// By the descriptor of the object's class or of its nearest base. Null when there is none.
std::unique_ptr<ScriptObject> CreateScriptWrapper(QObject& object);
/// The window for its own name, else its component of that name; null when there is none.
QObject* GetComponentByName(TBasisKovForm& window, const QString& name);
std::unique_ptr<ScriptObject> GetComponentObject(TBasisKovForm& window, const QString& name);
/// "Kaydet(TKovBitButton)": the caption, or else the text, with the class. Empty without either.
QString GetComponentCaption(const Component& component);

} // namespace tavelmor
