#pragma once
// Non-visual components: owned by their form through the Qt object tree. Needs Qt Core
// only, so components without widgets can link it.
#include <QObject>
#include <QString>

#include "SysUtils.h"

class TComponent : public QObject, public TObject {
public:
    explicit TComponent(QObject* owner) : QObject(owner) {}
    String Name() const { return objectName().toStdString(); }
    void SetName(const String& name) { setObjectName(QString::fromStdString(name)); }
};
