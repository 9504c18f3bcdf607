#pragma once
// Publish and subscribe: a publisher keeps references to its subscribers and
// announces a message to each of them through CSubscriber's hook. Every object
// is a subscriber (objects/Subscriber.h).

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "objects/Object.h"

// One subscription: the subscriber and the member it was given for, all shown read-only.
class CSubscriberReference : public CObject {
    DECLARE_CLASS_INFO(CSubscriberReference)
public:
                            CSubscriberReference()              { InitProperties(); }
                            ~CSubscriberReference() override    { FreeProperties(); }

    CObject*                GetSubscriber() const               { return m_pSubscriber; }
    void                    SetSubscriber(CObject* subscriber)  { m_pSubscriber = subscriber; }
    unsigned                GetMemberOffset() const             { return m_MemberOffset; }
    void                    SetMemberOffset(unsigned offset)    { m_MemberOffset = offset; }
    const CJString&         GetMemberName() const               { return m_MemberName; }
    void                    SetMemberName(const char* name)     { m_MemberName = name; }

private:
    friend class CPublisher;                                    // hands over a legacy subscriber's pending slot

    CObject*                m_pSubscriber;                      // "Subscriber"; not owned
    unsigned                m_MemberOffset;                     // "Member Offset"; 0xFFFFFFFF when unknown
    CJString                m_MemberName;                       // "Member Name"
};

// Announces messages to its subscribers, the last subscribed first. Old files
// list bare subscribers ("Subscriber"); they become subscriber references
// after the read.
class CPublisher : public CObject {
    DECLARE_CLASS_INFO(CPublisher)
public:
                            CPublisher()                        { InitProperties(); }
                            ~CPublisher() override;             // the references go with "Objects Listening"

    void                    Publish(CObject* publisher, const char* message);  // synchronous; skips cleared ones
    void                    AddSubscriber(CObject* subscriber, unsigned memberOffset, const char* memberName);  // twice is allowed
    void                    RemoveSubscriber(CObject* subscriber, unsigned memberOffset, const char* memberName);  // the first only
    bool                    SubscriberAlreadyAdded(CObject* subscriber) const;
    bool                    Validate() const                    { return true; }
    void                    RebuildSubscriberClasses()          {}
    void                    PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;   // legacy subscribers, last first
    using CObject::PostReadCleanUp;

    uint32_t                GetNumSubscribers() const           { return m_pSubscribers.GetCount(); }
    CSubscriberReference*   GetSubscriberReference(uint32_t i) const { return m_pSubscribers[i]; }   // i unchecked
    CArrayPOD<CObject*>&    GetLegacySubscribers()              { return m_LegacySubscribers; }

private:
    CArrayPOD<CSubscriberReference*> m_pSubscribers;            // "Objects Listening"; owned
    CArrayPOD<CObject*>     m_LegacySubscribers;                // "Subscriber"; not owned
};
