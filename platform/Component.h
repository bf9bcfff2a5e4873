#pragma once
// Non-visual components: owned by their form through the Qt object tree, firing their
// events through the layer's guard. The header needs Qt Core only; the guard shows what
// escapes in the application object's message box (the platform target).
#include <QObject>
#include <QString>
#include <functional>

#include "SysUtils.h"

// Runs code of the programs on behalf of the layer. An exception that escapes it is
// shown by the application's default handler; nothing ever propagates into Qt.
void Guarded(const std::function<void()>& code);

template <class Event, class... Args>
void Fire(const Event& event, Args&&... args)
{
    if (event) Guarded([&] { event(std::forward<Args>(args)...); });
}

class TComponent : public QObject, public TObject {
public:
    explicit TComponent(QObject* owner) : QObject(owner) {}
    String Name() const { return objectName().toStdString(); }
    void SetName(const String& name) { setObjectName(QString::fromStdString(name)); }
};
