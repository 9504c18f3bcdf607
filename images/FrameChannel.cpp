/*
 * Lets a frame carry extra typed frames, such as a depth buffer or normals, in a list object
 * attached through one dynamic object property. CFrameChannel pairs a channel type with a frame
 * pointer, and CFrameChannelList holds an array of channel pointers. Both describe their fields to
 * the property system in AddProperties, which makes them editable, serialisable and freeable. The
 * static helpers look up that property on a CFrameInterface: AddChannel creates and attaches a
 * list when none is present, GetChannel reads through it, and RemoveChannels detaches it.
 * Registration runs from a file-scope kick-start object, which sets the property's file flags and
 * registers it for frame interfaces.
 */
#include "images/FrameChannel.h"

#include <cstddef>

#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "images/Frame.h"
#include "objects/ArrayProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"

namespace {

// Names shown for each CChannelType value by the "ChannelType" list property; the entry with a
// null name closes the table.
const CCodeStringTable ChannelTypeTable[] = {
    { CFrameChannel::kZBuffer, "ZBuffer", nullptr },
    { CFrameChannel::kNormals, "Normals", nullptr },
    { 0, nullptr, nullptr }
};

CCodeTableList* ChannelTypeList() {
    // A function-local static is built on the first call, with initialisation the language makes
    // thread-safe, so every property shares one list.
    static CCodeTableList s_List(ChannelTypeTable);
    return &s_List;
}

} // namespace

DEFINE_CLASS_INFO(CFrameChannel, CObject, 1.0f, false)
DEFINE_CLASS_INFO(CFrameChannelList, CObject, 1.0f, false)

void CFrameChannel::AddProperties() {
    // The field is read and written as 4 bytes, which matches the uint32_t underlying type of
    // CChannelType.
    AddProperty2(new CListProperty("ChannelType", offsetof(CFrameChannel, m_ChannelType), sizeof(uint32_t), nullptr,
                                   ChannelTypeList(), CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CPObjectProperty("Channel", offsetof(CFrameChannel, m_pChannel), sizeof(CFrame*), nullptr,
                                      CFrame::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
}

CFrameChannel::CFrameChannel() {
    // Pairs with FreeProperties in the destructor; the properties registered in AddProperties
    // drive both.
    InitProperties();
}

CFrameChannel::~CFrameChannel() {
    FreeProperties();
}

void CFrameChannelList::AddProperties() {
    typedef CArrayPOD<CFrameChannel*> CChannelArray;
    // The array property needs the byte positions of the array's count, capacity and item pointer
    // inside the object, so each CArrayPOD field offset is added to the member's own offset.
    const unsigned channels = offsetof(CFrameChannelList, m_Channels);
    AddProperty2(new CPropertyArrayProperty("Channels/Channels", unsigned(channels + CChannelArray::CountOffset()),
                                            sizeof(uint32_t), nullptr,
                                            unsigned(channels + CChannelArray::CapacityOffset()), sizeof(uint32_t),
                                            nullptr, unsigned(channels + CChannelArray::ItemsOffset()),
                                            sizeof(CFrameChannel**), nullptr, channels, sizeof(CChannelArray),
                                            nullptr, "m_Channels", CChannelArray::ContainsPOD(),
                                            new CPObjectProperty("Channels/Channel", 0, sizeof(CFrameChannel*),
                                                                 nullptr, CFrameChannel::SGetClassInfo(),
                                                                 CProperty::kEditable, nullptr, nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

CFrameChannelList::CFrameChannelList() {
    InitProperties();
}

// The "Channels/Channels" property destroys the channels.
CFrameChannelList::~CFrameChannelList() {
    FreeProperties();
}

// Appends without checking for the type, so a second channel of an existing type is stored but
// GetChannel never returns it.
uint32_t CFrameChannelList::AddChannel(CFrameChannel::CChannelType type, CFrame* frame) {
    CFrameChannel* channel = new CFrameChannel;
    channel->m_ChannelType = type;
    channel->m_pChannel = frame;
    return uint32_t(m_Channels.Add(channel));
}

CFrame* CFrameChannelList::GetChannel(CFrameChannel::CChannelType type) const {
    // Linear scan that skips null entries; the first channel of the type wins, and null means none
    // matched.
    for (uint32_t i = 0; i < m_Channels.GetCount(); ++i)
        if (m_Channels[i] && m_Channels[i]->m_ChannelType == type)
            return m_Channels[i]->m_pChannel;
    return nullptr;
}

uint32_t CFrameChannelList::AddChannel(CFrameInterface* target, CFrameChannel::CChannelType type, CFrame* frame) {
    CPObjectProperty* property = GetPropertyDescriptor();
    // Null both when the frame has no list and when the stored object is not a CFrameChannelList;
    // either case gets a fresh list.
    CFrameChannelList* list = TemplateSafeCast<CFrameChannelList>(property->GetValue(target));
    if (!list) {
        list = new CFrameChannelList;
        // The new list is brought to its defaults before it is attached, so the property holds an
        // initialised object.
        list->ResetToDefault();
        property->SetValue(target, list);
    }
    return list->AddChannel(type, frame);
}

CFrame* CFrameChannelList::GetChannel(const CFrameInterface* target, CFrameChannel::CChannelType type) {
    const CFrameChannelList* list = TemplateSafeCast<CFrameChannelList>(GetPropertyDescriptor()->GetValue(target));
    // A frame without a list simply has no channels, so the result is null rather than an error.
    return list ? list->GetChannel(type) : nullptr;
}

void CFrameChannelList::RemoveChannels(CFrameInterface* target) {
    // Removal is done only when the property is present on the frame, so calling this on a frame
    // without channels does nothing.
    if (GetPropertyDescriptor()->IsOn(target))
        GetPropertyDescriptor()->RemoveFrom(target);
}

CPObjectProperty* CFrameChannelList::GetPropertyDescriptor() {
    // Registered properties belong to the dynamic property registry.
    static CPObjectProperty* s_pPropertyDescriptor =
        new CPObjectProperty("Channel List3", 0, sizeof(CObject*), nullptr, CFrameChannelList::SGetClassInfo(),
                             CProperty::kEditable, nullptr, nullptr);
    return s_pPropertyDescriptor;
}

void RegisterFrameChannelListDynamicProperties() {
    // Takes the same static descriptor that the lookups use, so the flags and registration apply
    // to every list attached to a frame.
    CPObjectProperty* property = CFrameChannelList::GetPropertyDescriptor();
    // Channels come from source images: binary object data keeps them, text files never.
    property->SetFileFlags(false, property->GetWriteToBinaryFiles(), property->GetWriteToNormalFiles(),
                           property->GetWriteToSaveGameFiles());
    property->RegisterForUseOn(CFrameInterface::SGetClassInfo(), 1);
}

// The constructor of this file-scope object runs during static initialisation and hands CKickStart
// the registration function.
static CKickStart s_RegisterFrameChannelList(&RegisterFrameChannelListDynamicProperties);
