#pragma once
// The receiving end of publish and subscribe: anything that wants to hear what
// a publisher announces. Every object is one; the publishing end and the
// subscription records are in objects/Publisher.h.

class CObject;

class CSubscriber {
public:
    virtual void            MessageFromPublisher(CObject* publisher, const char* message);  // nothing
    virtual                 ~CSubscriber() {}
};
