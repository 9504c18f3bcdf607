#pragma once
// What the bricks need of the layers above them. The game shell installs the
// game services (statistics, tutorials, the background detail level) and the
// backgrounds layer the theme services (the theme list and applying a theme)
// at start-up; with nothing installed nothing is counted, no tutorial shows,
// the theme list is empty and applying a theme does nothing.
// A list property whose list lives above the bricks reaches it through these
// services when it is first needed (CBrickServiceListProperty).

#include <cstdint>

#include "objects/ListProperty.h"

class CBrickLayout;
class CFrame;
class CJString;
class CObject;
class CVirtualArray;

class CBrickGameServices {
public:
    virtual                 ~CBrickGameServices() {}

    virtual void            AddBrickDestroyed()                                 {}  // the running game's "Bricks Destroyed"
    virtual void            DisplayTutorial(uint32_t /*index*/, bool /*force*/) {}  // 0: none
    virtual CVirtualArray*  GetTutorialList();                                      // empty when none
    virtual uint32_t        GetBackgroundDetailLevel()                          { return 1; }   // 0, 1 or 2
    virtual CFrame*         GetGameBufferFrame()                                { return nullptr; }
    // The object whose file holds the round: its round set's, when the active set plays it.
    virtual CObject*        GetRootParentObject(const CBrickLayout*)            { return nullptr; }

    static CBrickGameServices* Get()                                           { return s_pInstalled; }
    static CBrickGameServices* Install(CBrickGameServices* services);          // the previous one; null: none

private:
    static CBrickGameServices* s_pInstalled;            // never null
};

class CBrickBackgroundServices {
public:
    virtual                 ~CBrickBackgroundServices() {}

    virtual CVirtualArray*  GetBackgroundList();                                    // empty when none
    // Makes the theme current in the playfield and, unless artOnly, spawns its
    // every-level bricks and (at detail level 2) its creatures.
    virtual void            ApplyBackgroundTheme(uint32_t /*index*/, bool /*artOnly*/) {}
    virtual bool            GetShowScoreboard(uint32_t /*index*/)               { return true; }
    // The first theme whose brick folder or file name is the folder, ignoring case; 0 when none.
    virtual uint32_t        FindBackgroundSetForFolder(const CJString& /*folder*/) { return 0; }

    static CBrickBackgroundServices* Get()                                     { return s_pInstalled; }
    static CBrickBackgroundServices* Install(CBrickBackgroundServices* services);

private:
    static CBrickBackgroundServices* s_pInstalled;
};

// A list property over a list that the services hand out when it is asked for.
class CBrickServiceListProperty : public CListPropertyABC {
public:
    typedef CVirtualArray*  (*CListGetter)();

                            CBrickServiceListProperty(const char* name, unsigned offset, CListGetter getter,
                                                      CEditableFlag editable, const char* defaultName)
                                : CListPropertyABC(name, offset, sizeof(unsigned int), editable, defaultName,
                                                   nullptr, false), m_pGetter(getter) {}
    explicit                CBrickServiceListProperty(const CBrickServiceListProperty* other)
                                : CListPropertyABC(other), m_pGetter(other->m_pGetter) {}

    CProperty*              Clone() const override              { return new CBrickServiceListProperty(this); }
    CVirtualArray*          GetList(const CInstanceData*) const override { return m_pGetter(); }

    static CVirtualArray*   TutorialList()                      { return CBrickGameServices::Get()->GetTutorialList(); }
    static CVirtualArray*   BackgroundList()                    { return CBrickBackgroundServices::Get()->GetBackgroundList(); }

private:
    CListGetter             m_pGetter;
};
