#pragma once

#include "platform/widgets/focus.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/user_input.h"

namespace tavelmor {

/// A bare window for controls under test: it needs no session.
class TestWindow : public QWidget, public ComponentOwner, public FocusScope {
public:
    TestWindow() : ComponentOwner(this), FocusScope(this) { setObjectName("TestWindow"); }

    QString ActiveName() const { return ActiveControl() ? ActiveControl()->Name() : QString(); }
    void Type(const QString& text) { TypeText(*this, text); }
    void Key(const QString& key) { PressKey(*this, key); }
};

} // namespace tavelmor
