/*
 * This file registers the stored members of a subscription record and of a publisher, and
 * implements the publisher's subscribe, announce and unsubscribe calls on its list of owned
 * records. Files in the older layout fill a separate array of bare object pointers. After the
 * read, PostReadCleanUp turns each pointer into a record and moves any pending reference slot into
 * it, so the stream's later fill lands in the record. RebuildSubscriberClasses has an empty body,
 * yet each changing or announcing method calls it first.
 */
#include "objects/Publisher.h"

#include <cstddef>

#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectReference.h"
#include "objects/StringProperty.h"

DEFINE_CLASS_INFO(CSubscriberReference, CObject, 1.0f, false)

void CSubscriberReference::AddProperties() {
    // The subscriber is stored as a reference property, not an owned object, and any CObject class
    // is accepted.
    AddProperty2(new CPObjectReferenceProperty("Subscriber", offsetof(CSubscriberReference, m_pSubscriber),
                                               sizeof(CObject*), nullptr, CObject::SGetClassInfo(),
                                               CProperty::kReadOnly, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Member Offset", offsetof(CSubscriberReference, m_MemberOffset), sizeof(unsigned),
                                   static_cast<unsigned*>(nullptr), CProperty::kReadOnly, 0xFFFFFFFFu, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Member Name", offsetof(CSubscriberReference, m_MemberName), sizeof(CJString),
                                      static_cast<CJString*>(nullptr), CProperty::kReadOnly, "", nullptr),
                 __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CPublisher, CObject, 4.0f, false)

// Both lists are whole CArrayBase members: the properties reach their count,
// capacity and items by offset and share the arrays' own pooled storage, so
// AddSubscriber and RemoveSubscriber may keep using the arrays directly.
void CPublisher::AddProperties() {
    SetClassLegacyName("CBroadcaster");
    typedef CArrayPOD<CObject*> CLegacyArray;
    typedef CArrayPOD<CSubscriberReference*> CReferenceArray;
    // Each array property finds a part by adding the part's offset inside CArrayPOD to the
    // member's offset. Example: with the member at 40 and CountOffset 4, the count property reads
    // offset 44.
    const unsigned legacy = offsetof(CPublisher, m_LegacySubscribers);
    // The item property has offset 0 because each item's offset is counted from that item. The
    // legacy array is not editable, so it gets no editor.
    AddProperty2(new CPropertyArrayProperty("Subscriber", unsigned(legacy + CLegacyArray::CountOffset()),
                                            sizeof(uint32_t), nullptr,
                                            unsigned(legacy + CLegacyArray::CapacityOffset()), sizeof(uint32_t), nullptr,
                                            unsigned(legacy + CLegacyArray::ItemsOffset()), sizeof(CObject**), nullptr,
                                            legacy, sizeof(CLegacyArray), nullptr, "m_LegacySubscribers",
                                            CLegacyArray::ContainsPOD(),
                                            new CPObjectReferenceProperty("Subscriber", 0, sizeof(CObject*), nullptr,
                                                                          CObject::SGetClassInfo(),
                                                                          CProperty::kNotEditable, nullptr),
                                            CProperty::kNotEditable, nullptr),
                 __FILE__, __LINE__);
    // The current list holds CPObjectProperty items, so each record is an owned object of the
    // publisher, unlike the legacy list, which holds references.
    const unsigned current = offsetof(CPublisher, m_pSubscribers);
    AddProperty2(new CPropertyArrayProperty("Objects Listening", unsigned(current + CReferenceArray::CountOffset()),
                                            sizeof(uint32_t), nullptr,
                                            unsigned(current + CReferenceArray::CapacityOffset()), sizeof(uint32_t),
                                            nullptr,
                                            unsigned(current + CReferenceArray::ItemsOffset()),
                                            sizeof(CSubscriberReference**), nullptr,
                                            current, sizeof(CReferenceArray), nullptr, "m_pSubscribers",
                                            CReferenceArray::ContainsPOD(),
                                            new CPObjectProperty("Object Listening", 0, sizeof(CSubscriberReference*),
                                                                 nullptr, CSubscriberReference::SGetClassInfo(),
                                                                 CProperty::kReadOnly, nullptr, nullptr),
                                            CProperty::kReadOnly, nullptr),
                 __FILE__, __LINE__);
}

// The "Objects Listening" property deletes the subscriber references.
CPublisher::~CPublisher() {
    // FreeProperties runs here so the "Objects Listening" property releases the records while the
    // members it reaches are still intact.
    FreeProperties();
}

void CPublisher::Publish(CObject* publisher, const char* message) {
    RebuildSubscriberClasses();
    // Last first, so a subscriber that removes itself while hearing the message
    // does not make the loop skip the one before it.
    for (uint32_t i = m_pSubscribers.GetCount(); i-- > 0;) {
        // A handler that removed several records can leave i past the new count; that index is
        // skipped rather than read.
        if (i >= m_pSubscribers.GetCount())
            continue;
        // A record whose subscriber pointer is null is skipped.
        if (CObject* subscriber = m_pSubscribers[i]->GetSubscriber())
            subscriber->MessageFromPublisher(publisher, message);
    }
}

void CPublisher::AddSubscriber(CObject* subscriber, unsigned memberOffset, const char* memberName) {
    RebuildSubscriberClasses();
    CSubscriberReference* reference = new CSubscriberReference;
    // The record is reset to its defaults before anything is set, so any field not set below still
    // has a defined value.
    reference->ResetToDefault();
    reference->SetSubscriber(subscriber);
    reference->SetMemberOffset(memberOffset);
    reference->SetMemberName(memberName ? memberName : "");
    // The record is appended without checking for a duplicate, so subscribing twice makes two
    // records and two announcements.
    m_pSubscribers.Add(reference);
}

// The offset and name are ignored; only the first record, counting from the front, whose
// subscriber matches is destroyed.
void CPublisher::RemoveSubscriber(CObject* subscriber, unsigned, const char*) {
    RebuildSubscriberClasses();
    for (uint32_t i = 0; i < m_pSubscribers.GetCount(); ++i) {
        if (m_pSubscribers[i]->GetSubscriber() == subscriber) {
            m_pSubscribers.DestroyByIndex(i);
            return;
        }
    }
}

bool CPublisher::SubscriberAlreadyAdded(CObject* subscriber) const {
    for (const CSubscriberReference* reference : m_pSubscribers)
        if (reference->GetSubscriber() == subscriber)
            return true;
    return false;
}

void CPublisher::PostReadCleanUp(CGenericTypedCObjectPointer* owner) {
    // A legacy subscriber stored later in the file than this publisher is still
    // a pending slot of the stream being read: the slot moves into its new
    // reference, which the stream then fills when it closes.
    while (m_LegacySubscribers.GetCount()) {
        const uint32_t last = m_LegacySubscribers.GetCount() - 1;
        // The slot's address is taken while the entry is still in the array; AddSubscriber copies
        // whatever pointer it holds at this moment.
        CObject** slot = &m_LegacySubscribers[last];
        AddSubscriber(*slot, 0xFFFFFFFFu, "");
        CSubscriberReference* reference = m_pSubscribers[m_pSubscribers.GetCount() - 1];
        // The pending slots are moved before RemoveByIndex, while the slot address is still a live
        // array element.
        CReferencePatcher::MovePendingSlots(slot, sizeof(*slot), &reference->m_pSubscriber);
        m_LegacySubscribers.RemoveByIndex(last);
    }
    // The base clean-up runs only after every legacy entry has been converted.
    CObject::PostReadCleanUp(owner);
}
