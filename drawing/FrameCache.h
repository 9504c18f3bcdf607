#pragma once
// What a frame keeps for the drawing code (row pointers for AGG, its runs laid out
// again for 32-bit rows): an object held as a dynamic value of the frame, made on
// first use. It belongs to the frame yet changes nothing a caller of the frame sees,
// so a const frame may be given one.

#include "images/FrameInterface.h"
#include "objects/ObjectProperty.h"

template <class T>
T* GetOrMakeFrameCache(const CPObjectProperty* property, const CFrameInterface* frame) {
    CObject* held = property->GetValue(frame);
    if (!held) {
        held = new T;
        property->SetValue(const_cast<CFrameInterface*>(frame), held);
    }
    return TemplateSafeCast<T>(held);
}

// A cache's property: never written to files (it means nothing there), and
// usable on every frame.
inline void RegisterFrameCacheProperty(CPObjectProperty* property) {
    property->SetFileFlags(false, false, property->GetWriteToNormalFiles(), property->GetWriteToSaveGameFiles());
    if (!property->IsRegisteredForUseOn(CFrameInterface::SGetClassInfo()))
        property->RegisterForUseOn(CFrameInterface::SGetClassInfo(), 1);
}
