#pragma once
// Translators convert an object of one class into an object of another; the
// object editor offers every translator that can take a property's object as a
// conversion. Translators are static objects that link themselves into one
// list while the program starts and stay for the whole run. The scripted
// actions define theirs beside the action classes (multiple actions into
// simultaneous actions, a sequence, a shuffled sequence or a random action).

#include "objects/Object.h"

class CClassInfo;

class CTranslator {
public:
                            CTranslator();                      // pushes itself at the head of the list
    virtual                 ~CTranslator() {}                   // stays linked: translators live for the run
                            CTranslator(const CTranslator&) = delete;
    CTranslator&            operator=(const CTranslator&) = delete;

    // The menu text of the conversion and the class it makes, or null when this
    // translator cannot take the object. target may be null.
    virtual const char*     CanTranslate(const CObject* object, CClassInfo** target) = 0;
    // The converted object; the old one is deleted, so the caller replaces its pointer.
    virtual CObject*        DoTranslate(CObject* object) = 0;

    CTranslator*            GetNextTranslator() const           { return m_pNextTranslator; }

    static CTranslator*     GetpFirstTranslator()               { return *GetppFirstTranslator(); }  // null when none
    static CTranslator**    GetppFirstTranslator();
    static void             AddTranslatorToList(CTranslator* translator);   // at the head

private:
    CTranslator*            m_pNextTranslator;
};

// Converts a From (or anything derived from it, but not a To already) into a
// new To: the part the two classes share is copied, the rest keeps To's
// defaults, and one named property may be carried across under another name.
template <class From, class To>
class CGenericTranslator : public CTranslator {
public:
    explicit                CGenericTranslator(const char* menuText = nullptr, const char* sourceProperty = nullptr,
                                               const char* destinationProperty = nullptr)
                                : m_pMenuText(menuText), m_pSourceProperty(sourceProperty),
                                  m_pDestinationProperty(destinationProperty) {}

    const char*             CanTranslate(const CObject* object, CClassInfo** target) override;  // default text: To's name without "C"
    CObject*                DoTranslate(CObject* object) override;

private:
    const char*             m_pMenuText;                        // null: the default
    const char*             m_pSourceProperty;                  // null: nothing carried
    const char*             m_pDestinationProperty;
};

template <class From, class To>
const char* CGenericTranslator<From, To>::CanTranslate(const CObject* object, CClassInfo** target) {
    if (!object || !object->IsA(From::SGetClassInfo()) || object->GetClassInfo() == To::SGetClassInfo())
        return nullptr;
    if (target)
        *target = To::SGetClassInfo();
    return m_pMenuText ? m_pMenuText : To::SGetClassInfo()->GetNameNoC();
}

template <class From, class To>
CObject* CGenericTranslator<From, To>::DoTranslate(CObject* object) {
    if (!object)
        return nullptr;
    CObject* made = To::SNew(__FILE__, __LINE__);
    made->ResetToDefault();
    made->Copy(object);
    if (m_pSourceProperty) {
        const CProperty* source = object->GetClassInfo()->FindProperty(m_pSourceProperty);
        const CProperty* destination =
            m_pDestinationProperty ? made->GetClassInfo()->FindProperty(m_pDestinationProperty) : nullptr;
        if (source && destination)
            destination->Copy(InstanceDataOf(made), InstanceDataOf(object), source);
    }
    delete object;
    return made;
}
